// The per-user tables. Every row belongs to the authenticated account: the owner is taken from
// the session, never from the request, and "owner_inDate" in a condition can only narrow the
// caller's own rows.
#include <algorithm>

#include "platform/backend/time_format.h"
#include "platform/backend/typed_value.h"
#include "services/backend/account_budget.h"
#include "services/backend/request_fields.h"
#include "services/backend/row_text.h"
#include "services/backend/service.h"

namespace backend_server {
namespace {

// Selects, inserts and updates rows kept as JSON text, and avoids parsing that text where it can.
// A condition is tested in two stages: KeysMatch looks at the row's own keys, then MembersMatch
// looks at the named columns of the split text, with ColumnsMatch on fully parsed data as the
// fallback when SplitRow fails. Inserts and updates pass the account's quota to the store, which
// makes the final decision. An update also passes the text it read, and starts over when the row
// has changed since.
constexpr int kMaxRows = 100;
constexpr size_t kMaxTransaction = 10;

// Only tables listed in the settings get past this. The result is written to out, and the returned
// reference is to that same string.
const std::string& TableName(const Json& body, const Settings& settings, std::string& out) {
  out = TextField(body, "table", 64, TextRule::NoControl);
  if (std::find(settings.tables.begin(), settings.tables.end(), out) == settings.tables.end())
    throw BadRequest("unknown table");
  return out;
}

// Replies whose rows hold more stored text than this are written as they are made.
constexpr int64_t kStreamAbove = 256 * 1024;

// Does not throw: text that is broken or not an object, such as [1,2], reads as a row without
// columns.
Json Parsed(std::string_view text) {
  Json j = Json::parse(text, nullptr, false);
  return j.is_object() ? j : Json::object();
}

// The conditions on the row's own keys, checked before its columns are parsed at all.
bool KeysMatch(std::string_view in_date, const std::string& owner_in_date, const Json& where) {
  // Conditions on other names are passed over here and left to the column checks. A key condition
  // that is not text matches no row instead of being an error, and an empty condition matches
  // every row.
  for (const auto& [k, v] : where.items()) {
    if (k == "inDate" && (!v.is_string() || v.get<std::string>() != in_date)) return false;
    if (k == "owner_inDate" && (!v.is_string() || v.get<std::string>() != owner_in_date))
      return false;
  }
  return true;
}

bool ColumnsMatch(const Json& data, const Json& where) {
  for (const auto& [k, v] : where.items()) {
    if (k == "inDate" || k == "owner_inDate") continue;
    auto it = data.find(k);
    // All conditions must hold, by equality. A missing column is not the same as null: {"a":null}
    // does not match a row without a.
    if (it == data.end() || *it != v) return false;
  }
  return true;
}

// When this is true, TableSelect need not look into the row text at all.
bool OnlyKeys(const Json& where) {
  for (const auto& [k, v] : where.items())
    if (k != "inDate" && k != "owner_inDate") return false;
  return true;
}

// Has to give the same answer as ColumnsMatch, since the form of the stored text decides which of
// the two runs.
bool MembersMatch(const std::vector<RowMember>& members, const Json& where) {
  for (const auto& [k, v] : where.items()) {
    if (k == "inDate" || k == "owner_inDate") continue;
    const std::string& name = k;  // clang 14 cannot capture a structured binding
    auto it = std::find_if(members.begin(), members.end(),
                           [&](const RowMember& m) { return m.name == name; });
    if (it == members.end() || Json::parse(it->value, nullptr, false) != v) return false;
  }
  return true;
}

RowQuota QuotaOf(const Settings& s) { return {s.max_rows_per_account, s.max_bytes_per_account}; }

Reply OverQuota() {
  return Service::Error(413, "QuotaExceededException", "the account keeps too much data");
}

Json TypedRow(const StoredRow& row, const Json& data, const std::string& owner_in_date,
              const std::vector<std::string>& columns) {
  Json out = Json::object();
  if (columns.empty()) {
    for (const auto& [k, v] : data.items()) out[k] = backend::ToTyped(v);
  } else {
    for (const auto& c : columns) {
      auto it = data.find(c);
      // A requested column the row does not have is left out without an error.
      if (it != data.end()) out[c] = backend::ToTyped(*it);
    }
  }
  // Set last, so that a stored column of the same name can't replace the row's real key, and
  // present even when the column list does not name them.
  out["inDate"] = Json{{"S", row.in_date}};
  out["owner_inDate"] = Json{{"S", owner_in_date}};
  out["updatedAt"] =
      Json{{"S", backend::FormatUtc(backend::SystemTime{std::chrono::milliseconds(row.updated_ms)})}};
  return out;
}

// An absent, null or empty list all come back empty, which TypedRow takes as every column.
std::vector<std::string> Columns(const Json& body) {
  std::vector<std::string> out;
  auto it = body.find("columns");
  if (it == body.end() || it->is_null()) return out;
  if (!it->is_array() || it->size() > 100) throw BadRequest("columns must be a list of names");
  for (const auto& c : *it) {
    if (!c.is_string() || !IsColumnName(c.get<std::string>())) throw BadRequest("bad column name");
    out.push_back(c.get<std::string>());
  }
  return out;
}

}  // namespace

Reply Service::TableSelect(Call& c) {
  std::string table;
  TableName(c.body, settings_, table);
  const Json& where = CheckedWhere(c.body);
  const auto columns = Columns(c.body);
  const int64_t limit = IntField(c.body, "limit", 1, kMaxRows, 10);
  const Account& me = *c.account;
  // The rows kept count against what the account's requests may hold at once.
  auto hold = std::make_shared<AccountBudget::Hold>(budget_, me.id);
  // Shared because the stream function below runs after this method has returned and still needs
  // the rows; the hold is shared for the same reason.
  auto picked = std::make_shared<std::vector<StoredRow>>();
  const bool only_keys = OnlyKeys(where);
  std::vector<RowMember> members;
  bool over_budget = false;
  store_.VisitRows(table, me.id, [&](const RowView& row) {
    // The visitor returns false to stop and true to go on. The limit is tested on entry, so with a
    // limit of 10 the eleventh row ends the visit unpicked.
    if (static_cast<int64_t>(picked->size()) >= limit) return false;
    if (!KeysMatch(row.in_date, me.in_date, where)) return true;
    if (!only_keys) {
      // Only the columns the conditions name are parsed here.
      const bool matches = SplitRow(row.text, &members) ? MembersMatch(members, where)
                                                        : ColumnsMatch(Parsed(row.text), where);
      if (!matches) return true;
    }
    // The bytes are claimed before the row is copied, so memory does not grow past the budget
    // first.
    if (!hold->Take(static_cast<int64_t>(row.text.size()))) {
      over_budget = true;
      return false;
    }
    picked->push_back(StoredRow{std::string(row.in_date), table, me.id, std::string(row.text),
                                row.updated_ms});
    return true;
  });
  // The rows already picked are dropped: a shortened list would look like a complete answer.
  if (over_budget) {
    Reply busy = Error(503, "ServiceUnavailable",
                       "this account's other requests hold too much data: try again shortly");
    busy.retry_after_seconds = 1;
    return busy;
  }
  // 100 rows of 2,000 bytes hold 200,000 and are built in one piece; at 3,000 bytes each they hold
  // 300,000, above the 262,144 limit, and are streamed.
  if (hold->Held() <= kStreamAbove) {
    Json rows = Json::array();
    for (const auto& row : *picked) rows.push_back(TypedRow(row, Parsed(row.text), me.in_date, columns));
    return Reply{200, Json{{"rows", std::move(rows)}}};
  }
  // A large reply is written row by row: one row's parsed form is held at a time, and the
  // account's bytes stay held until the reply is written.
  Reply r;
  // Everything is captured by value or shared ownership, because the call and its account may be
  // gone when this runs.
  r.stream = [picked, hold, columns, owner = me.in_date](const Reply::Write& write) {
    if (!write("{\"rows\":[")) return false;
    for (size_t i = 0; i < picked->size(); ++i) {
      const StoredRow& row = (*picked)[i];
      // By default dump throws on invalid UTF-8. Part of the reply may already be sent by then, so
      // bad bytes are replaced instead.
      const std::string text = TypedRow(row, Parsed(row.text), owner, columns)
                                   .dump(-1, ' ', false, Json::error_handler_t::replace);
      if ((i > 0 && !write(",")) || !write(text)) return false;
    }
    return write("]}");
  };
  return r;
}

Reply Service::TableInsert(Call& c) {
  std::string table;
  TableName(c.body, settings_, table);
  // The row is cut out of the request text using what was noted in c.row, so body_text must still
  // be alive here.
  std::string text = SentRowText(c.row, c.body_text);
  const int64_t now = NowMs();
  StoredRow row{NewInDate(now), table, c.account->id, std::move(text), now};
  // The braces copy the row, which leaves row.in_date usable for the reply.
  switch (store_.InsertRows({row}, QuotaOf(settings_))) {
    case RowWrite::Ok:
      return Reply{201, Json{{"inDate", row.in_date}}};
    case RowWrite::OverQuota:
      return OverQuota();
    case RowWrite::Missing:
    case RowWrite::Changed:
      break;
  }
  return Error(500, "ServerErrorException", "row not written");
}

Reply Service::TableUpdate(Call& c) {
  std::string table;
  TableName(c.body, settings_, table);
  const Json& where = CheckedWhere(c.body);
  // With no condition, every row would match and the first one visited would be changed.
  if (where.empty()) throw BadRequest("update needs a condition");
  const auto changes = SentRowChanges(c.row, c.body_text);
  const Account& me = *c.account;
  std::vector<RowMember> members;
  // Read, merge and write again while another write of the row comes between.
  for (int attempt = 0; attempt < kUpdateAttempts; ++attempt) {
    // Fresh on each attempt, so the conditions are tested again on current content; a row that no
    // longer matches is not updated.
    std::optional<StoredRow> found;
    std::string text;
    store_.VisitRows(table, me.id, [&](const RowView& row) {
      if (!KeysMatch(row.in_date, me.in_date, where)) return true;
      if (SplitRow(row.text, &members)) {
        // Only the columns the conditions name are parsed; the others travel as text.
        if (!MembersMatch(members, where)) return true;
        text = MergeRow(members, changes);
      } else {
        Json data = Parsed(row.text);
        if (!ColumnsMatch(data, where)) return true;
        // Each change is JSON text and has to be parsed: assigned directly, the number 5 would be
        // stored as the string "5".
        for (const auto& [k, v] : changes) data[k] = Json::parse(v);
        text = data.dump();
      }
      // Copies, because the row is used after the visit; the old text is what UpdateRow compares
      // against.
      found = StoredRow{std::string(row.in_date), table, me.id, std::string(row.text),
                        row.updated_ms};
      // Stops at the first match, so one update changes at most one row.
      return false;
    });
    if (!found) return Error(404, "NotFoundException", "no such row");
    // The merged row is measured, since a small change can push a nearly full row over the limit.
    if (text.size() > kMaxRowBytes) throw BadRequest("row too large");
    switch (store_.UpdateRow(found->in_date, me.id, found->text, text, NowMs(), QuotaOf(settings_))) {
      case RowWrite::Ok:
        return Reply{200, Json{{"inDate", found->in_date}}};
      case RowWrite::OverQuota:
        return OverQuota();
      // A row that vanished is looked for again as well, and the next visit answers 404 if nothing
      // matches.
      case RowWrite::Missing:
      case RowWrite::Changed:
        break;
    }
  }
  return RowBusy();
}

Reply Service::TableTransaction(Call& c) {
  auto it = c.body.find("inserts");
  if (it == c.body.end() || !it->is_array() || it->empty() || it->size() > kMaxTransaction)
    throw BadRequest("inserts must be a list of 1 to 10 rows");
  // Every row is checked before anything is written, and the rows are written together.
  std::vector<StoredRow> rows;
  // One time for the whole batch; the random suffix from NewInDate is what tells the keys apart.
  const int64_t now = NowMs();
  for (const auto& item : *it) {
    if (!item.is_object()) throw BadRequest("each insert must be an object");
    std::string table;
    TableName(item, settings_, table);
    // Here the row is already parsed as part of the body, unlike in TableInsert, and is turned
    // back into text for storing.
    std::string text = CheckedRowText(ObjectField(item, "row", true));
    rows.push_back({NewInDate(now), table, c.account->id, std::move(text), now});
  }
  switch (store_.InsertRows(rows, QuotaOf(settings_))) {
    case RowWrite::Ok:
      break;
    case RowWrite::OverQuota:
      return OverQuota();
    case RowWrite::Missing:
    case RowWrite::Changed:
      return Error(500, "ServerErrorException", "rows not written");
  }
  // Keys are returned in the order of the inserts, so the second key belongs to the second row
  // sent.
  Json in_dates = Json::array();
  for (const auto& r : rows) in_dates.push_back(r.in_date);
  return Reply{201, Json{{"inDates", in_dates}}};
}

}  // namespace backend_server
