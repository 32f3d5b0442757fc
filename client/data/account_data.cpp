/*
 * Holds the player's user record and character records in memory and stores changes through the
 * backend writer. Currency operations change the live record at once and then queue a write
 * together with its undo. The queue sends one write at a time, and a failed one undoes only its
 * own change before its callback hears the result. AccountExpUp, LevelCheck and CardLevelUp change
 * the record without queuing a write, so their changes go out with a later one.
 */
#include "client/data/account_data.h"

#include <limits>

#include "client/data/const.h"
#include "client/data/data_hooks.h"
#include "client/data/debugb.h"
#include "client/data/meta_data_manager.h"
#include "client/data/pref.h"
#include "client/data/str_meta.h"

AccountData::AccountData(MetaDataManager* meta, IAccountWriter* writer) : meta_(meta), writer_(writer) {
  loginData_ = LoadAccount();
}

// A writer may still answer after this; ending life_ makes the write callback return before it
// touches the object.
AccountData::~AccountData() { life_.End(); }

// Creates an empty record on first use, so callers need no null check. SetUser replaces the whole
// object, so the reference must not be kept across it.
UserDB& AccountData::user() {
  if (!userDB_) userDB_ = std::make_unique<UserDB>();
  return *userDB_;
}

void AccountData::SetUser(UserDB userDB) {
  userDB_ = std::make_unique<UserDB>(std::move(userDB));
  accountExp_.SetValue(userDB_->Level.Exp);
  SetDia(userDB_->Inventory.GetDiamond());
  SetCoin(userDB_->Inventory.GetCoin());
}

void AccountData::Set(const UserDB* userDB, const std::vector<NetworkBE::CharacterDB>* characterDB) {
  // Both parts are required: if either is null, the current data stays untouched.
  if (!userDB || !characterDB) return;
  SetUser(*userDB);
  characters = *characterDB;
}

// The pointer leads into the characters list and no longer holds once Set replaces that list.
NetworkBE::CharacterDB* AccountData::GetMyCharacterDB(int64_t id) {
  for (auto& c : characters) {
    if (c.CharacterId == id) return &c;
  }
  return nullptr;
}

const NetworkBE::CharacterDB* AccountData::GetMyCharacterDB(int64_t id) const {
  return const_cast<AccountData*>(this)->GetMyCharacterDB(id);
}

CardDB* AccountData::GetMyCardDB(int64_t id) {
  for (auto& c : user().Cards) {
    if (c.CardId == id) return &c;
  }
  return nullptr;
}

const CardDB* AccountData::GetMyCardDB(int64_t id) const { return const_cast<AccountData*>(this)->GetMyCardDB(id); }

int64_t AccountData::GetSelectCharacterID() const {
  int64_t id = User().SelectCharacter;
  return id > 0 ? id : DEFAULT_CHARACTER_ID;
}

const CharacterData* AccountData::GetSelectCharacter() const {
  if (!meta_) return nullptr;
  int64_t id = User().SelectCharacter;
  // Zero or less means no choice was stored, so the first chart row is used without a warning.
  if (id > 0) {
    if (const CharacterData* row = meta_->Character->GetCharacter(id)) return row;
    Debugb::Warn("[Account] selected character " + std::to_string(id) + " is not in the chart; using the first");
  }
  return meta_->Character->GetCharacterFromIndex(0);
}

void AccountData::SelectCharacter(const CharacterData& characterData) {
  // This is a copy, so the Runner speed set below does not alter the caller's data. The new
  // selection is not written to the backend here.
  character = characterData;
  user().SelectCharacter = characterData.num;
  if (characterData.races == RacesType::Runner && meta_) {
    character.avatar.speed = meta_->Config->GetInt("RUNNER_SPEED_TIME");
  }
}

int AccountData::GetMyBuyCharacterCount(RacesType races) const {
  if (!meta_) return 0;
  int count = 0;
  for (const auto& c : characters) {
    const CharacterData* row = meta_->Character->GetCharacter(c.CharacterId);
    if (c.IsBuy && row && row->races == races) ++count;
  }
  return count;
}

