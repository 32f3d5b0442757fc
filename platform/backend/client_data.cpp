// Table, chart, ranking, notice, chat, post and analytics calls of the client.
#include <fstream>
#include <sstream>

#include "platform/backend/chart_file.h"
#include "platform/backend/client.h"
#include "platform/backend/device_state.h"
#include "platform/backend/protocol.h"
#include "platform/backend/transport.h"
#include "platform/backend/worker.h"
#include "platform/log/log.h"

namespace backend {
namespace {

// Keeps the given order. No columns gives an empty array, which is how GetMyDataSync asks for
// every column.
Json ColumnList(const std::vector<std::string>& columns) {
  Json list = Json::array();
  for (const auto& c : columns) list.push_back(c);
  return list;
}

}  // namespace

// --- Tables -----------------------------------------------------------------------------

void Client::GetMyData(const std::string& table, const Json& where, int limit, Callback done) {
  // Sends no "columns" member, unlike the blocking variant, which adds one even when its list is
  // empty.
  Async(path::kTableSelect, Json{{"table", table}, {"where", where}, {"limit", limit}},
        std::move(done));
}

// Waits on the caller's thread, so the rows are in the returned Result and no Poll() is needed.
Result Client::GetMyDataSync(const std::string& table, const Json& where,
                             const std::vector<std::string>& columns, int limit) {
  return Sync(path::kTableSelect, Json{{"table", table},
                                       {"where", where},
                                       {"columns", ColumnList(columns)},
                                       {"limit", limit}});
}

void Client::Insert(const std::string& table, const Json& row, Callback done) {
  // The same bytes as the object's dump, without a copy of the row.
  std::string text;
  try {
    // Dumping the table name through Json adds the quotes and escapes. Table "t" with row {"a":1}
    // gives {"table":"t","row":{"a":1}}. The dump happens before anything is queued, so the caller
    // may change or destroy the row as soon as this returns.
    text = "{\"table\":" + Json(table).dump() + ",\"row\":" + row.dump() + "}";
  } catch (const Json::exception& e) {  // text that is not UTF-8
    // Nothing is sent, and the callback still runs from a later Poll() like other failures.
    return FailLater(std::move(done), "ClientError", e.what());
  }
  AsyncText(path::kTableInsert, std::move(text), std::move(done));
}

Result Client::InsertSync(const std::string& table, const Json& row) {
  return Sync(path::kTableInsert, Json{{"table", table}, {"row", row}});
}

// Builds its text the way Insert does, with the members in the order table, where, row. Each part
// is dumped separately, so a new member needs its own comma and quoted name here.
void Client::Update(const std::string& table, const Json& where, const Json& row, Callback done) {
  std::string text;
  try {
    text = "{\"table\":" + Json(table).dump() + ",\"where\":" + where.dump() + ",\"row\":" +
           row.dump() + "}";
  } catch (const Json::exception& e) {  // text that is not UTF-8
    return FailLater(std::move(done), "ClientError", e.what());
  }
  AsyncText(path::kTableUpdate, std::move(text), std::move(done));
}

void Client::TransactionInsert(const std::vector<TableInsert>& inserts, Callback done) {
  Json list = Json::array();
  // Each insert becomes its own object in the caller's order, and the whole list travels in one
  // request. Its length is passed on as it is, including zero.
  for (const auto& i : inserts) list.push_back(Json{{"table", i.table}, {"row", i.row}});
  Async(path::kTableTransaction, Json{{"inserts", list}}, std::move(done));
}

// --- Charts -------------------------------------------------------------------------------

bool Client::IsValidChartName(const std::string& name) {
  // The name becomes part of a file path, so its length is bounded and the loop below admits only
  // characters that cannot form a separator, a dot or a drive prefix. "rank_2" passes; "rank-2"
  // and "../x" do not.
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    // Explicit ranges keep the rule independent of the locale; bytes of non-ASCII letters fail.
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_';
    if (!ok) return false;
  }
  return true;
}

void Client::GetChartList(Callback done) { Async(path::kChartList, Json::object(), std::move(done)); }

