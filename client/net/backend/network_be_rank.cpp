// The three rank tables: their cache, rankings read on demand, and the post-match score update.
#include <algorithm>
#include <cctype>

#include "client/data/debugb.h"
#include "client/data/enum_names.h"
#include "client/data/meta_data_manager.h"
#include "client/framework/data_facade.h"
#include "client/net/backend/bound.h"
#include "client/net/backend/row_cells.h"
#include "client/net/backend/network_be_manager.h"
#include "platform/backend/client.h"

using backend::Json;
using backend_detail::Bind;
using backend_detail::CellInt;
using backend_detail::CellText;

namespace {

// The rank is taken from the row as sent. It stands for the player's own entry, while
// UpdateRankList replaces it for the ranking list.
RankElement ElementOf(const Json& row) {
  RankElement e;
  e.nickname = CellText(row, "nickname");
  e.ClassType = CellText(row, "ClassType");
  e.score = CellInt(row, "score");
  e.rank = CellInt(row, "rank");
  return e;
}

}  // namespace

std::string_view RankTypeName(RankType type) {
  switch (type) {
    case RankType::Total_All: return "Total_All";
    case RankType::Total_Demon: return "Total_Demon";
    case RankType::Total_Runner: return "Total_Runner";
    default: return "None";
  }
}

// The inverse of RankTypeName, by exact, case-sensitive match. A title outside the three tables
// gives None, which UpdateMyRank uses to skip it.
RankType RankTypeFromName(std::string_view title) {
  for (RankType t : {RankType::Total_All, RankType::Total_Demon, RankType::Total_Runner})
    if (RankTypeName(t) == title) return t;
  return RankType::None;
}

// The pointer is valid until InitRank clears and refills rankDB_.
RankDB* NetworkBEManager::FindRank(const std::string& title) {
  for (auto& t : rankDB_)
    if (t.title == title) return &t;
  return nullptr;
}

void NetworkBEManager::InitRank(engine::Lifetime owner, BoolDone done) {
  auto bound = Bind(owner, std::move(done));
  // Cleared now so that old tables are not served while the request runs, and again in the answer
  // so that two overlapping calls do not list each table twice.
  rankDB_.clear();
  client_->GetRankTableList([this, bound](const backend::Result& r) {
    if (!r.IsSuccess()) {
      RaiseError("InitRank", r);
      return bound(false);
    }
    rankDB_.clear();
    for (const Json& row : r.FlatRows()) {
      RankDB t;
      t.title = CellText(row, "title");
      t.uuid = CellText(row, "uuid");
      t.table = CellText(row, "table");
      rankDB_.push_back(std::move(t));
    }
    bound(true);
  });
}

// The first read of a table blocks on the service; later ones use the cache. An empty ranking is
// requested again at each call. The returned reference lasts until InitRank rebuilds the tables,
// and an unknown title gets a shared empty list.
const std::vector<RankElement>& NetworkBEManager::GetRankDLocal(const std::string& title) {
  static const std::vector<RankElement> kNone;
  RankDB* t = FindRank(title);
  if (!t) return kNone;
  if (t->ranking.empty()) UpdateRankList(title);
  return t->ranking;
}

// Reads the cache only. The entry is filled by GetMyRankDB, which UpdateRankList calls.
RankElement NetworkBEManager::GetMyRankLocal(const std::string& title) const {
  for (const auto& t : rankDB_)
    if (t.title == title) return t.myRanking;
  return {};
}

bool NetworkBEManager::UpdateRankList(const std::string& title) {
  // A player without an entry is normal, so this does not stop the list from being read.
  if (!GetMyRankDB(title)) Debugb::Info("[net] no own entry in " + title);
  RankDB* t = FindRank(title);
  if (!t) return false;
  const backend::Result r = client_->GetRankList(t->uuid, 100, 0);
  if (!r.IsSuccess()) {
    RaiseError("UpdateRankList", r);
    return false;
  }
  // Clearing waits for a successful answer, so a failed request keeps the cached ranking.
  t->Clear();
  for (const Json& row : r.FlatRows()) t->Add(ElementOf(row));
  // Ranks become list positions from 1, so tied rows sent as 1, 1, 3 are shown as 1, 2, 3.
  for (size_t i = 0; i < t->ranking.size(); ++i) t->ranking[i].rank = static_cast<int32_t>(i + 1);
  return true;
}

bool NetworkBEManager::GetMyRankDB(const std::string& title) {
  RankDB* t = FindRank(title);
  if (!t) return false;
  const backend::Result r = client_->GetMyRank(t->uuid);
  // An answer without rows must be caught before the first row is read. Neither case goes through
  // the error path.
  if (!r.IsSuccess() || !r.HasRows()) return false;
  t->SetMyRank(ElementOf(r.FlatRows()[0]));
  return true;
}