int AccountData::GetMyCharacterSupportCardMaxCount(int64_t id) const {
  const NetworkBE::CharacterDB* record = GetMyCharacterDB(id);
  if (!record || !meta_) return 0;
  const int level = record->Level.Level;
  // Bounded so a chart with thresholds for every number still ends.
  for (int n = 1; n <= 1000; ++n) {
    int threshold = meta_->Config->GetInt("SUPPORT_CARD_" + std::to_string(n));
    // With thresholds 5, 10 and 15, level 12 stops at n = 3 and gives 2. The thresholds must rise
    // with n, because the first one above the level ends the search.
    if (threshold <= 0 || threshold > level) return n - 1;
  }
  return 1000;
}

bool AccountData::IsMyPacket(RacesType type) const {
  // In these modes packets of either race count as the player's own.
  if (DataHooks::IsTraining() || DataHooks::IsSolo() || DataHooks::IsAIAutoMatch()) return true;
  return RacesEqual(type);
}

// --- Serialised user-record writes ---

void AccountData::WriteUser(std::function<void(UserDB&)> revert, std::function<void(bool)> finish) {
  // The caller has already changed the live record. The revert may run on a snapshot as well as on
  // the live record, so it must change only the record it is given.
  userWrites_.push_back({std::move(revert), std::move(finish)});
  PumpUserWrites();
}

void AccountData::PumpUserWrites() {
  if (writeInFlight_ || userWrites_.empty()) return;
  writeInFlight_ = true;
  // The record as it stands, minus the changes of operations still waiting behind this one:
  // they travel with their own writes, so a failure of theirs cannot leave them stored.
  UserDB snapshot = user();
  // Undoes the waiting changes newest first and stops before index 0, the write being sent. Take
  // 100 coins, +50 about to be sent and -30 waiting: the live record holds 120 and the snapshot
  // goes out with 150. If that write fails, the live record drops to 70.
  for (size_t i = userWrites_.size(); i-- > 1;) {
    if (userWrites_[i].revert) userWrites_[i].revert(snapshot);
  }
  auto answered = std::make_shared<bool>(false);
  auto done = [this, life = life_.Get(), answered](bool ok, const std::string&) {
    if (life.Ended() || *answered) return;  // gone, or a second answer to the same write
    *answered = true;
    // The write leaves the queue and the flag is cleared before finish runs, because finish may
    // queue another write and start the next one itself. The undo comes before finish, so the
    // callback reads settled balances.
    PendingWrite write = std::move(userWrites_.front());
    userWrites_.pop_front();
    writeInFlight_ = false;
    if (!ok && write.revert) write.revert(user());
    if (write.finish) write.finish(ok);
    PumpUserWrites();
  };
  if (!writer_) {
    Debugb::Error("[Account] no backend writer: user record not written");
    // Without a writer the write fails within the same call, which undoes the change and moves the
    // queue on.
    done(false, "");
    return;
  }
  writer_->UpdateUserDB(snapshot, done);
}

void AccountData::AddDia(int32_t amount, std::function<void(bool)> action, bool isFree) {
  user().Inventory.AddDiamond(amount, isFree);
  WriteUser([amount, isFree](UserDB& u) { u.Inventory.RemoveDiamond(amount, isFree); },
            [this, action](bool ok) {
              // Published only once the write is answered and any undo is done; until then the
              // live record runs ahead of the published balance.
              SetDia(user().Inventory.GetDiamond());
              if (action) action(ok);
            });
}

bool AccountData::UseDia(int32_t amount, std::function<void(bool)> resultCallback, std::function<void()> action) {
  DiamondSpend spend;
  if (!user().Inventory.UseDiamond(amount, &spend)) {
    if (resultCallback) resultCallback(false);
    return false;
  }
  // Runs before the write is queued, so what it changes in the user record can go out with this
  // spend. The undo gives back only the diamonds.
  if (action) action();
  // The split of this spend stays with this operation, so its refund is exact.
  WriteUser([spend](UserDB& u) { u.Inventory.ReCallDiamond(spend); },
            [this, resultCallback](bool ok) {
              SetDia(user().Inventory.GetDiamond());
              if (resultCallback) resultCallback(ok);
            });
  return true;
}

