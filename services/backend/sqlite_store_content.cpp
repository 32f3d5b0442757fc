// Charts, settings values, notices, chat, posts, ranking and analytics of the SQLite store.
#include "services/backend/sqlite_store.h"

namespace backend_server {
namespace {

// The false argument turns off exceptions, so text that does not parse yields a discarded value,
// replaced here by a null Json. A damaged row then reads as null instead of failing the whole
// query.
Json ParseStored(const std::string& text) {
  Json j = Json::parse(text, nullptr, false);
  return j.is_discarded() ? Json() : j;
}

}  // namespace

std::vector<ChartEntry> SqliteStore::Charts() {
  // Each SqliteStore method here holds the mutex for its whole body, so the rows of one result,
  // and the last-id and change-count reads further down, are not disturbed by another thread using
  // this store. None of them calls another while holding it.
  std::lock_guard lock(mutex_);
  // PublishChart updates a chart's row without touching seq, so a new version keeps the chart's
  // place in the list. The column order must match the fields of ChartEntry, which is filled by
  // position.
  auto st = db_.Prepare("SELECT name, file_id, version, size, updated_ms FROM charts ORDER BY seq");
  std::vector<ChartEntry> out;
  while (st.Step()) out.push_back({st.Text(0), st.Text(1), st.Int(2), st.Int(3), st.Int(4)});
  return out;
}

std::optional<Json> SqliteStore::ChartFile(const std::string& file_id) {
  std::lock_guard lock(mutex_);
  auto st = db_.Prepare("SELECT rows FROM chart_files WHERE file_id = ?");
  st.Bind(1, file_id);
  // nullopt means that no such file is stored. A stored file whose text does not parse still gives
  // a value, holding a null Json.
  if (!st.Step()) return std::nullopt;
  return ParseStored(st.Text(0));
}

// Keeps the file and selects it for the chart name in one transaction. For a new name, publishing
// f1 gives version 1 and f2 then gives 2; f2 again stays at 2, because the selected id is the
// same; f1 again gives 3, because only the currently selected id is compared, not earlier ones.
ChartEntry SqliteStore::PublishChart(const std::string& name, const std::string& file_id,
                                     const Json& rows, int64_t size, int64_t now_ms) {
  std::lock_guard lock(mutex_);
  Transaction tx(db_);
  {
    // OR IGNORE leaves a row that is already stored as it was, so publishing a known file id
    // again, for instance to go back to an older file, does not replace its rows.
    auto st = db_.Prepare(
        "INSERT OR IGNORE INTO chart_files(file_id, chart_name, rows, size, created_ms) "
        "VALUES(?,?,?,?,?)");
    st.Bind(1, file_id).Bind(2, name).Bind(3, rows.dump()).Bind(4, size).Bind(5, now_ms).Run();
  }
  {
    // In the update, a bare column such as version is the existing row's value and excluded holds
    // the new one. The WHERE turns publishing the selected file again into no change at all, so
    // updated_ms stays too.
    auto st = db_.Prepare(
        "INSERT INTO charts(name, file_id, version, size, updated_ms) VALUES(?,?,1,?,?) "
        "ON CONFLICT(name) DO UPDATE SET version = version + 1, file_id = excluded.file_id, "
        "size = excluded.size, updated_ms = excluded.updated_ms "
        "WHERE charts.file_id <> excluded.file_id");
    st.Bind(1, name).Bind(2, file_id).Bind(3, size).Bind(4, now_ms).Run();
  }
  ChartEntry entry;
  {
    // The entry is read back because the version is worked out in the table and the upsert may
    // have changed nothing; its size and updated_ms can then be older than the arguments.
    auto st = db_.Prepare("SELECT name, file_id, version, size, updated_ms FROM charts WHERE name = ?");
    st.Bind(1, name);
    if (st.Step()) entry = {st.Text(0), st.Text(1), st.Int(2), st.Int(3), st.Int(4)};
  }
  tx.Commit();
  return entry;
}

std::optional<std::string> SqliteStore::Value(const std::string& key) {
  std::lock_guard lock(mutex_);
  auto st = db_.Prepare("SELECT value FROM kv WHERE key = ?");
  st.Bind(1, key);
  // A key that was never set gives nullopt, which a caller can tell from a key set to an empty
  // string.
  if (!st.Step()) return std::nullopt;
  return st.Text(0);
}

void SqliteStore::SetValue(const std::string& key, const std::string& value) {
  std::lock_guard lock(mutex_);
  auto st = db_.Prepare(
      "INSERT INTO kv(key, value) VALUES(?,?) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
  st.Bind(1, key).Bind(2, value).Run();
}

void SqliteStore::AddNotice(const std::string& in_date, const Json& notice, int64_t now_ms) {
  std::lock_guard lock(mutex_);
  auto st = db_.Prepare("INSERT INTO notices(in_date, data, created_ms) VALUES(?,?,?)");
  st.Bind(1, in_date).Bind(2, notice.dump()).Bind(3, now_ms).Run();
}

std::vector<Json> SqliteStore::LatestNotices(int limit) {
  std::lock_guard lock(mutex_);
  // SQLite reads a negative LIMIT as no limit, so a limit of -1 returns all the notices.
  auto st = db_.Prepare("SELECT data FROM notices ORDER BY seq DESC LIMIT ?");
  st.Bind(1, int64_t{limit});
  std::vector<Json> out;
  while (st.Step()) out.push_back(ParseStored(st.Text(0)));
  return out;
}

void SqliteStore::AddChannel(const ChatChannel& c) {
  std::lock_guard lock(mutex_);
  // An in-date that is already there keeps its old row. The joined field is not written: Channels
  // counts it from chat_members on each read.
  auto st = db_.Prepare(
      "INSERT OR IGNORE INTO chat_channels(in_date, grp, alias, address, port, max_users) "
      "VALUES(?,?,?,?,?,?)");
  st.Bind(1, c.in_date).Bind(2, c.group).Bind(3, c.alias).Bind(4, c.address);
  st.Bind(5, int64_t{c.port}).Bind(6, int64_t{c.max_users}).Run();
}

std::vector<ChatChannel> SqliteStore::Channels(const std::string& group) {
  std::lock_guard lock(mutex_);
  // The count is a subquery rather than a join so that a channel without members is still listed,
  // with 0 joined.
  auto st = db_.Prepare(
      "SELECT c.in_date, c.grp, c.alias, c.address, c.port, c.max_users, "
      "(SELECT COUNT(*) FROM chat_members m WHERE m.channel = c.in_date) "
      "FROM chat_channels c WHERE c.grp = ? ORDER BY c.seq");
  st.Bind(1, group);
  std::vector<ChatChannel> out;
  while (st.Step()) {
    out.push_back({st.Text(0), st.Text(1), st.Text(2), st.Text(3), static_cast<int>(st.Int(4)),
                   static_cast<int>(st.Int(5)), static_cast<int>(st.Int(6))});
  }
  return out;
}

bool SqliteStore::JoinChannel(int64_t account, const std::string& channel_in_date) {
  std::lock_guard lock(mutex_);
  {
    // The check comes before the delete, so a join to an unknown channel returns false and leaves
    // the account in the channel it had.
    auto st = db_.Prepare("SELECT 1 FROM chat_channels WHERE in_date = ?");
    st.Bind(1, channel_in_date);
    if (!st.Step()) return false;
  }
  // One membership per account: a rejoin moves it, never counts twice.
  auto del = db_.Prepare("DELETE FROM chat_members WHERE account_id = ?");
  del.Bind(1, account).Run();
  auto st = db_.Prepare("INSERT INTO chat_members(channel, account_id) VALUES(?,?)");
  st.Bind(1, channel_in_date).Bind(2, account).Run();
  return true;
}

int64_t SqliteStore::AddBroadcast(const std::string& subject, const std::string& message,
                                  int64_t now_ms) {
  std::lock_guard lock(mutex_);
  auto st = db_.Prepare("INSERT INTO broadcasts(subject, message, created_ms) VALUES(?,?,?)");
  st.Bind(1, subject).Bind(2, message).Bind(3, now_ms).Run();
  // SQLite keeps the last insert id per connection, so it must be read under the same lock as the
  // insert; another insert in between would replace it.
  return db_.LastInsertId();
}

// Pages by id: the caller passes the last id it has seen, and the comparison is strict. With ids 1
// to 5, after_id 2 and limit 2 give 3 and 4; calling again with 4 gives 5.
std::vector<Broadcast> SqliteStore::BroadcastsAfter(int64_t after_id, int limit) {
  std::lock_guard lock(mutex_);
  auto st = db_.Prepare(
      "SELECT id, subject, message, created_ms FROM broadcasts WHERE id > ? ORDER BY id LIMIT ?");
  st.Bind(1, after_id).Bind(2, int64_t{limit});
  std::vector<Broadcast> out;
  while (st.Step()) out.push_back({st.Int(0), st.Text(1), st.Text(2), st.Int(3)});
  return out;
}

int64_t SqliteStore::LastBroadcastId() {
  std::lock_guard lock(mutex_);
  // MAX over an empty table is NULL, which COALESCE turns into 0.
  auto st = db_.Prepare("SELECT COALESCE(MAX(id), 0) FROM broadcasts");
  return st.Step() ? st.Int(0) : 0;
}

void SqliteStore::AddPost(const Post& p) {
  std::lock_guard lock(mutex_);
  auto st = db_.Prepare(
      "INSERT INTO posts(in_date, title, content, author, created_ms) VALUES(?,?,?,?,?)");
  st.Bind(1, p.in_date).Bind(2, p.title).Bind(3, p.content).Bind(4, p.author);
  st.Bind(5, p.created_ms).Run();
}

// Lists posts for which the account has no receipt yet, oldest first and at most 100. With 130
// waiting, the first call gives the oldest 100, and the other 30 show up as TakePost records
// receipts for those.
std::vector<Post> SqliteStore::PostsFor(int64_t account) {
  std::lock_guard lock(mutex_);
  auto st = db_.Prepare(
      "SELECT in_date, title, content, author, created_ms FROM posts p WHERE NOT EXISTS "
      "(SELECT 1 FROM post_receipts r WHERE r.post = p.in_date AND r.account_id = ?) "
      "ORDER BY seq LIMIT 100");
  st.Bind(1, account);
  std::vector<Post> out;
  while (st.Step()) out.push_back({st.Text(0), st.Text(1), st.Text(2), st.Text(3), st.Int(4)});
  return out;
}

std::optional<Post> SqliteStore::TakePost(int64_t account, const std::string& post_in_date) {
  std::lock_guard lock(mutex_);
  Post p;
  {
    auto st = db_.Prepare(
        "SELECT in_date, title, content, author, created_ms FROM posts WHERE in_date = ?");
    st.Bind(1, post_in_date);
    if (!st.Step()) return std::nullopt;
    p = {st.Text(0), st.Text(1), st.Text(2), st.Text(3), st.Int(4)};
  }
  // The receipt itself decides who gets the post: the first insert changes one row, a repeat is
  // ignored and changes none. Changes() must be read straight after this Run, as it reports on the
  // latest write. The post row stays for other accounts.
  auto st = db_.Prepare("INSERT OR IGNORE INTO post_receipts(post, account_id) VALUES(?,?)");
  st.Bind(1, post_in_date).Bind(2, account).Run();
  if (db_.Changes() == 0) return std::nullopt;  // already received
  return p;
}

void SqliteStore::AddRankTable(const RankTable& t) {
  std::lock_guard lock(mutex_);
  auto st = db_.Prepare("INSERT OR IGNORE INTO rank_tables(uuid, title, table_name) VALUES(?,?,?)");
  st.Bind(1, t.uuid).Bind(2, t.title).Bind(3, t.table).Run();
}

std::vector<RankTable> SqliteStore::RankTables() {
  std::lock_guard lock(mutex_);
  auto st = db_.Prepare("SELECT uuid, title, table_name FROM rank_tables ORDER BY seq");
  std::vector<RankTable> out;
  while (st.Step()) out.push_back({st.Text(0), st.Text(1), st.Text(2)});
  return out;
}

void SqliteStore::SetScore(const std::string& uuid, int64_t owner, const std::string& row_in_date,
                           const std::string& class_type, int64_t score, int64_t now_ms) {
  std::lock_guard lock(mutex_);
  // One row per table and owner, overwritten even by a lower score. updated_ms moves as well, so
  // sending the same score again puts the owner behind others who reached it earlier.
  auto st = db_.Prepare(
      "INSERT INTO rank_scores(uuid, owner_id, row_in_date, class_type, score, updated_ms) "
      "VALUES(?,?,?,?,?,?) ON CONFLICT(uuid, owner_id) DO UPDATE SET "
      "row_in_date = excluded.row_in_date, class_type = excluded.class_type, "
      "score = excluded.score, updated_ms = excluded.updated_ms");
  st.Bind(1, uuid).Bind(2, owner).Bind(3, row_in_date).Bind(4, class_type).Bind(5, score);
  st.Bind(6, now_ms).Run();
}

std::vector<RankEntry> SqliteStore::Ranking(const std::string& uuid, int limit, int offset) {
  std::lock_guard lock(mutex_);
  // The owner id as last sort key leaves no ties, so the order is fixed and pages read by offset
  // do not overlap while the scores stand still. Deleted accounts are skipped and take up no
  // place.
  auto st = db_.Prepare(
      "SELECT s.owner_id, a.nickname, s.row_in_date, s.class_type, s.score FROM rank_scores s "
      "JOIN accounts a ON a.id = s.owner_id WHERE s.uuid = ? AND a.deleted = 0 "
      "ORDER BY s.score DESC, s.updated_ms, s.owner_id LIMIT ? OFFSET ?");
  st.Bind(1, uuid).Bind(2, int64_t{limit}).Bind(3, int64_t{offset});
  std::vector<RankEntry> out;
  // Raised before use: offset 20 gives the first row rank 21.
  int64_t rank = offset;
  while (st.Step()) {
    out.push_back({st.Int(0), st.OptionalText(1), st.Text(2), st.Text(3), st.Int(4), ++rank});
  }
  return out;
}

// Finds the rank without reading the whole table, by counting the rows ahead of this one. The
// nested comparison spells out the sort order of Ranking, so the two must change together. If
// owners 1 and 2 both have 90 points at the same updated_ms and nobody has more, owner 2 has one
// row ahead, through the smaller owner id, and gets rank 2.
std::optional<RankEntry> SqliteStore::RankOf(const std::string& uuid, int64_t owner) {
  std::lock_guard lock(mutex_);
  auto st = db_.Prepare(
      "SELECT s.owner_id, a.nickname, s.row_in_date, s.class_type, s.score, "
      "(SELECT COUNT(*) FROM rank_scores o JOIN accounts oa ON oa.id = o.owner_id "
      " WHERE o.uuid = s.uuid AND oa.deleted = 0 AND (o.score > s.score OR "
      " (o.score = s.score AND (o.updated_ms < s.updated_ms OR "
      "  (o.updated_ms = s.updated_ms AND o.owner_id < s.owner_id))))) "
      "FROM rank_scores s JOIN accounts a ON a.id = s.owner_id WHERE s.uuid = ? AND s.owner_id = ?");
  st.Bind(1, uuid).Bind(2, owner);
  if (!st.Step()) return std::nullopt;
  return RankEntry{st.Int(0), st.OptionalText(1), st.Text(2), st.Text(3), st.Int(4), st.Int(5) + 1};
}

void SqliteStore::AddEvent(std::optional<int64_t> account, const std::string& name,
                           const Json& params, int64_t now_ms) {
  std::lock_guard lock(mutex_);
  auto st = db_.Prepare(
      "INSERT INTO analytics_events(account_id, name, params, created_ms) VALUES(?,?,?,?)");
  // An event without an account is stored with SQL NULL, so it cannot be mistaken for one of a
  // real account id.
  if (account) st.Bind(1, *account);
  else st.BindNull(1);
  st.Bind(2, name).Bind(3, params.dump()).Bind(4, now_ms).Run();
}

int64_t SqliteStore::EventCount(const std::string& name) {
  std::lock_guard lock(mutex_);
  auto st = db_.Prepare("SELECT COUNT(*) FROM analytics_events WHERE name = ?");
  st.Bind(1, name);
  // COUNT gives a row even when nothing matches, so an unknown name counts as 0.
  return st.Step() ? st.Int(0) : 0;
}

std::vector<Json> SqliteStore::EventParams(const std::string& name) {
  std::lock_guard lock(mutex_);
  auto st = db_.Prepare("SELECT params FROM analytics_events WHERE name = ? ORDER BY id");
  st.Bind(1, name);
  std::vector<Json> out;
  while (st.Step()) out.push_back(Json::parse(st.Text(0), nullptr, false));
  return out;
}

}  // namespace backend_server