void NetworkBEManager::ResetRank() {
  for (auto& t : rankDB_) t.Clear();
}

// The title selects the rows: "Total_All" takes each one, "Total_Demon" only characters whose race
// is named Demon. With a Demon at 300 and a Runner at 200 these give 500 and 300. A title without
// the "Total_" prefix gives 0.
int32_t NetworkBEManager::SumCharacterScore(const std::string& title,
                                            const std::vector<NetworkBE::CharacterDB>& rows) const {
  const size_t cut = title.find('_');
  if (cut == std::string::npos || title.substr(0, cut) != "Total") return 0;
  const std::string part = title.substr(cut + 1);
  int64_t sum = 0;
  for (const auto& row : rows) {
    if (part != "All") {
      const CharacterData* chart = Meta() ? Meta()->Character->GetCharacter(row.CharacterId) : nullptr;
      // A character whose race cannot be looked up is left out of the race totals but still counts
      // in "All".
      if (!chart || EnumName(chart->races) != part) continue;
    }
    sum += row.Score;
  }
  // The sum is kept in 64 bits and limited at the end: two scores of 2000000000 give 2147483647
  // instead of wrapping to a negative number.
  return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// Brings the tables the played character can affect up to date, with blocking calls. True means
// the character rows were read, not that each table accepted its score.
bool NetworkBEManager::UpdateMyRank(int64_t characterId) {
  const auto rows = GetCharacterDB();
  if (!rows) {
    // Sums over rows that could not be read would overwrite the real scores with 0.
    Debugb::Info("[net] UpdateMyRank: character rows unreadable; scores left as they are");
    return false;
  }
  const CharacterData* chart = Meta() ? Meta()->Character->GetCharacter(characterId) : nullptr;
  // An unknown character has race None, so only Total_All is updated for it.
  const RacesType race = chart ? chart->races : RacesType::None;
  std::string classText(EnumName(DataFacade::Account().user().MyClass));
  // The lowercase text is part of the row's key in UpdateUserRankDB, so changing the case would
  // miss existing rows. The unsigned char parameter keeps tolower defined for bytes above 127.
  std::transform(classText.begin(), classText.end(), classText.begin(), [](unsigned char c) { return std::tolower(c); });
  // Walks a copy, so a change to rankDB_ during the blocking calls cannot invalidate the loop.
  for (const RankDB& t : std::vector<RankDB>(rankDB_)) {
    const RankType type = RankTypeFromName(t.title);
    if (type == RankType::None) continue;
    if (type == RankType::Total_Demon && race != RacesType::Demon) continue;
    if (type == RankType::Total_Runner && race != RacesType::Runner) continue;
    const int32_t score = SumCharacterScore(t.title, *rows);
    // Must come before the score update, which needs the row's inDate. If it fails, this table is
    // skipped and the others continue.
    const auto own = UpdateUserRankDB(classText, score, type);
    if (!own) continue;
    const backend::Result w =
        client_->UpdateUserScore(t.uuid, t.table, own->inDate, Json{{ColumnScore, score}, {ColumnClassType, own->ClassType}});
    if (!w.IsSuccess()) Debugb::Info("[net] rank score update refused: " + w.ToString());
  }
  return true;
}

// Finds the account's row for this class and rank type, creating it if needed. The score is used
// only for a new row; an existing one is returned with its stored score, and UpdateMyRank writes
// the new value.
std::optional<UserRankDB> NetworkBEManager::UpdateUserRankDB(const std::string& classText, int32_t score, RankType type) {
  const std::string typeName(RankTypeName(type));
  const Json where{{UserInDate, DataFacade::Account().loginData().InDate},
                   {ColumnClassType, classText},
                   {ColumnRankType, typeName}};
  // Read, insert when missing, read once more: never more than two reads.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const backend::Result r = client_->GetMyDataSync(TableNameUserRank, where, {}, 1);
    if (!r.IsSuccess()) {
      RaiseError("UpdateUserRankDB", r);
      return std::nullopt;
    }
    if (r.HasRows()) {
      const Json& row = r.FlatRows()[0];
      UserRankDB own;
      own.ClassType = CellText(row, ColumnClassType);
      own.RankType = CellText(row, ColumnRankType);
      own.Score = CellInt(row, ColumnScore);
      own.inDate = CellText(row, "inDate");
      return own;
    }
    // Stops before a second insert, which could leave two rows for the same key.
    if (attempt == 1) break;
    const backend::Result ins =
        client_->InsertSync(TableNameUserRank, Json{{ColumnClassType, classText}, {ColumnScore, score}, {ColumnRankType, typeName}});
    if (!ins.IsSuccess()) {
      RaiseError("UpdateUserRankDB", ins);
      return std::nullopt;
    }
  }
  Debugb::Info("[net] UpdateUserRankDB: the inserted row does not read back");
  return std::nullopt;
}
