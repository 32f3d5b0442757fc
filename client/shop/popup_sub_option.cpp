/*
 * Connects the settings switches and buttons to the account's flags, the saved preferences and the
 * backend. A toggle changes the flag, saves it and redraws its own switch, while a language change
 * redraws the whole popup through Refresh. Linking and signing out finish later: each raises its
 * own flag before calling the backend and lowers it in the callback, which does nothing if the
 * popup has gone by then.
 */
#include "client/shop/popup_sub_option.h"

#include "client/data/account_data.h"
#include "client/data/config_meta_data.h"
#include "client/data/const.h"
#include "client/data/debugb.h"
#include "client/data/meta_data_manager.h"
#include "client/data/pref.h"
#include "client/data/str_meta.h"
#include "client/framework/UI/flow_manager.h"
#include "client/framework/UI/message_manager.h"
#include "client/framework/const_scene.h"
#include "client/framework/data_facade.h"
#include "client/framework/facade_manager.h"
#include "client/framework/sound_manager.h"
#include "client/net/backend/network_be_manager.h"
#include "client/shop/shop_view.h"
#include "client/title/popup_intro.h"
#include "platform/backend/client.h"
#include "platform/engine/app/app.h"

using shop_view::Child;

// A switch is a pair of children, On and Off. Both are set on each call so that exactly one of
// them shows, whatever state they were in before.
void PopupSubOption::SetSwitch(engine::GameObject* sw, bool on) {
  if (!sw) return;
  shop_view::SetActive(sw->Find("On"), on);
  shop_view::SetActive(sw->Find("Off"), !on);
}

void PopupSubOption::Initialize() {
  PopupSub::Initialize();
  if (built_) return;
  built_ = true;
  shop_view::OnClick(soundSwitch.Get(), this, [this] { ToggleSound(); });
  shop_view::OnClick(bgmSwitch.Get(), this, [this] { ToggleBGM(); });
  shop_view::OnClick(guideSwitch.Get(), this, [this] { ToggleGuide(); });
  shop_view::OnClick(vibeSwitch.Get(), this, [this] { ToggleVibe(); });
  shop_view::OnClick(languageBtn.Get(), this, [this] { ChangeLanguage(); });
  shop_view::OnClick(googleConnection.Get(), this, [this] { ChangeCustomToFederation(FederationType::Google); });
  shop_view::OnClick(facebookConnection.Get(), this, [this] { ChangeCustomToFederation(FederationType::Facebook); });
  shop_view::OnClick(logoutBtn.Get(), this, [this] { Logout(); });
  // The address is read at the tap, not when the button is bound, so a chart loaded in between is
  // used. Missing metadata or a missing key gives an empty address, and the tap then does nothing.
  auto link = [](const char* key) {
    const std::string url = FacadeManager::Meta ? FacadeManager::Meta->Config->Get(key).value_or("") : "";
    if (!url.empty()) engine::App::OpenUrl(url);
  };
  shop_view::OnClick(serviceTermsBtn.Get(), this, [link] { link("ServiceTerms"); });
  shop_view::OnClick(servicePolicyBtn.Get(), this, [link] { link("ServicePolicy"); });
  shop_view::OnClick(btn_Close.Get(), this, [] {
    if (FacadeManager::Flow) FacadeManager::Flow->CloseSubPopup(PopupStyle::SubLobbyOption);
  });
}

void PopupSubOption::Show(const PopupData& data) {
  PopupSub::Show(data);
  Refresh();
}

