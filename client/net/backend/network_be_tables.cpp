// The account's "UserInfo" and "CharacterInfo" rows: loading or creating them, writing them.
#include <algorithm>
#include <memory>
#include <set>

#include "client/data/const.h"
#include "client/data/debugb.h"
#include "client/data/meta_data_manager.h"
#include "client/framework/data_facade.h"
#include "client/net/backend/bound.h"
#include "client/net/backend/network_be_manager.h"
#include "platform/backend/client.h"

using backend::Json;
using backend_detail::Bind;

namespace {

// A row of the service as a record; none (logged) when a value has the wrong type or range.
template <class T>
std::optional<T> FromRow(const Json& row) {
  // The record converters work on ordered_json while rows are Json, so the row travels through
  // text. A parse or conversion exception ends here and becomes none, which leaves each caller to
  // decide whether one bad row matters.
  try {
    T record{};
    from_json(ordered_json::parse(row.dump()), record);
    return record;
  } catch (const std::exception& e) {
    Debugb::Warn(std::string("[net] backend row does not read as a record: ") + e.what());
    return std::nullopt;
  }
}

// The reverse of FromRow, with the same detour through text between the two JSON types.
template <class T>
Json ToRow(const T& record) {
  ordered_json j;
  to_json(j, record);
  return Json::parse(j.dump());
}

}  // namespace

Json NetworkBEManager::RowOf(const UserDB& user) const {
  Json row = ToRow(user);
  // Set after the conversion so that it replaces any value the record brought along. Every user
  // row built here, for an insert or an update, therefore carries the current UTC time as its last
  // login.
  row["lastLogin"] = Const::ToTimeStamp(Const::UtcNow());
  return row;
}

void NetworkBEManager::GetMyData(const std::string& table, const std::string& inDate,
                                 std::function<void(const backend::Result&)> handler) {
  client_->GetMyData(table, Json{{UserInDate, inDate}}, 100, std::move(handler));
}

// Loads the account when its user row exists and creates one only when it does not. Both ways pass
// through StoreAccount before done hears true.
void NetworkBEManager::CreateUserDB(engine::Lifetime owner, LoginPacket record, BoolDone done) {
  auto bound = Bind(owner, std::move(done));
  GetAccountInfo(owner, record, [this, owner, record, bound](const UserDB* user,
                                                            const std::vector<NetworkBE::CharacterDB>* characters) {
    if (!user) return InsertUserInfo(owner, record, bound);
    StoreAccount(record, *user, *characters);
    bound(true);
  });
}

// Reads the user row, then the character rows, then fills in missing characters. done hears one of
// two settled outcomes: two nulls when there is no user row, or both pointers set. Failed or
// unreadable reads go to RaiseError instead of done.
void NetworkBEManager::GetAccountInfo(engine::Lifetime owner, const LoginPacket& record, AccountDone done) {
  auto bound = Bind(owner, std::move(done));
  // Copied because record is a reference and the second query starts only after the first answer,
  // when the caller's packet may be gone.
  const std::string inDate = record.InDate;
  GetMyData(TableNameUserInfo, inDate, [this, owner, inDate, bound](const backend::Result& r) {
    if (!r.IsSuccess()) return RaiseError("GetAccountInfo", r);
    // No row is an answer, not an error: the two nulls are what make CreateUserDB insert a new
    // account. Reporting a failed read this way would start a second sign-up for an existing
    // player.
    if (!r.HasRows()) return bound(nullptr, nullptr);
    auto user = FromRow<UserDB>(r.FlatRows()[0]);
    if (!user) return RaiseError("GetAccountInfo", "the user row does not read as a record");
    GetMyData(TableNameCharacter, inDate, [this, owner, user, bound](const backend::Result& c) {
      if (!c.IsSuccess()) return RaiseError("GetAccountInfo", c);
      std::vector<NetworkBE::CharacterDB> characters;
      for (const Json& row : c.FlatRows()) {
        auto ch = FromRow<NetworkBE::CharacterDB>(row);
        // One unreadable row stops the whole load. If it were skipped, LoadMissingCharacters would
        // take its id for a missing one and insert a default row beside the stored one.
        if (!ch) return RaiseError("GetAccountInfo", "a character row does not read as a record");
        const CharacterData* chart = Meta() ? Meta()->Character->GetCharacter(ch->CharacterId) : nullptr;
        // A character the chart marks as default counts as owned even when its stored row says
        // otherwise. The correction is made in memory; nothing is written back here.
        if (!ch->IsBuy && chart && chart->used == UsedState::DEFAULT) ch->IsBuy = true;
        characters.push_back(std::move(*ch));
      }
      LoadMissingCharacters(owner, *user, std::move(characters), bound);
    });
  });
}