void Client::GetChartContents(const std::string& file_id, Callback done) {
  // Hands the reply to the callback without keeping it; DownloadChart requests the same path and
  // also writes the file.
  Async(path::kChartFile, Json{{"fileId", file_id}}, std::move(done));
}

void Client::DownloadChart(const std::string& file_id, const std::string& chart_name,
                           Callback done) {
  // Tested before the name is used to build the path below.
  if (!IsValidChartName(chart_name))
    return FailLater(std::move(done), "BadParameter", "chart name not allowed: " + chart_name);
  if (settings_.data_dir.empty())
    return FailLater(std::move(done), "NoDataFolder", "no folder to keep charts in");
  if (!initialized_) return FailLater(std::move(done), "NotInitialized", "client not initialised");
  // Must stay the same path that LoadLocalChartText reads: chart "Stage" is kept as
  // charts/Stage.json under the data folder.
  const std::filesystem::path file = settings_.data_dir / "charts" / (chart_name + ".json");
  std::string p = path::kChartFile;
  Json body{{"fileId", file_id}};
  // Queues its own job instead of using Async, because the file must be written before the
  // callback and a failed write has to change the result. File, body and callback are captured by
  // value, as the job runs after this function has returned.
  worker_->Submit([this, p, body, file, done = std::move(done)]() -> Worker::MainStep {
    Result r = transport_->Send(p, body, device_.Token(), settings_.timeout_seconds);
    if (r.IsSuccess()) {
      // Reached only for a successful reply, so a failed download leaves a chart kept earlier
      // untouched. A failed write turns the success into "LocalWriteFailed", so a callback that
      // sees success can load the chart at once.
      if (!WriteFileAtomically(file, ChartFileText(r), false)) {
        slog::Warn("[backend] could not keep chart " + file.filename().string());
        r = Result::LocalFailure("LocalWriteFailed", "could not keep the chart locally");
      }
    }
    return [done, r] {
      if (done) done(r);
    };
  });
}