// Sets the labels again as well as the switches, because a label keeps the text of the language it
// was resolved in. Show and ChangeLanguage both rely on this, so a new label belongs here and not
// in Initialize.
void PopupSubOption::Refresh() {
  shop_view::SetText(txt_Header.Get(), StrMeta::Get("OPTION"));
  shop_view::SetText(txt_AppVersion.Get(), StrMeta::Get("OPTION_APP_VERSION") + " v" + PopupIntro::AppVersion);
  shop_view::SetText(txt_language.Get(), StrMeta::Get(StrMeta::GetLang() == Const::LANG_KOREAN ? "KOREAN" : "ENGLISH"));
  shop_view::SetText(txt_Sound.Get(), StrMeta::Get("SOUND"));
  shop_view::SetText(txt_BGM.Get(), StrMeta::Get("BGM"));
  shop_view::SetText(txt_Guide.Get(), StrMeta::Get("GUIDE"));
  shop_view::SetText(txt_Vibe.Get(), StrMeta::Get("VIBE"));
  shop_view::SetText(txt_Logout.Get(), StrMeta::Get("LOGOUT"));
  shop_view::SetText(txt_Terms.Get(), StrMeta::Get("TERMS"));
  shop_view::SetText(txt_Policy.Get(), StrMeta::Get("POLICY"));
  shop_view::SetText(Child<engine::ui::Text>(btn_Close.Get(), "txt_Close"), StrMeta::Get("CLOSE"));
  shop_view::SetText(Child<engine::ui::Text>(Owner(), "txt_LangTitle"), StrMeta::Get("LANGUAGE"));
  AccountData& a = DataFacade::Account();
  // The switches follow the account's flags, not the saved preferences; Flip keeps the two equal.
  SetSwitch(soundSwitch.Get(), a.IsSound.Value());
  SetSwitch(bgmSwitch.Get(), a.IsBGM.Value());
  SetSwitch(guideSwitch.Get(), a.IsGuide.Value());
  SetSwitch(vibeSwitch.Get(), a.IsVibe.Value());
  LoginTypeStatus();
}

namespace {
// Writes the same new value to the live flag and to the saved preference so they cannot drift
// apart, and returns it so that the caller's sound and switch updates use that value too.
bool Flip(rx::ReactiveProperty<bool>& flag, std::string_view pref) {
  const bool on = !flag.Value();
  flag.SetValue(on);
  Pref::SetBool(pref, on);
  return on;
}
}  // namespace

void PopupSubOption::ToggleSound() {
  const bool on = Flip(DataFacade::Account().IsSound, Const::PREF_SOUND);
  // Mute is the opposite of on: switching sound on passes false. Without a sound manager the
  // choice is still saved and shown.
  if (auto* s = FacadeManager::Sound.Get()) s->MuteSFX(!on);
  SetSwitch(soundSwitch.Get(), on);
}
void PopupSubOption::ToggleBGM() {
  const bool on = Flip(DataFacade::Account().IsBGM, Const::PREF_BGM);
  if (auto* s = FacadeManager::Sound.Get()) s->MuteBGM(!on);
  SetSwitch(bgmSwitch.Get(), on);
}
void PopupSubOption::ToggleGuide() { SetSwitch(guideSwitch.Get(), Flip(DataFacade::Account().IsGuide, Const::PREF_GUIDE)); }
void PopupSubOption::ToggleVibe() { SetSwitch(vibeSwitch.Get(), Flip(DataFacade::Account().IsVibe, Const::PREF_VIBE)); }

void PopupSubOption::ChangeLanguage() {
  // The saved preference picks the next language, not the one StrMeta currently uses. Nothing
  // saved reads as 1, and a value other than Korean leads to Korean, so an unexpected number still
  // ends up on one of the two.
  const int stored = Pref::GetInt(Const::PREF_LANGUAGE, 1);
  const int next = stored == Const::LANG_KOREAN ? Const::LANG_ENGLISH : Const::LANG_KOREAN;
  // Must come before Refresh, which resolves its texts through StrMeta and would otherwise redraw
  // them in the old language.
  StrMeta::SetLang(next);
  Pref::SetInt(Const::PREF_LANGUAGE, next);
  Refresh();
}

void PopupSubOption::SetFederationStatus(engine::GameObject* button, LoginType type, bool isActive, bool isLock) {
  if (!button) return;
  shop_view::SetActive(button->Find("goActive"), isActive);
  shop_view::SetActive(button->Find("goBlack"), isLock);
  // Indexed by the number behind LoginType, so the order here must follow that enum. A value
  // outside 0 to 4 takes the empty key instead of reading past the array.
  const char* names[] = {"", "GUEST", "GOOGLE", "FACEBOOK", "APPLE"};
  const int t = static_cast<int>(type);
  shop_view::SetText(Child<engine::ui::Text>(button, "txtConnectionStatus"),
                     StrMeta::Get(t >= 0 && t <= 4 ? names[t] : "") + " " +
                         StrMeta::Get(isActive ? "OPTION_SOCIAL_CONNECTION" : "OPTION_SOCIAL_NOT_CONNECTION"));
}