// An account whose sign-up stopped between the user row and its character rows (or between
// two batches of them) gets the missing default rows now, so its sign-in completes. Only
// missing ids are written, so a batch that was stored but never acknowledged is not doubled.
void NetworkBEManager::LoadMissingCharacters(engine::Lifetime owner, UserDB user, std::vector<NetworkBE::CharacterDB> loaded,
                                             AccountDone done) {
  // With chart ids 1, 2 and 3 and loaded rows for 1 and 3, only the default row for 2 is inserted.
  std::set<int64_t> have;
  for (const auto& c : loaded) have.insert(c.CharacterId);
  std::vector<NetworkBE::CharacterDB> missing;
  for (auto& d : GetDefaultCharacterDBList())
    if (!have.count(d.CharacterId)) missing.push_back(std::move(d));
  if (missing.empty()) {
    // Nothing loaded and nothing missing means that the default list was empty too, so there is no
    // character to sign in with.
    if (loaded.empty()) return RaiseError("GetAccountInfo", "the account has no character row");
    // The pointers lead to this call's own copies and are good only while done runs.
    return done(&user, &loaded);
  }
  Debugb::Info("[net] the account lacks " + std::to_string(missing.size()) + " character rows; creating them");
  std::vector<Json> rows;
  for (const auto& m : missing) rows.push_back(ToRow(m));
  TrasactionInsert(owner, TableNameCharacter, std::move(rows), 0,
                   [user, loaded, missing, done](bool ok) mutable {
                     // TrasactionInsert has already raised the error, so the sign-in just stops
                     // here.
                     if (!ok) return;
                     // Created rows go after the loaded ones, so the list need not be in chart
                     // order.
                     loaded.insert(loaded.end(), missing.begin(), missing.end());
                     done(&user, &loaded);
                   });
}

// Both sign-in paths end here, with rows read from the service or with the defaults just inserted.
// The rows must be complete, since the rest of the client reads the account from this point.
void NetworkBEManager::StoreAccount(const LoginPacket& record, const UserDB& user,
                                    const std::vector<NetworkBE::CharacterDB>& characters) {
  (void)record;
  AccountData& account = DataFacade::Account();
  if (Meta()) account.SetMeta(Meta());
  account.Set(&user, &characters);
  // Level queries and owned-card lookups read the account from now on.
  if (Meta()) Meta()->SetAccount(&account);
}

// Writes the user row first and the character rows after it. If the second step fails, the next
// sign-in finds the user row and LoadMissingCharacters adds what is absent.
void NetworkBEManager::InsertUserInfo(engine::Lifetime owner, LoginPacket record, BoolDone done) {
  auto bound = Bind(owner, std::move(done));
  // The defaults are built once, and the same values are written and later stored in memory, so a
  // new account is not read back after its creation.
  UserDB user = GetDefaultUserDB();
  std::vector<NetworkBE::CharacterDB> characters = GetDefaultCharacterDBList();
  client_->Insert(TableNameUserInfo, RowOf(user), [this, owner, record, user, characters, bound](const backend::Result& r) {
    if (!r.IsSuccess()) {
      RaiseError("InsertUserInfo", r);
      return bound(false);
    }
    std::vector<Json> rows;
    for (const auto& c : characters) rows.push_back(ToRow(c));
    TrasactionInsert(owner, TableNameCharacter, std::move(rows), 0, [this, record, user, characters, bound](bool ok) {
      // The account is filled only after the last batch is in; a partly written account never
      // reaches the game.
      if (ok) StoreAccount(record, user, characters);
      bound(ok);
    });
  });
}