void AccountData::AddCoin(int32_t amount, std::function<void(bool)> action) {
  user().Inventory.AddCoin(amount);
  WriteUser([amount](UserDB& u) { u.Inventory.RemoveCoin(amount); },
            [this, action](bool ok) {
              SetCoin(user().Inventory.GetCoin());
              if (action) action(ok);
            });
}

bool AccountData::UseCoin(int32_t amount, std::function<void(bool)> action) {
  // Unlike in UseDia, a refused spend does not call the callback, so callers must check the return
  // value.
  if (!user().Inventory.UseCoin(amount)) return false;
  WriteUser([amount](UserDB& u) { u.Inventory.AddCoin(amount); },
            [this, action](bool ok) {
              SetCoin(user().Inventory.GetCoin());
              if (action) action(ok);
            });
  return true;
}

void AccountData::AddCoinDia(int32_t coin, int32_t dia) {
  user().Inventory.AddCoin(coin);
  user().Inventory.AddDiamond(dia, true);
  // One write covers both currencies, so they are stored or undone together.
  WriteUser(
      [coin, dia](UserDB& u) {
        u.Inventory.RemoveCoin(coin);
        u.Inventory.RemoveDiamond(dia, true);
      },
      [this](bool) {
        SetCoin(user().Inventory.GetCoin());
        SetDia(user().Inventory.GetDiamond());
      });
}

void AccountData::RollBackMoney(PriceType priceType, int32_t cost) {
  // The refund is a new credit with its own queued write, and diamonds come back as free ones.
  // Other price types do nothing.
  if (priceType == PriceType::Dia) AddDia(cost, nullptr, true);
  if (priceType == PriceType::Coin) AddCoin(cost, nullptr);
}

void AccountData::ApplyUserChange(const std::function<void(UserDB&)>& apply, std::function<void(UserDB&)> revert,
                                  std::function<void(bool)> done) {
  apply(user());
  // Unlike the add and use calls, this publishes the balances at once, and again after the answer
  // because a failure may have undone the change.
  SetCoin(user().Inventory.GetCoin());
  SetDia(user().Inventory.GetDiamond());
  WriteUser(std::move(revert), [this, done = std::move(done)](bool ok) {
    SetCoin(user().Inventory.GetCoin());
    SetDia(user().Inventory.GetDiamond());
    if (done) done(ok);
  });
}

void AccountData::UpdateUserDB() {
  // There is no undo here: after a failure the live record keeps its changes, and they travel with
  // the next write.
  WriteUser(nullptr, [](bool ok) { Debugb::Info(std::string("[Account] UpdateUserDB ") + (ok ? "done" : "failed")); });
}

// --- Progress ---

void AccountData::AccountExpUp(int64_t exp) {
  // At the maximum level and class, further experience is dropped.
  if (user().IsLevelAndClassMax()) return;
  user().Level.Exp += exp;
  accountExp_.SetValue(user().Level.Exp);
}

void AccountData::SetAccountExp(int64_t) {
  user().Level.Exp = 0;
  accountExp_.SetValue(0);
}

LevelUpType AccountData::LevelCheck() {
  LevelUpType kind = LevelUpType::None;
  if (!meta_) return kind;
  const int guideLevel = meta_->Config->GetInt("INGAME_GUIDE_AUTO_OFF_LEVEL");
  int passes = 0;
  while (meta_->Level->CanAccountLevelUp()) {
    if (user().IsLevelAndClassMax()) return kind;
    kind = LevelUpType::Account;
    user().AccountLevelUp();
    if (user().Level.Level == guideLevel) {
      IsGuide.SetValue(false);
      Pref::SetBool(Const::PREF_GUIDE, false);
    }
    // The reward takes the new level but the class held before any class-up, so it must stay
    // between the two calls.
    user().Inventory.AddAccountReward(user().Level.Level, static_cast<int32_t>(user().MyClass));
    if (user().CheckClassUp()) {
      user().AccountClassUp();
      kind = LevelUpType::ClassGrade;
    }
    // Ends the loop after 50 passes if levelling up never makes CanAccountLevelUp turn false.
    if (++passes >= 50) {
      Debugb::Error("[ERR] AccountExp = While Infinity Loop.");
      break;
    }
  }
  if (kind == LevelUpType::ClassGrade) ShowToast(StrMeta::Get("MSG_ACTION_ACCOUNT_CLASS_UP"));
  if (kind == LevelUpType::Account) ShowToast(StrMeta::Get("ACCOUNT") + " " + StrMeta::Get("MSG_ACTION_LEVELUP"));
  return kind;
}

