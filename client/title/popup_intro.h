#pragma once
// The one page of "SceneIntro": string table, server status and version, the sign-in choices,
// then the user record, the chart patch, the user rows, ranking and the start touch that leads
// to the opening or the lobby. Also the start-up error check every action passes first.
#include <functional>
#include <string>

#include "client/data/login_packet.h"
#include "client/framework/UI/popup_base.h"
#include "client/framework/UI/widgets/loading_bar_view.h"
#include "client/framework/intro_error_word.h"
#include "client/net/backend/backend_states.h"
#include "client/title/intro_rules.h"
#include "client/title/intro_view.h"
#include "client/title/login_view.h"

class ServerStatusPacket;
class VersionCheckPacket;

class PopupIntro : public PopupBase {
 public:
  const char* TypeName() const override { return "PopupIntro"; }

  // Process-wide; shared with the framework's failure path.
  static inline std::string& ErrorMsg = IntroErrorMsg();

  static constexpr const char* SERVER_ONLINE = "0";
  static constexpr const char* SERVER_OFFLINE = "1";
  static constexpr const char* SERVER_MAINTENANCE = "2";
  static constexpr const char* FORCE_UPDATE = "1";
  static constexpr const char* CHOICE_UPDATE = "2";
  static constexpr const char* DISCONNECT = "Disconnect";
  static constexpr const char* BACKGROUND = "Background";
  static constexpr const char* BAD_GATEWAY = "Bad Gateway";
  static constexpr const char* GOOGLE_UPDATE_WAIT = "Google Update Wait";
  static constexpr const char* GOOGLE_WRONG_ACCESS = "Google Wrong Access";

  // Settings the program may replace before start-up.
  static inline std::string AppVersion = "1.0.0";
  static inline std::string StorePagePrefix = "https://play.google.com/store/apps/details?id=";
  static inline std::string PackageId = "com.skylatch.game";
  // Opens a link in the device's browser (default: the engine's).
  static inline std::function<bool(const std::string&)> openUrl;
  // What the program must tell the player once (a damaged save set aside); shown on the
  // first showing of the page, escaped.
  static inline std::string startupNotice;

  engine::Weak<IntroView> introView;
  engine::Weak<LoginView> loginView;
  engine::Weak<LoadingBarView> loadingBarView;

  bool isProgress = false;
  bool isConnectNotification = false;

  void Initialize() override;
  // Opened with IntroPageArgs (the stored sign-in id), or with nothing; the sign-in view reads
  // the account itself.
  void Show(const PopupData& data) override;

  bool CheckServerError(std::string word);  // by value: the word is often ErrorMsg itself
  void GetUserInfo(const LoginPacket& loginPacket);
  void ConnectPlayStore(bool forceUpdate);
  void OnClickStart();

  // Sign-in handlers.
  void OnClickSignup();
  void OnClickNickname();
  void OnClickSignupFaceBook();
  void OnClickSignupGoogle();
  void OnClickSignupGuest();
  void OnResultLogin(const LoginPacket* packet);
  void OnResultFederion(const LoginPacket* packet);
  // True when the text was rejected (a message was shown).
  bool IsErrorCasesInputID(const std::string& text, bool nickname = false);
  void ShowErrorCasesMsg(const std::string& statusCode);

  // The signed-in account's own record, kept for the nickname request.
  const LoginPacket& SignedIn() const { return signedIn_; }
  // The status was open and the version asked for nothing.
  bool VersionPassed() const { return versionPassed_; }

 private:
  void OnServerStatus(const ServerStatusPacket* packet);
  void OnVersion(const VersionCheckPacket* packet);
  void OnLoginState(LoginState state);
  void OnPatchState(PatchState state);
  void OnPatchSize(int32_t size);
  void CreateUserDB(const LoginPacket& loginPacket);
  void SignInWithStoredRecord();
  void ShowMessage(const title::ErrorCheck& check);
  // Runs `fn` after `seconds` while the page lives.
  void After(double seconds, std::function<void()> fn);

  LoginPacket signedIn_;
  bool noticeShown_ = false;
  bool versionPassed_ = false;
};