// Compares each button with the same login type, so at most one shows as connected. Google and
// Apple are locked on opposite values of PhonePlatform, which leaves exactly one of them unlocked;
// Facebook is never locked.
void PopupSubOption::LoginTypeStatus() {
  const LoginType mine = NetworkBEManager::MyLoginType;
  SetFederationStatus(facebookConnection.Get(), LoginType::Facebook, mine == LoginType::Facebook, false);
  SetFederationStatus(googleConnection.Get(), LoginType::Google, mine == LoginType::Google, !PhonePlatform);
  SetFederationStatus(appleConnection.Get(), LoginType::Apple, mine == LoginType::Apple, PhonePlatform);
}

// Only a guest starts a link. An account that is already linked gets a message when its own
// provider is tapped, and a tap on another provider changes nothing.
void PopupSubOption::ChangeCustomToFederation(FederationType kind) {
  // One link at a time: a second tap while the first is under way does nothing.
  if (isProgress_) return;
  const LoginType mine = NetworkBEManager::MyLoginType;
  if (mine == LoginType::Guest) {
    NetworkBEManager* be = FacadeManager::NetBE.Get();
    // Checked before isProgress_ is raised: with no backend there would be no callback to lower
    // it, and later taps would be refused for good.
    if (!be) return;
    // Raised before the call, not after, so that an answer delivered inside the call still leaves
    // it lowered.
    isProgress_ = true;
    engine::Weak<PopupSubOption> self(this);
    be->CustomToFederation(this, kind, [self](FederationType k, bool ok, const std::string& error) {
      if (self.Alive()) self->CustomToFederationResult(k, ok, error);
    });
    return;
  }
  // Login types other than Google and Facebook map to Platform, the same pairing
  // CustomToFederationResult uses in reverse for Apple.
  const FederationType current = mine == LoginType::Google     ? FederationType::Google
                                 : mine == LoginType::Facebook ? FederationType::Facebook
                                                               : FederationType::Platform;
  if (current == kind) MessageManager::ShowMsg(StrMeta::Get("MSG_ALREADY_CONNECT_1"), "CONFIRM", "");
}

void PopupSubOption::CustomToFederationResult(FederationType kind, bool success, const std::string& error) {
  // Lowered before the result is looked at, so a failed link can be tried again.
  isProgress_ = false;
  const char* label = kind == FederationType::Google ? "GOOGLE" : kind == FederationType::Facebook ? "FACEBOOK" : "APPLE";
  if (!success) {
    Debugb::Info("[Option] link failed: " + error);
    MessageManager::ShowMsg(StrMeta::Get(label) + " " + StrMeta::Get("MSG_AUTH_FAIL"), "CONFIRM", "");
    return;
  }
  // Changed only on success, and before LoginTypeStatus, which reads it to mark the connected
  // button. From here on ChangeCustomToFederation no longer treats the player as a guest.
  NetworkBEManager::MyLoginType = kind == FederationType::Google     ? LoginType::Google
                                  : kind == FederationType::Facebook ? LoginType::Facebook
                                                                     : LoginType::Apple;
  LoginTypeStatus();
  MessageManager::ShowMsg(StrMeta::Get(label) + " " + StrMeta::Get("MSG_AUTH_SUCCESS"), "CONFIRM", "");
}

// Ignored while an earlier sign-out is waiting for its answer, or when there is no client to send
// it.
void PopupSubOption::Logout() {
  NetworkBEManager* be = FacadeManager::NetBE.Get();
  if (loggingOut_ || !be || !be->Client()) return;
  loggingOut_ = true;
  engine::Weak<PopupSubOption> self(this);
  // The charts and the sign-in id are let go only once the service has signed the player out:
  // a failed sign-out leaves the lobby working.
  be->Client()->Logout([self](const backend::Result& r) {
    if (!self.Alive()) return;
    self->loggingOut_ = false;
    if (!r.IsSuccess()) {
      Debugb::Warn("[Option] sign-out failed: " + r.ToString());
      MessageManager::ShowMsg(StrMeta::Get("MSG_SERVER_ERR_NOT_CONNECTED"), "CONFIRM", "");
      return;
    }
    if (FacadeManager::Meta) FacadeManager::Meta->Clear();
    // Works on a copy of the login record with only the id blanked, then stores it whole, so the
    // other fields, such as the nickname, are carried over.
    LoginPacket login = DataFacade::Account().loginData();
    login.Id.clear();
    DataFacade::Account().Set(&login);
    // Comes last, so the intro scene starts with the charts cleared and the id already blank.
    Const::LoadScene("SceneIntro");
  });
}