void AccountData::CharcaterExpUp(const CharacterData& characterData, int64_t exp) {
  NetworkBE::CharacterDB* record = GetMyCharacterDB(characterData.num);
  if (!record) {
    Debugb::Warn("[Account] no record of character " + std::to_string(characterData.num));
    return;
  }
  record->Level.Exp += exp;
  // A call raises at most one level, however much experience came in. The experience is kept
  // either way, but only a level-up sends the record.
  if (!meta_ || meta_->Level->IsCharacterMaxLevel(*record) || !meta_->Level->CanCharacterLevelUp(*record)) return;
  record->Level.Level += 1;
  record->UsedSkillPoint += 1;
  ShowToast(StrMeta::Get(std::to_string(characterData.num) + "_NAME") + " " + StrMeta::Get("MSG_ACTION_LEVELUP"));
  if (writer_) {
    writer_->UpdateCharacterDB(*record, nullptr);
  } else {
    Debugb::Error("[Account] no backend writer: character record not written");
  }
  DataHooks::LogEvent(characterData.name, "level", record->Level.Level);
}

void AccountData::CurrentCardExpUp(const CardData& card, int64_t exp) {
  CardDB* owned = GetMyCardDB(card.num);
  if (!owned) {
    Debugb::Warn("[Account] card not owned : " + std::to_string(card.num));
    return;
  }
  owned->IncreaseExp(exp);
  // No undo is passed, so the experience stays in the live record even if this write fails.
  WriteUser(nullptr, [](bool ok) {
    if (!ok) Debugb::Warn("[Account] card experience write failed");
  });
}

void AccountData::CardLevelUp(int64_t id, int count) {
  CardDB* owned = GetMyCardDB(id);
  if (!owned) {
    Debugb::Warn("[Account] card not owned : " + std::to_string(id));
    return;
  }
  // Added in 64 bits so that a large count cannot overflow before the cap is applied.
  int64_t level = static_cast<int64_t>(owned->Level.Level) + count;
  owned->Level.Level = static_cast<int32_t>(level > Const::MAX_CARD_LEVEL ? Const::MAX_CARD_LEVEL : level);
}

void AccountData::AddReward(const std::vector<RewardElementDB>& elements, std::function<void(bool)> result) {
  auto fits = [](int64_t amount) {
    return amount >= std::numeric_limits<int32_t>::min() && amount <= std::numeric_limits<int32_t>::max();
  };
  // The result callback runs once per diamond, coin or card element, not once for the list; other
  // kinds do not call it.
  for (const auto& e : elements) {
    switch (e.RewardType) {
      case RewardType::FreeDia:
      case RewardType::Coin:
        // Currency calls take 32-bit amounts, so 3000000000 is reported as failed instead of being
        // cut down, and the loop goes on with the next element.
        if (!fits(e.Amount)) {
          Debugb::Error("[Account] reward amount out of range: " + std::to_string(e.Amount));
          if (result) result(false);
          break;
        }
        if (e.RewardType == RewardType::FreeDia) {
          AddDia(static_cast<int32_t>(e.Amount), result, true);
        } else {
          AddCoin(static_cast<int32_t>(e.Amount), result);
        }
        break;
      case RewardType::Card: {
        CardDB* owned = e.RewardId >= 1 ? GetMyCardDB(e.RewardId) : nullptr;
        // For a card the amount is experience; a card the player does not own is not added and
        // reports false.
        if (owned) owned->IncreaseExp(e.Amount);
        if (result) result(owned != nullptr);
        break;
      }
      default: break;
    }
  }
}

void AccountData::ShowToast(const std::string& text) const { DataHooks::ShowToast(text); }
