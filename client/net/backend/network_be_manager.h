#pragma once
// The game's one client of the backend service: sign-in, the account's tables, chart patching,
// ranking, server values, notices, chat and administrator posts. A component on the persistent
// global object. Completions of asynchronous operations run on the main thread from the
// client's poll, once per frame, and only while the owner passed with the request is alive, so
// an answer that arrives after its page was destroyed is dropped. The few synchronous
// operations block the frame with the client's short time-out.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/data/account_writer.h"
#include "client/data/backend_records.h"
#include "client/data/const.h"
#include "client/data/login_packet.h"
#include "client/data/patch_data.h"
#include "client/data/records.h"
#include "client/net/backend/backend_packets.h"
#include "client/net/backend/backend_states.h"
#include "client/net/backend/rank_records.h"
#include "platform/backend/client_settings.h"
#include "platform/backend/json.h"
#include "platform/backend/result.h"
#include "platform/backend/sign_in_provider.h"
#include "platform/engine/component.h"
#include "platform/engine/frame_hook.h"
#include "platform/rx/observable.h"
#include "platform/engine/lifetime.h"
#include "platform/task/task.h"

namespace backend {
class Client;
class AnalyticsClient;
}
class MetaDataManager;
class AccountData;

class NetworkBEManager : public engine::Component, public IAccountWriter {
 public:
  using ErrorHandler = std::function<void(const std::string& operation, const std::string& reply)>;
  using LoginDone = std::function<void(const LoginPacket* record)>;  // null: the sign-in failed
  using BoolDone = std::function<void(bool)>;
  using WriteDone = std::function<void(bool success, const std::string& inDate)>;
  using FederationDone = std::function<void(FederationType kind, bool success, const std::string& text)>;
  using AccountDone = std::function<void(const UserDB* user, const std::vector<NetworkBE::CharacterDB>* characters)>;

  static constexpr const char* TableNameUserInfo = "UserInfo";
  static constexpr const char* TableNameCharacter = "CharacterInfo";
  static constexpr const char* TableNameUserRank = "UserRank";
  static constexpr const char* UserInDate = "owner_inDate";
  static constexpr const char* ColumnCharacterId = "CharacterId";
  static constexpr const char* ColumnClassType = "ClassType";
  static constexpr const char* ColumnScore = "Score";
  static constexpr const char* ColumnRankType = "RankType";
  static constexpr const char* PATCH_DATA_KEY = "PatchData";
  static constexpr int TRANSACTION_BATCH = 10;
  static constexpr int MAX_USER_INFO_RETRY = 3;
  // The string-table id of the answer to a sign-in the service refused for too many attempts.
  static constexpr const char* MSG_TRY_LATER = "MSG_SERVER_ERR_TRY_LATER";

  // Settings the program provides before start-up.
  static inline std::optional<backend::ClientSettings> clientSettings;
  // What the player must hear about this device's sign-in state (a damaged file set aside),
  // once per process: "" when nothing, or once it was taken.
  std::string TakeDeviceNotice();
  static inline std::optional<backend::ProviderSettings> googleSettings;
  static inline std::optional<backend::ProviderSettings> facebookSettings;
  // The custom accounts' password prefix (8 characters); a setting, never logged or stored.
  static inline std::string customPasswordPrefix;
  // The sign-in kind of the signed-in account, for the life of the process.
  static inline LoginType MyLoginType = LoginType::None;
  // Quits the application (the program sets it; the blocked-account dialog calls it).
  static inline std::function<void()> quitApplication;

  NetworkBEManager();
  ~NetworkBEManager() override;
  const char* TypeName() const override { return "NetworkBEManager"; }

  // --- Core -------------------------------------------------------------------------------
  void Init(ErrorHandler errorHandler);
  void SetCallBackError(ErrorHandler errorHandler) { m_Error = std::move(errorHandler); }
  bool IsInit() const { return isInit_; }
  rx::Observable<bool> ObservableInit();
  rx::Observable<bool> ObservableBusy();
  bool IsBusy() const { return isBusy_; }
  void SetBusy(bool busy) { isBusy_ = busy; }
  bool IsServerMaintenance = false;
  bool IsVersionForceUpdate = false;
  bool IsNotConnectPlzReConnect = false;
  LoginState LoginStateValue() const { return loginState_; }
  rx::Observable<LoginState> ObserveLoginState();
  void ResetLoginState() { loginState_ = LoginState::None; }
  int32_t RetryCount() const { return retryCount_; }
  std::filesystem::path GetBackEndDataPath() const;
  void GetFucntionList();
  // The service client (never null after Init).
  backend::Client* Client() const { return client_.get(); }
  // The analytics client over the same connection (never null after Init).
  backend::AnalyticsClient* Analytics() const { return analytics_.get(); }

