#pragma once
// The start-up component of a menu scene: when created it attaches the scene's page flow and
// popup manager (and, once per process, the persistent managers) and runs Init; before its
// first frame it starts Load; when destroyed it detaches the scene managers.
#include <string>

#include "client/framework/UI/popup_style.h"
#include "platform/engine/component.h"
#include "platform/task/task.h"

class SceneInitManager : public engine::Component {
 public:
  const char* TypeName() const override { return "SceneInitManager"; }
  virtual void Init() {}
  virtual task::Task<> Load() { co_return; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

// The Intro page's record: the stored sign-in id it opens with.
struct IntroPageArgs {
  static constexpr PopupStyle kStyle = PopupStyle::Intro;
  std::string signInId;
};

// "SceneIntro": reads the options and opens the Intro page with the stored sign-in id.
class SceneIntro : public SceneInitManager {
 public:
  const char* TypeName() const override { return "SceneIntro"; }
  void Init() override;
  task::Task<> Load() override;
};
