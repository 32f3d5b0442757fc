// Charts, server time/status/version, ranking, notices, chat, posts and analytics.
#include "platform/backend/time_format.h"
#include "platform/backend/typed_value.h"
#include "services/backend/request_fields.h"
#include "services/backend/service.h"

namespace backend_server {
namespace {

// Answers the routes for shared content and for what an account does with it, each by checking the
// fields, making a few store calls and shaping the result as JSON. Cells of listed rows carry
// their type, as {"S": text} or {"N": digits}, while single values such as a version or a cursor
// are sent plain. RankMine, RankScore, ChatJoin, PostList and PostReceive read c.account untested
// and need a session; AnalyticsEvent works with or without one. RankScore is the involved one: it
// updates a table row first and records the score after that.
Json S(const std::string& text) { return Json{{"S", text}}; }
// The number travels as decimal text, 42 as {"N":"42"}, so a reader that keeps numbers as doubles
// loses no digits of a large one.
Json N(int64_t n) { return Json{{"N", std::to_string(n)}}; }
std::string Stamp(int64_t ms) {
  return backend::FormatUtc(backend::SystemTime{std::chrono::milliseconds(ms)});
}

Json RankRow(const RankEntry& e) {
  Json row = Json::object();
  // A player without a nickname gets an empty text cell, so the column is present in every row.
  row["nickname"] = S(e.nickname.value_or(""));
  row["ClassType"] = S(e.class_type);
  row["score"] = N(e.score);
  row["rank"] = N(e.rank);
  row["inDate"] = S(e.row_in_date);
  return row;
}

}  // namespace

// Lists descriptions without contents; a client passes selectedChartFileId as the fileId of
// ChartFile to get the rows.
Reply Service::ChartList(Call& c) {
  (void)c;
  Json rows = Json::array();
  for (const auto& e : store_.Charts()) {
    Json row = Json::object();
    row["chartName"] = S(e.name);
    row["selectedChartFileId"] = S(e.file_id);
    row["version"] = N(e.version);
    row["size"] = N(e.size);
    row["updatedAt"] = S(Stamp(e.updated_ms));
    rows.push_back(std::move(row));
  }
  return Reply{200, Json{{"rows", rows}}};
}

Reply Service::ChartFile(Call& c) {
  const std::string id = TextField(c.body, "fileId", 32, TextRule::NoControl);
  auto rows = store_.ChartFile(id);
  if (!rows || !rows->is_array()) return Error(404, "NotFoundException", "no such chart file");
  Json typed = Json::array();
  // ToTyped puts an object's columns under "M"; taking that member out leaves each row as a map
  // from column to typed cell, the shape the other row lists have.
  for (const auto& row : *rows) typed.push_back(backend::ToTyped(row)["M"]);
  return Reply{200, Json{{"rows", typed}}};
}

Reply Service::ServerTime(Call& c) {
  (void)c;
  return Reply{200, Json{{"utcTime", Stamp(NowMs())}}};
}

Reply Service::ServerStatus(Call& c) {
  (void)c;
  // A store without this value still gets an answer, through the default.
  return Reply{200, Json{{"serverStatus", store_.Value("server_status").value_or("0")}}};
}

Reply Service::ServerVersion(Call& c) {
  (void)c;
  return Reply{200, Json{{"version", store_.Value("version").value_or("1.0.0")},
                         {"type", store_.Value("version_type").value_or("1")}}};
}

Reply Service::RankTables(Call& c) {
  (void)c;
  Json rows = Json::array();
  for (const auto& t : store_.RankTables())
    rows.push_back(Json{{"title", S(t.title)}, {"uuid", S(t.uuid)}, {"table", S(t.table)}});
  return Reply{200, Json{{"rows", rows}}};
}

namespace {

// Lets the callers tell an unknown uuid, which answers 404, from a known table without scores,
// which answers an empty list.
std::optional<RankTable> FindRankTable(Store& store, const std::string& uuid) {
  for (auto& t : store.RankTables()) {
    if (t.uuid == uuid) return t;
  }
  return std::nullopt;
}

}  // namespace

Reply Service::RankList(Call& c) {
  const std::string uuid = TextField(c.body, "uuid", 64, TextRule::NoControl);
  // These ranges are what makes the casts to int below exact.
  const int64_t limit = IntField(c.body, "limit", 1, 100, 10);
  const int64_t offset = IntField(c.body, "offset", 0, 100000, 0);
  if (!FindRankTable(store_, uuid)) return Error(404, "NotFoundException", "no such rank table");
  Json rows = Json::array();
  for (const auto& e : store_.Ranking(uuid, static_cast<int>(limit), static_cast<int>(offset)))
    rows.push_back(RankRow(e));
  return Reply{200, Json{{"rows", rows}}};
}

Reply Service::RankMine(Call& c) {
  const std::string uuid = TextField(c.body, "uuid", 64, TextRule::NoControl);
  if (!FindRankTable(store_, uuid)) return Error(404, "NotFoundException", "no such rank table");
  Json rows = Json::array();
  // No score yet is a normal state: the reply is 200 with no rows.
  if (auto e = store_.RankOf(uuid, c.account->id)) rows.push_back(RankRow(*e));
  return Reply{200, Json{{"rows", rows}}};
}

Reply Service::RankScore(Call& c) {
  const std::string uuid = TextField(c.body, "uuid", 64, TextRule::NoControl);
  const std::string table = TextField(c.body, "table", 64, TextRule::NoControl);
  const std::string in_date = TextField(c.body, "inDate", 64, TextRule::NoControl);
  const Json changes = CheckedRow(ObjectField(c.body, "row", true));
  // The default lies outside the allowed range and so marks a missing Score: a Score of -5 arrives
  // as -5, an absent one as INT64_MIN and is refused below.
  const int64_t score = IntField(changes, "Score", INT32_MIN, INT32_MAX, INT64_MIN);
  if (score == INT64_MIN) throw BadRequest("row needs a whole number Score");
  auto rank = FindRankTable(store_, uuid);
  if (!rank) return Error(404, "NotFoundException", "no such rank table");
  // Without this test a row of some other table could put a score into this ranking.
  if (rank->table != table) throw BadRequest("rank table ranks another table");
  // Only the caller's own row of that table can carry its score. Read, merge and write again
  // while another write of the row comes between.
  const int64_t now = NowMs();
  Json data;
  // Empty means not written yet. The loop condition tests it because a break inside the switch
  // leaves the switch, not the loop.
  std::string in_date_written;
  for (int attempt = 0; attempt < kUpdateAttempts && in_date_written.empty(); ++attempt) {
    auto row = store_.RowByInDate(in_date);
    // A row of another account gets the same 404 as a missing one, so its existence is not given
    // away. The test is repeated on each pass, since the row is read afresh.
    if (!row || row->owner != c.account->id || row->table != table)
      return Error(404, "NotFoundException", "no such row");
    data = Json::parse(row->text, nullptr, false);
    if (!data.is_object()) data = Json::object();
    // The merge is one level deep: {"Score":1,"Gold":5} with {"Score":9} gives
    // {"Score":9,"Gold":5}, but a nested object is replaced whole.
    for (const auto& [k, v] : changes.items()) data[k] = v;
    const std::string text = data.dump();
    if (text.size() > kMaxRowBytes) throw BadRequest("row too large");
    // The text just read goes along as the expected old content, which is how a write that came
    // between is noticed as Changed instead of being overwritten.
    switch (store_.UpdateRow(row->in_date, c.account->id, row->text, text, now,
                             {settings_.max_rows_per_account, settings_.max_bytes_per_account})) {
      case RowWrite::Ok:
        in_date_written = row->in_date;
        break;
      case RowWrite::OverQuota:
        return Error(413, "QuotaExceededException", "the account keeps too much data");
      // Both lead to another read. If the row is really gone, that read ends in the 404 above; if
      // the attempts run out, the reply is RowBusy.
      case RowWrite::Missing:
      case RowWrite::Changed:
        break;
    }
  }
  if (in_date_written.empty()) return RowBusy();
  // Taken from the merged row, so a ClassType stored earlier counts even when this request did not
  // send one.
  const auto cls = data.find("ClassType");
  // Reached only after the row was written, so a refused update leaves the ranking alone. It uses
  // the same time as the row.
  store_.SetScore(uuid, c.account->id, in_date_written,
                  cls != data.end() && cls->is_string() ? cls->get<std::string>() : "", score, now);
  return Reply{200, Json{{"inDate", in_date_written}}};
}

Reply Service::NoticeList(Call& c) {
  const int64_t limit = IntField(c.body, "limit", 1, 10, 10);
  Json rows = Json::array();
  for (const auto& n : store_.LatestNotices(static_cast<int>(limit))) {
    // Anything but an object has no columns to take from "M" and is left out.
    if (n.is_object()) rows.push_back(backend::ToTyped(n)["M"]);
  }
  return Reply{200, Json{{"rows", rows}}};
}

Reply Service::ChatChannels(Call& c) {
  const std::string group = TextField(c.body, "group", 64, TextRule::NoControl);
  Json rows = Json::array();
  for (const auto& ch : store_.Channels(group)) {
    Json row = Json::object();
    row["serverAddress"] = S(ch.address);
    // The port and the user counts are sent as text cells, {"S":"8080"} and not {"N":"8080"};
    // changing the type would change what clients have to read.
    row["serverPort"] = S(std::to_string(ch.port));
    row["alias"] = S(ch.alias);
    row["inDate"] = S(ch.in_date);
    row["joinedUserCount"] = S(std::to_string(ch.joined));
    row["maxUserCount"] = S(std::to_string(ch.max_users));
    rows.push_back(std::move(row));
  }
  return Reply{200, Json{{"rows", rows}}};
}

// The group, address and port are read but not used further; the account and inDate alone go to
// JoinChannel.
Reply Service::ChatJoin(Call& c) {
  TextField(c.body, "group", 64, TextRule::NoControl);
  const std::string channel = OptionalText(c.body, "inDate", 64, TextRule::NoControl);
  OptionalText(c.body, "address", 256, TextRule::NoControl);
  IntField(c.body, "port", 0, 65535, 0);
  if (!store_.JoinChannel(c.account->id, channel))
    return Error(404, "NotFoundException", "no such channel");
  // The newest broadcast id at joining: passed as "after" to ChatPoll, it skips what was sent
  // before.
  return Reply{200, Json{{"cursor", store_.LastBroadcastId()}}};
}

Reply Service::ChatPoll(Call& c) {
  const int64_t after = IntField(c.body, "after", 0, INT64_MAX, 0);
  Json rows = Json::array();
  // Starting from the caller's own position means an empty poll hands the same cursor back. With
  // after 40 and broadcasts 41 and 43, the reply's cursor is 43. This needs the store to return
  // them in ascending id order, since the last one wins.
  int64_t cursor = after;
  for (const auto& b : store_.BroadcastsAfter(after, 100)) {
    rows.push_back(Json{{"id", N(b.id)}, {"subject", S(b.subject)}, {"message", S(b.message)},
                        {"sentDate", S(Stamp(b.created_ms))}});
    cursor = b.id;
  }
  return Reply{200, Json{{"rows", rows}, {"cursor", cursor}}};
}

// Listing does not take a post; that is left to PostReceive.
Reply Service::PostList(Call& c) {
  Json admin = Json::array();
  for (const auto& p : store_.PostsFor(c.account->id)) {
    admin.push_back(Json{{"inDate", S(p.in_date)},
                         {"title", S(p.title)},
                         {"content", S(p.content)},
                         {"author", S(p.author)},
                         {"sentDate", S(Stamp(p.created_ms))}});
  }
  return Reply{200, Json{{"fromAdmin", admin}}};
}

Reply Service::PostReceive(Call& c) {
  const std::string in_date = TextField(c.body, "inDate", 64, TextRule::NoControl);
  // There is no look-up before this call, so its empty result stands for an unknown post and for
  // one already received alike.
  auto p = store_.TakePost(c.account->id, in_date);
  if (!p) return Error(404, "NotFoundException", "no such post, or already received");
  return Reply{200, Json{{"post", Json{{"inDate", p->in_date},
                                       {"title", p->title},
                                       {"content", p->content},
                                       {"author", p->author},
                                       {"sentDate", Stamp(p->created_ms)}}}}};
}

Reply Service::AnalyticsStatus(Call& c) {
  (void)c;
  return Reply{200, Json{{"available", true}}};
}

// All parameters are checked before AddEvent, so a refused event stores nothing.
Reply Service::AnalyticsEvent(Call& c) {
  const std::string name = TextField(c.body, "name", 64, TextRule::NoControl);
  const Json& params = ObjectField(c.body, "params", false);
  if (params.size() > 25) throw BadRequest("too many event parameters");
  for (const auto& [k, v] : params.items()) {
    if (!IsColumnName(k)) throw BadRequest("bad parameter name");
    // Booleans, null, lists and objects are refused. The 256 is a count of bytes, so non-ASCII
    // text reaches it with fewer characters.
    if (!(v.is_number() || (v.is_string() && v.get<std::string>().size() <= 256)))
      throw BadRequest("event parameters are numbers or short text");
  }
  // Stays empty for a caller without a session, and the event is then stored without an account.
  std::optional<int64_t> who;
  if (c.account) who = c.account->id;
  store_.AddEvent(who, name, params, NowMs());
  return Reply{200, Json::object()};
}

}  // namespace backend_server