  // --- Sign-in and the user record ------------------------------------------------------
  void Login(engine::Lifetime owner, LoginPacket record, LoginDone done);
  void LoginGuest(engine::Lifetime owner, LoginDone done, bool retry = false);
  void LoginGoogle(engine::Lifetime owner, LoginDone done, bool retry = false);
  void LoginFacebook(engine::Lifetime owner, LoginDone done, bool retry = false);
  void SetNickName(engine::Lifetime owner, LoginPacket record, LoginDone done);
  void UserInfo(engine::Lifetime owner, LoginPacket record, LoginDone done);
  void CustomToFederation(engine::Lifetime owner, FederationType kind, FederationDone done);
  void DeleteGuest();
  bool CheckRetry(bool retry);
  void InitFacebook();
  void InitGoogle();
  std::string GetGoogleTokens() const;  // "" when nobody is signed in
  void CheckUserInBackend(const std::string& token, const std::string& kind);
  // The sign-in providers (tests choose their answers).
  backend::LocalSignInProvider* GoogleProvider() const { return google_.get(); }
  backend::LocalSignInProvider* FacebookProvider() const { return facebook_.get(); }

  // --- The account's tables ---------------------------------------------------------------
  void CreateUserDB(engine::Lifetime owner, LoginPacket record, BoolDone done);
  void GetAccountInfo(engine::Lifetime owner, const LoginPacket& record, AccountDone done);
  void GetMyData(const std::string& table, const std::string& inDate, std::function<void(const backend::Result&)> handler);
  void InsertUserInfo(engine::Lifetime owner, LoginPacket record, BoolDone done);
  UserDB GetDefaultUserDB() const;
  std::vector<CardDB> GetDefaultCardDB() const;
  static void SetCardDefaultLevel(CardDB& card, GradeType grade);
  std::vector<NetworkBE::CharacterDB> GetDefaultCharacterDBList() const;
  NetworkBE::CharacterDB GetDefaultCharacterDB(const CharacterData& row) const;
  static std::vector<CharacterSkillDB> GetDefaultSkills(const CharacterData& row);
  std::vector<CharacterDeckDB> GetDefaultDecks(ThemaType theme, int count) const;
  // Writes records[index..] in transactions of at most 10 inserts, one after another.
  void TrasactionInsert(engine::Lifetime owner, const std::string& table, std::vector<backend::Json> records, size_t index,
                        BoolDone done);
  void InsertCharacterDB(const NetworkBE::CharacterDB& record);
  void UpdateUserDB(engine::Lifetime owner, WriteDone done);
  void UpdateCharacterDB(engine::Lifetime owner, int64_t characterId, WriteDone done);
  std::optional<NetworkBE::CharacterDB> GetCharacterDB(int64_t characterId, const std::vector<std::string>& columns);
  // The account model's writer.
  void UpdateUserDB(const UserDB& record, Completion done) override;
  void UpdateCharacterDB(const NetworkBE::CharacterDB& record, Completion done) override;

  // --- Charts -----------------------------------------------------------------------------
  void StartPatch();
  void AcceptDownload();
  void ResetPatchState() { patchState_ = PatchState::None; }
  rx::Observable<PatchState> ObservePatchState();
  rx::Observable<int32_t> ObservePatchSize();
  PatchState PatchStateValue() const { return patchState_; }
  int32_t PatchTotalSize() const { return patchTotalSize_; }
  int32_t PatchSize() const { return patchSize_; }
  task::Task<void> StartLoadCharts(bool isLanguageChange);
  const std::map<std::string, std::string>& ChartFileIds() const { return dictChart_; }
  // The charts the last loading pass handed to their loaders, in order.
  const std::vector<std::string>& LoadedCharts() const { return loadedCharts_; }
  static std::vector<PatchData> LoadPatchData();
  static bool SavePatchData(const std::vector<PatchData>& list);

  // --- Ranking ----------------------------------------------------------------------------
  void InitRank(engine::Lifetime owner, BoolDone done);
  const std::vector<RankElement>& GetRankDLocal(const std::string& title);
  RankElement GetMyRankLocal(const std::string& title) const;
  bool UpdateRankList(const std::string& title);
  bool GetMyRankDB(const std::string& title);
  void ResetRank();
  bool UpdateMyRank(int64_t characterId);
  std::optional<UserRankDB> UpdateUserRankDB(const std::string& classText, int32_t score, RankType type);
  int32_t SumCharacterScore(const std::string& title, const std::vector<NetworkBE::CharacterDB>& rows) const;
  // Synchronous: the account's character rows with "CharacterId" and "Score"; none on failure.
  std::optional<std::vector<NetworkBE::CharacterDB>> GetCharacterDB();
  const std::vector<RankDB>& RankTables() const { return rankDB_; }

