#pragma once
// The settings popup: sound, music, in-match guides and vibration; Korean or English; the app's
// version; linking a guest account to a sign-in provider; signing out; the terms and privacy
// pages. A link in progress refuses a second one, and signing out forgets the charts only once
// the service has signed the player out.
#include <string>

#include "client/framework/UI/popup_base.h"
#include "client/net/backend/backend_states.h"
#include "platform/engine/ui/text.h"

class PopupSubOption : public PopupSub {
 public:
  const char* TypeName() const override { return "PopupSubOption"; }
  engine::Weak<engine::GameObject> soundSwitch, bgmSwitch, guideSwitch, vibeSwitch, googleConnection,
      facebookConnection, appleConnection, logoutBtn, serviceTermsBtn, servicePolicyBtn, languageBtn, btn_Close;
  engine::Weak<engine::ui::Text> txt_Header, txt_AppVersion, txt_language, txt_Sound, txt_BGM, txt_Guide, txt_Vibe,
      txt_Logout, txt_Terms, txt_Policy;

  void Initialize() override;
  void Show(const PopupData& data) override;

  void ToggleSound();
  void ToggleBGM();
  void ToggleGuide();
  void ToggleVibe();
  void ChangeLanguage();
  void ChangeCustomToFederation(FederationType kind);
  void CustomToFederationResult(FederationType kind, bool success, const std::string& error);
  void Logout();
  bool InProgress() const { return isProgress_ || loggingOut_; }
  // Whether the engine reports the phone platform (tests choose).
  static inline bool PhonePlatform = false;

 private:
  void Refresh();
  void LoginTypeStatus();
  void SetFederationStatus(engine::GameObject* button, LoginType type, bool isActive, bool isLock);
  static void SetSwitch(engine::GameObject* sw, bool on);
  bool isProgress_ = false, loggingOut_ = false, built_ = false;
};