// Writes the records in batches, each started from the answer to the one before. With 25 records
// and a batch size of 10 the ranges are 0-9, 10-19 and 20-24. Each batch is its own transaction,
// so a failure in the third leaves the first two stored.
void NetworkBEManager::TrasactionInsert(engine::Lifetime owner, const std::string& table, std::vector<Json> records,
                                        size_t index, BoolDone done) {
  auto bound = Bind(owner, std::move(done));
  // An empty list counts as success. The answer is posted rather than called directly, so done
  // does not run inside the caller's own call.
  if (index >= records.size()) return client_->PostToMain([bound] { bound(true); });
  const size_t end = std::min(index + TRANSACTION_BATCH, records.size());
  std::vector<backend::TableInsert> batch;
  for (size_t i = index; i < end; ++i) batch.push_back({table, records[i]});
  // Must come after the batch is built, because the move empties records. Sharing the list lets
  // the callback be copied without copying all the rows.
  auto rest = std::make_shared<std::vector<Json>>(std::move(records));
  client_->TransactionInsert(batch, [this, owner, table, rest, end, bound](const backend::Result& r) {
    if (!r.IsSuccess()) {
      RaiseError("TrasactionInsert", r);
      return bound(false);
    }
    // end is the first record not yet written, so the next round starts there. The list can be
    // moved out because this round has no further use for it.
    if (end < rest->size()) return TrasactionInsert(owner, table, std::move(*rest), end, bound);
    bound(true);
  });
}

// Nobody waits for this write: a failure is only logged, and the caller gets no answer.
void NetworkBEManager::InsertCharacterDB(const NetworkBE::CharacterDB& record) {
  client_->Insert(TableNameCharacter, ToRow(record), [](const backend::Result& r) {
    if (!r.IsSuccess()) Debugb::Info("[net] InsertCharacterDB failed: " + r.ToString());
  });
}

void NetworkBEManager::UpdateUserDB(engine::Lifetime owner, WriteDone done) {
  // Writes the user as the account holds it now, so changes must be made in the account before
  // this call. The overload below takes its completion unbound.
  UpdateUserDB(DataFacade::Account().user(), Bind(owner, std::move(done)));
}

void NetworkBEManager::UpdateUserDB(const UserDB& record, Completion done) {
  const std::string inDate = DataFacade::Account().loginData().InDate;
  // The row is selected by the signed-in user's InDate, so login data must be in place first. On
  // success done also gets the InDate from the reply.
  client_->Update(TableNameUserInfo, Json{{UserInDate, inDate}}, RowOf(record), [this, done](const backend::Result& r) {
    if (r.IsSuccess()) {
      if (done) done(true, r.InDate());
      return;
    }
    RaiseError("UpdateUserDB", r);
    if (done) done(false, "");
  });
}

void NetworkBEManager::UpdateCharacterDB(engine::Lifetime owner, int64_t characterId, WriteDone done) {
  auto bound = Bind(owner, std::move(done));
  const NetworkBE::CharacterDB* record = DataFacade::Account().GetMyCharacterDB(characterId);
  if (!record) {
    Debugb::Info("[net] UpdateCharacterDB: the account holds no character " + std::to_string(characterId));
    // An unknown character is a plain false for the caller without RaiseError, and it is posted so
    // that it arrives like a service answer.
    return client_->PostToMain([bound] { bound(false, ""); });
  }
  WriteCharacter(*record, bound);
}

void NetworkBEManager::UpdateCharacterDB(const NetworkBE::CharacterDB& record, Completion done) {
  WriteCharacter(record, std::move(done));
}

void NetworkBEManager::WriteCharacter(const NetworkBE::CharacterDB& record, WriteDone done) {
  const std::string inDate = DataFacade::Account().loginData().InDate;
  // Both keys are needed: the user's InDate alone would match all of the player's character rows.
  // The completion may be empty, which is why it is tested before each call.
  client_->Update(TableNameCharacter, Json{{UserInDate, inDate}, {ColumnCharacterId, record.CharacterId}}, ToRow(record),
                  [this, done](const backend::Result& r) {
                    if (r.IsSuccess()) {
                      if (done) done(true, "");
                      return;
                    }
                    RaiseError("UpdateCharacterDB", r);
                    if (done) done(false, "");
                  });
}

std::optional<NetworkBE::CharacterDB> NetworkBEManager::GetCharacterDB(int64_t characterId,
                                                                       const std::vector<std::string>& columns) {
  // This read returns its result directly, so the caller waits for the service. A failed read, no
  // row and an unreadable row all give none.
  const backend::Result r = client_->GetMyDataSync(TableNameCharacter, Json{{ColumnCharacterId, characterId}}, columns, 1);
  if (!r.IsSuccess() || !r.HasRows()) return std::nullopt;
  return FromRow<NetworkBE::CharacterDB>(r.FlatRows()[0]);
}

