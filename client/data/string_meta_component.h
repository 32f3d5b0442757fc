#pragma once
// Binds a text element of a screen to a string id and keeps it in the current language: once
// the table is loaded (checked once per frame), it sets the text and again after every
// language change, for as long as its object exists.
#include <string>

#include "platform/engine/component.h"
#include "platform/rx/disposable.h"

class StringMetaComponent : public engine::Component {
 public:
  std::string Id;  // set in the screen template; looked up upper-cased

  const char* TypeName() const override { return "StringMetaComponent"; }
  void LanguageUpdate();

 protected:
  void Update() override;
  void OnDestroy() override { subscription_.Dispose(); }

 private:
  bool bound_ = false;
  rx::Disposable subscription_;
};
