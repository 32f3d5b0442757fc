#pragma once
// The signed-in player's account for the whole process: the user and character records, the
// selected character, the sign-in record, observable currency counters and option flags.
// A currency change is made on the local record first, then the whole user record is written;
// a failed write takes back exactly that change. User-record writes go out one at a time, and
// each carries only the changes of the operations before it, so failed or overlapping writes
// never lose or duplicate currency.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/data/account_records.h"
#include "client/data/account_writer.h"
#include "client/data/backend_records.h"
#include "client/data/chart_enums.h"
#include "client/data/login_packet.h"
#include "client/data/chart_enums.h"
#include "client/data/records.h"
#include "platform/engine/lifetime.h"
#include "platform/rx/reactive_property.h"

class MetaDataManager;

class AccountData : public AccountRecords {
 public:
  static constexpr std::string_view SAVE_FILENAME = "account.json";
  static constexpr std::string_view PASSWORD_CREDENTIAL = "account.password";
  static constexpr int64_t DEFAULT_CHARACTER_ID = 10200101;

  // Reads the sign-in record from "account.json" (empty when there is none).
  explicit AccountData(MetaDataManager* meta = nullptr, IAccountWriter* writer = nullptr);
  ~AccountData() override;
  AccountData(const AccountData&) = delete;
  AccountData& operator=(const AccountData&) = delete;

  void SetMeta(MetaDataManager* meta) { meta_ = meta; }
  void SetWriter(IAccountWriter* writer) { writer_ = writer; }
  // Where the account's records are written (the backend; none before it is up).
  IAccountWriter* Writer() const { return writer_; }

  // Records and selection.
  UserDB& user();
  const UserDB& User() const override { return const_cast<AccountData*>(this)->user(); }
  void SetUser(UserDB userDB);
  const std::vector<NetworkBE::CharacterDB>& Characters() const override { return characters; }
  void Set(const UserDB* userDB, const std::vector<NetworkBE::CharacterDB>* characterDB);
  void AddNewCharacter(NetworkBE::CharacterDB data) { characters.push_back(std::move(data)); }
  NetworkBE::CharacterDB* GetMyCharacterDB(int64_t id);
  const NetworkBE::CharacterDB* GetMyCharacterDB(int64_t id) const override;
  NetworkBE::CharacterDB* GetSelectCharacterDB() { return GetMyCharacterDB(character.num); }
  CardDB* GetMyCardDB(int64_t id);
  const CardDB* GetMyCardDB(int64_t id) const override;
  int64_t GetSelectCharacterID() const;
  // The chart row of the stored selection; the first row when none is stored or the stored id
  // names no row; null when the chart is empty.
  const CharacterData* GetSelectCharacter() const;
  void SelectCharacter(const CharacterData& characterData);
  int GetMyBuyCharacterCount(RacesType races) const;
  int GetMyCharacterSupportCardMaxCount(int64_t id) const;
  bool RacesEqual(RacesType type) const { return character.races == type; }
  bool IsMyPacket(RacesType type) const;

  // Currencies.
  bool CanUseDia(int32_t amount) { return user().Inventory.GetDiamond() >= amount; }
  bool CanUseCoin(int32_t amount) { return user().Inventory.GetCoin() >= amount; }
  void AddDia(int32_t amount, std::function<void(bool)> action, bool isFree);
  bool UseDia(int32_t amount, std::function<void(bool)> resultCallback, std::function<void()> action);
  void AddCoin(int32_t amount, std::function<void(bool)> action);
  bool UseCoin(int32_t amount, std::function<void(bool)> action);
  void AddCoinDia(int32_t coin, int32_t dia);
  void RollBackMoney(PriceType priceType, int32_t cost);
  // Several fields of the user record changed as one operation with one write: `apply` now,
  // `revert` when the write fails; `done` gets the result after the counters are refreshed.
  void ApplyUserChange(const std::function<void(UserDB&)>& apply, std::function<void(UserDB&)> revert,
                       std::function<void(bool)> done);
  int32_t Coin() const { return gold_.Value(); }
  void SetCoin(int32_t value) { gold_.SetValue(value < 0 ? 0 : value); }
  int32_t Dia() const { return dia_.Value(); }
  void SetDia(int32_t value) { dia_.SetValue(value < 0 ? 0 : value); }
  rx::Observable<int32_t> ObservableGold() const { return gold_.AsObservable(); }
  rx::Observable<int32_t> ObservableDia() const { return dia_.AsObservable(); }
  rx::Observable<int64_t> ObservableAccountExp() const { return accountExp_.AsObservable(); }
  int64_t AccountExp() const { return accountExp_.Value(); }
  // User-record writes not yet answered (the one in flight included).
  size_t PendingUserWrites() const { return userWrites_.size(); }
  // A spend of `price` must wait while user writes are unanswered: the balance may hold a
  // credit that is still refused, and spending it would leave the balance below zero.
  bool SpendMustWait(int64_t price) const { return price > 0 && PendingUserWrites() > 0; }

  // Progress.
  void AccountExpUp(int64_t exp);
  LevelUpType LevelCheck();
  void CharcaterExpUp(const CharacterData& characterData, int64_t exp);
  void CurrentCharacterExpUp(int64_t exp) { CharcaterExpUp(character, exp); }
  void SetAccountExp(int64_t exp);
  void CurrentCardExpUp(const CardData& card, int64_t exp);
  void CardLevelUp(int64_t id, int count);
  void UpdateUserDB();

  // Rewards and options.
  void AddReward(const std::vector<RewardElementDB>& elements, std::function<void(bool)> result);
  void InitOption();

  // The sign-in record and its file.
  const LoginPacket& loginData() const { return loginData_; }
  void Set(const LoginPacket* loginPacket);
  bool SaveAccount();  // false (logged) when the file could not be written
  LoginPacket LoadAccount();

  std::string AccountId;
  std::vector<NetworkBE::CharacterDB> characters;
  std::string userDBInDate;
  CharacterData character;
  bool isLoading = false;
  rx::ReactiveProperty<bool> IsBGM{true};
  rx::ReactiveProperty<bool> IsSound{true};
  rx::ReactiveProperty<bool> IsGuide{true};
  rx::ReactiveProperty<bool> IsVibe{true};

 private:
  struct PendingWrite {
    std::function<void(UserDB&)> revert;  // takes this operation's change back (may be empty)
    std::function<void(bool)> finish;     // after the result (the change is already undone on failure)
  };
  void WriteUser(std::function<void(UserDB&)> revert, std::function<void(bool)> finish);
  void PumpUserWrites();
  void ShowToast(const std::string& text) const;

  std::unique_ptr<UserDB> userDB_;
  LoginPacket loginData_;
  rx::ReactiveProperty<int32_t> gold_{0};
  rx::ReactiveProperty<int32_t> dia_{0};
  rx::ReactiveProperty<int64_t> accountExp_{0};
  MetaDataManager* meta_ = nullptr;
  IAccountWriter* writer_ = nullptr;
  std::deque<PendingWrite> userWrites_;
  bool writeInFlight_ = false;
  engine::LifetimeScope life_;  // ends first in the destructor: late answers are dropped
};
