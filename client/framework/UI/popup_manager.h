#pragma once
// Loads, instantiates, shows, hides and finds the screens of a menu scene by style. A
// screen is made on its first use from the built-in template "UI/Popup/Popup" + style name
// and kept, shown or hidden, until the scene ends.
#include <string>
#include <string_view>
#include <vector>

#include "client/framework/UI/flow_manager.h"
#include "client/framework/UI/popup_style.h"
#include "client/framework/manage_object.h"
#include "platform/engine/object.h"

class PopupBase;

class PopupManager : public ManageObjectBehaviour {
 public:
  static constexpr std::string_view PopupPath = "UI/Popup/";
  static constexpr std::string_view PopupPrefix = "Popup";

  const char* TypeName() const override { return "PopupManager"; }

  PopupBase* Show(PopupStyle style, const PopupData& data);
  PopupBase* Show(const FlowManager::FlowNode& node);
  void Hide(PopupStyle style);
  PopupBase* GetPopup(PopupStyle style);
  PopupBase* Get(PopupStyle style, const PopupData& data = {});
  static std::string GetPopupName(PopupStyle style);
  void Destroy();

  size_t InstanceCount() const { return _listPopup.size(); }

 protected:
  // The manager's object covers the reference screen, so screens placed under it at the
  // origin fill the screen.
  void Awake() override;

 private:
  std::vector<engine::Weak<PopupBase>> _listPopup;
};