// Reads on the caller's thread and needs no request. A name that is not allowed, an unset data
// folder and a file that cannot be opened all give empty text, so the caller cannot tell them
// apart.
std::string Client::LoadLocalChartText(const std::string& chart_name) const {
  if (!IsValidChartName(chart_name) || settings_.data_dir.empty()) return {};
  // Binary mode keeps the text byte for byte, without line-end conversion.
  std::ifstream in(settings_.data_dir / "charts" / (chart_name + ".json"), std::ios::binary);
  if (!in) return {};
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// --- Server -------------------------------------------------------------------------------

void Client::GetServerTime(Callback done) { Async(path::kServerTime, Json::object(), std::move(done)); }
void Client::GetServerStatus(Callback done) {
  // The request has no parameters, but the body is still an empty object, not null.
  Async(path::kServerStatus, Json::object(), std::move(done));
}
void Client::GetLatestVersion(Callback done) {
  Async(path::kServerVersion, Json::object(), std::move(done));
}

// --- Ranking ------------------------------------------------------------------------------

void Client::GetRankTableList(Callback done) {
  Async(path::kRankTables, Json::object(), std::move(done));
}

Result Client::GetRankList(const std::string& uuid, int limit, int offset) {
  // Limit and offset go out as given, without a range check here.
  return Sync(path::kRankList, Json{{"uuid", uuid}, {"limit", limit}, {"offset", offset}});
}

Result Client::GetMyRank(const std::string& uuid) { return Sync(path::kRankMine, Json{{"uuid", uuid}}); }

Result Client::UpdateUserScore(const std::string& uuid, const std::string& table,
                               const std::string& row_in_date, const Json& row) {
  // One request carries both the row's columns and the rank entry, so no separate Update call is
  // needed. The row is named by its inDate, not by a where filter.
  return Sync(path::kRankScore,
              Json{{"uuid", uuid}, {"table", table}, {"inDate", row_in_date}, {"row", row}});
}

// --- Notices, chat, posts -----------------------------------------------------------------

void Client::GetNoticeList(int limit, Callback done) {
  Async(path::kNoticeList, Json{{"limit", limit}}, std::move(done));
}

void Client::GetChatChannels(const std::string& group, Callback done) {
  Async(path::kChatChannels, Json{{"group", group}}, std::move(done));
}

// Blocks, and its hook runs on this same thread, so the chat cursor is set before the caller gets
// the result and can start polling.
Result Client::JoinChannel(const std::string& group, const std::string& channel_in_date,
                           const std::string& address, int port) {
  return Sync(path::kChatJoin,
              Json{{"group", group}, {"inDate", channel_in_date}, {"address", address}, {"port", port}},
              [this](const Result& r) {
                if (!r.IsSuccess()) return;
                const Json& v = r.ReturnValue();
                if (v.contains("cursor") && v["cursor"].is_number_integer()) {
                  std::lock_guard lock(user_mutex_);
                  // Set to the reply's value even if that is lower than the current one, because a
                  // join starts a new position. PollChat, in contrast, only moves the cursor
                  // forward.
                  chat_cursor_ = v["cursor"].get<int64_t>();
                }
              });
}

void Client::SetChatNotificationHandler(
    std::function<void(const std::string&, const std::string&)> handler) {
  // The lock is needed because PollChat's callback copies the handler under it. An empty handler
  // turns delivery off.
  std::lock_guard lock(user_mutex_);
  chat_handler_ = std::move(handler);
}

void Client::PollChat() {
  // Copied under the lock because the hook of an earlier poll may be changing it on the worker.
  int64_t cursor;
  {
    std::lock_guard lock(user_mutex_);
    cursor = chat_cursor_;
  }
  Async(
      path::kChatPoll, Json{{"after", cursor}},
      [this](const Result& r) {
        if (!r.IsSuccess()) {
          slog::Info("[backend] chat poll failed: " + r.ToString());
          return;
        }
        // The handler is copied and the lock released before it is called. The mutex is not
        // recursive, so a handler that called UserNickname() or SetChatNotificationHandler() with
        // the lock held would deadlock.
        std::function<void(const std::string&, const std::string&)> handler;
        {
          std::lock_guard lock(user_mutex_);
          handler = chat_handler_;
        }
        if (!handler) return;
        for (const auto& n : r.FlatRows()) {
          if (!n.is_object()) continue;
          // A missing subject or message is delivered as empty text.
          const std::string subject = n.value("subject", "");
          const std::string message = n.value("message", "");
          handler(subject, message);
        }
      },
      [this](const Result& r) {
        // This hook runs on the worker before the delivery above runs in Poll(), so the cursor has
        // already moved when the handler sees the rows.
        if (!r.IsSuccess()) return;
        const Json& v = r.ReturnValue();
        if (v.contains("cursor") && v["cursor"].is_number_integer()) {
          std::lock_guard lock(user_mutex_);
          // Replies may overlap when several polls are queued, so the cursor never goes back here:
          // at 12, a reply with 9 leaves 12 and one with 15 makes it 15.
          if (v["cursor"].get<int64_t>() > chat_cursor_) chat_cursor_ = v["cursor"].get<int64_t>();
        }
      });
}

void Client::GetPostList(Callback done) { Async(path::kPostList, Json::object(), std::move(done)); }

void Client::ReceiveAdminPost(const std::string& post_in_date, Callback done) {
  // The post is named by its inDate alone; what the service returns goes to the callback
  // unchanged.
  Async(path::kPostReceive, Json{{"inDate", post_in_date}}, std::move(done));
}

// --- Analytics ----------------------------------------------------------------------------

void Client::SendEvent(const std::string& name, const Json& params, Callback done) {
  // Params are sent as given; AnalyticsClient makes sure beforehand that they are an object.
  Async(path::kAnalyticsEvent, Json{{"name", name}, {"params", params}}, std::move(done));
}

// Passes no hook, so the check leaves the session and user fields alone. AnalyticsClient calls it
// from its own thread, which waits here for at most the short time-out instead of the main thread.
Result Client::CheckAnalytics() { return Sync(path::kAnalyticsStatus, Json::object()); }

}  // namespace backend