  // --- Server values, notices, chat and posts --------------------------------------------
  void ServerCheck(engine::Lifetime owner, std::function<void(const ServerStatusPacket*)> done);
  void VersionCheck(engine::Lifetime owner, std::function<void(const VersionCheckPacket*)> done);
  // The service's clock; none when it could not be read (after the error path).
  void ServerTime(engine::Lifetime owner, std::function<void(std::optional<Const::SystemTime>)> done);
  void GetNoticeList(engine::Lifetime owner, std::function<void(const std::vector<NoticeDBData>*)> done);
  const NoticeDBData* GetNotice(int index) const;
  void ConnectChatServer();
  rx::Observable<std::string> ObserveNoticeMsg();
  rx::Observable<std::string> ObserveNoticeName();
  void ClearNoticeMsg();
  void EnrollRealtimeAlarmReact();
  bool IsChatConnected() const { return isConnected_; }
  const std::string& ChatChannelInDate() const { return inDate_; }

  // Pure rules, used by the operations above.
  // -1, 0 or 1 as a is older than, equal to or newer than b; a missing component counts as 0.
  // None when either is not a dotted list of decimal numbers.
  static std::optional<int> CompareVersion(std::string_view a, std::string_view b);
  // The position of the first channel with fewer than 190 users, or -1.
  static int PickChatChannel(const backend::Json& rows);
  // Whether receiving this administrator post loses nothing: the client grants no items, so a
  // post that carries any stays in the box.
  static bool CanGrantPost(const backend::Json& post);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  friend struct NetworkBETestAccess;  // tests reach the pending downloads

 private:
  // The error path: the failing operation's name and the service's answer.
  void RaiseError(const std::string& operation, const backend::Result& result);
  void RaiseError(const std::string& operation, const std::string& reply);
  std::string FormPassword(const std::string& id) const;
  void LoginAttempt(engine::Lifetime owner, std::shared_ptr<LoginPacket> record, LoginDone done);
  void FinishFederation(LoginType type, int status, engine::Lifetime owner, const LoginDone& done);
  void LoadMissingCharacters(engine::Lifetime owner, UserDB user, std::vector<NetworkBE::CharacterDB> loaded, AccountDone done);
  void StoreAccount(const LoginPacket& record, const UserDB& user, const std::vector<NetworkBE::CharacterDB>& characters);
  backend::Json RowOf(const UserDB& user) const;
  void WriteCharacter(const NetworkBE::CharacterDB& record, WriteDone done);
  MetaDataManager* Meta() const;

  void OnStatePatch(PatchState state);
  void InitChartList();
  void CheckPatch(bool force);
  void GetChartData(const std::string& chartName, std::function<void(const backend::Result&)> handler);
  void StartDownload();
  void DownloadChart(std::vector<PatchData> list, size_t index, std::function<void()> endAction);
  void SaveChart(const std::string& chartName, const std::string& fileId, std::function<void(bool)> handler);
  bool PushChartData(const std::string& chartName);
  std::string LoadChart(const std::string& chartName) const;
  RankDB* FindRank(const std::string& title);

  std::unique_ptr<backend::Client> client_;

  engine::FrameHook pump_;  // polls the client in the frame's network phase
  std::unique_ptr<backend::LocalSignInProvider> google_;
  std::unique_ptr<backend::LocalSignInProvider> facebook_;
  // Declared after client_: destroyed first, so its check never outlives the client.
  std::unique_ptr<backend::AnalyticsClient> analytics_;
  ErrorHandler m_Error;

  PatchState patchState_ = PatchState::None;
  int32_t patchTotalSize_ = 0;
  int32_t patchSize_ = 0;
  std::map<std::string, std::string> dictChart_;
  std::vector<std::string> chartOrder_;  // dictChart_'s names in list order
  std::vector<PatchData> patchList_;
  std::vector<PatchData> localPatchList_;
  std::vector<std::string> loadedCharts_;
  bool forcedThisPatch_ = false;

  std::string groupName_ = "Public";
  std::string serverAddress_, alias_, inDate_;
  uint16_t serverPort_ = 50000;
  bool isConnected_ = false;
  std::string noticeMsg_, noticeMsgName_;

  int32_t loginCount_ = 0;
  LoginState loginState_ = LoginState::None;
  std::vector<RankDB> rankDB_;
  std::vector<NoticeDBData> noticeDataList_;
  bool isAlarmConnected_ = false;
  bool isInit_ = false;
  bool deviceNoticeTaken_ = false;
  bool isBusy_ = false;
  int32_t retryCount_ = 0;
  std::function<void(int)> actionFedaration_;
};