// Only the id and score columns are requested, so the other fields hold nothing from the service
// and these records must not be written back as whole rows. Unlike in GetAccountInfo, an
// unreadable row is skipped and the rest are kept. None means the read failed; an empty list means
// no usable rows.
std::optional<std::vector<NetworkBE::CharacterDB>> NetworkBEManager::GetCharacterDB() {
  const backend::Result r =
      client_->GetMyDataSync(TableNameCharacter, Json::object(), {ColumnCharacterId, ColumnScore}, 100);
  if (!r.IsSuccess()) return std::nullopt;
  std::vector<NetworkBE::CharacterDB> rows;
  for (const Json& row : r.FlatRows())
    if (auto c = FromRow<NetworkBE::CharacterDB>(row)) rows.push_back(std::move(*c));
  return rows;
}

// --- Defaults of a new account -------------------------------------------------------------

void NetworkBEManager::SetCardDefaultLevel(CardDB& card, GradeType grade) {
  switch (grade) {
    case GradeType::Common: card.Level.Level = Const::GRADE_COMMON_START_LEVEL; break;
    case GradeType::Rare: card.Level.Level = Const::GRADE_RARE_START_LEVEL; break;
    case GradeType::Epic: card.Level.Level = Const::GRADE_EPIC_START_LEVEL; break;
    case GradeType::Legendary: card.Level.Level = Const::GRADE_LEGENDARY_START_LEVEL; break;
    // Any other grade keeps the level a new CardDB starts with. Exp is set to 1 below in every
    // case.
    default: break;
  }
  card.Level.Exp = 1;
}

std::vector<CardDB> NetworkBEManager::GetDefaultCardDB() const {
  std::vector<CardDB> cards;
  // Without meta data there are no cards to give, so the user would start with an empty
  // collection.
  if (!Meta()) return cards;
  for (const CardData* row : Meta()->Card->GetDefaultAllCards(false)) {
    CardDB card;
    card.CardId = row->num;
    SetCardDefaultLevel(card, row->grade);
    cards.push_back(card);
  }
  return cards;
}

UserDB NetworkBEManager::GetDefaultUserDB() const {
  UserDB user;
  user.SelectCharacter = AccountData::DEFAULT_CHARACTER_ID;
  user.Cards = GetDefaultCardDB();
  return user;
}

std::vector<CharacterSkillDB> NetworkBEManager::GetDefaultSkills(const CharacterData& row) {
  std::vector<CharacterSkillDB> skills;
  for (int64_t id : row.skillIds) {
    CharacterSkillDB s;
    s.MetaId = id;
    skills.push_back(s);
  }
  return skills;
}

// Makes count decks numbered from 0. Only deck 0 is owned and filled with the theme's cards: a
// count of 3 gives one usable deck and two empty, unowned ones.
std::vector<CharacterDeckDB> NetworkBEManager::GetDefaultDecks(ThemaType theme, int count) const {
  std::vector<CharacterDeckDB> decks;
  for (int i = 0; i < count; ++i) {
    CharacterDeckDB d;
    d.Index = i;
    d.Owner = i == 0;
    if (i == 0 && Meta()) d.Cards = Meta()->Card->GetMyThemaCardIDs(theme);
    decks.push_back(std::move(d));
  }
  return decks;
}

NetworkBE::CharacterDB NetworkBEManager::GetDefaultCharacterDB(const CharacterData& row) const {
  NetworkBE::CharacterDB c;
  c.CharacterId = row.num;
  // The same rule as in GetAccountInfo, where it is applied to stored rows; change both together.
  c.IsBuy = row.used == UsedState::DEFAULT;
  c.Skills = GetDefaultSkills(row);
  // Without meta data the deck count falls back to 0, so the character gets no decks.
  c.Decks = GetDefaultDecks(row.thema, Meta() ? Meta()->Config->GetInt("CHARACTER_DECK_MAX") : 0);
  return c;
}

// One record per chart character, skipping indexes without a row. LoadMissingCharacters measures
// accounts against this list, so a character added to the chart is also inserted for existing
// accounts at their next sign-in.
std::vector<NetworkBE::CharacterDB> NetworkBEManager::GetDefaultCharacterDBList() const {
  std::vector<NetworkBE::CharacterDB> list;
  if (!Meta()) return list;
  const int count = Meta()->Character->GetAllCharacterCount();
  for (int i = 0; i < count; ++i)
    if (const CharacterData* row = Meta()->Character->GetCharacterFromIndex(i)) list.push_back(GetDefaultCharacterDB(*row));
  return list;
}
