// Server status, version and clock, the notice list, the notification chat and admin posts.
#include <charconv>

#include "client/data/const.h"
#include "client/data/debugb.h"
#include "client/net/backend/bound.h"
#include "client/net/backend/network_be_manager.h"
#include "platform/backend/client.h"
#include "platform/backend/typed_value.h"
#include "platform/rx/timers.h"

using backend::Json;
using backend_detail::Bind;

namespace {

// A member that is text, or a whole number written as text; none otherwise.
std::optional<std::string> TextOf(const Json& object, const char* key) {
  // The object test comes before the key lookup because callers pass in whole replies and list
  // rows, which may be arrays or scalars. Those give none, just like a missing key.
  if (!object.is_object() || !object.contains(key)) return std::nullopt;
  const Json& v = object[key];
  if (v.is_string()) return v.get<std::string>();
  // A number 42 and a text "42" both read as "42", so callers parse one form. 4.2, true and null
  // give none.
  if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
  return std::nullopt;
}

// The limit is exclusive: a channel with 189 users can still be picked, one with 190 is passed
// over.
constexpr int kMaxChannelUsers = 190;
constexpr double kChatPollSeconds = 5.0;
constexpr double kPostPollSeconds = 300.0;

}  // namespace

// Compares number by number, not as text, so "1.10" is newer than "1.9". Gives -1, 0 or 1 for a
// older than, equal to or newer than b, and none when either side is not a dotted list of whole
// numbers.
std::optional<int> NetworkBEManager::CompareVersion(std::string_view a, std::string_view b) {
  auto parts = [](std::string_view text) -> std::optional<std::vector<int64_t>> {
    std::vector<int64_t> out;
    if (text.empty()) return std::nullopt;
    size_t start = 0;
    while (true) {
      const size_t dot = text.find('.', start);
      const std::string_view part = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
      int64_t value = 0;
      auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
      // The number must fill the whole part, so "1..2", "1.2." and "1.2b" are refused, as is a
      // part too large for 64 bits. "-1" parses, which is why the sign is tested separately.
      if (part.empty() || ec != std::errc() || ptr != part.data() + part.size() || value < 0) return std::nullopt;
      out.push_back(value);
      if (dot == std::string_view::npos) return out;
      start = dot + 1;
    }
  };
  const auto pa = parts(a), pb = parts(b);
  if (!pa || !pb) return std::nullopt;
  for (size_t i = 0; i < std::max(pa->size(), pb->size()); ++i) {
    // The shorter version is padded with zeros: "1.2" equals "1.2.0" and is older than "1.2.1".
    const int64_t x = i < pa->size() ? (*pa)[i] : 0;
    const int64_t y = i < pb->size() ? (*pb)[i] : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

// A failed request and a reply without a status both arrive as a null packet. The packet lives on
// the stack of the reply handler, so the receiver must copy what it wants to keep.
void NetworkBEManager::ServerCheck(engine::Lifetime owner, std::function<void(const ServerStatusPacket*)> done) {
  auto bound = Bind(owner, std::move(done));
  client_->GetServerStatus([bound](const backend::Result& r) {
    const auto status = r.IsSuccess() ? TextOf(r.ReturnValue(), "serverStatus") : std::nullopt;
    if (!status) return bound(nullptr);
    ServerStatusPacket p;
    p.ServerStatus = *status;
    bound(&p);
  });
}

void NetworkBEManager::VersionCheck(engine::Lifetime owner, std::function<void(const VersionCheckPacket*)> done) {
  auto bound = Bind(owner, std::move(done));
  // Both texts are required. Comparing the version with itself is only a parse test: it gives none
  // exactly when the text is unreadable.
  client_->GetLatestVersion([bound](const backend::Result& r) {
    const auto version = r.IsSuccess() ? TextOf(r.ReturnValue(), "version") : std::nullopt;
    const auto type = r.IsSuccess() ? TextOf(r.ReturnValue(), "type") : std::nullopt;
    // A version that is not a dotted list of numbers cannot be compared: no packet.
    if (!version || !type || !CompareVersion(*version, *version)) return bound(nullptr);
    VersionCheckPacket p;
    p.Version = *version;
    p.ForceUpdate = *type;
    bound(&p);
  });
}

void NetworkBEManager::ServerTime(engine::Lifetime owner, std::function<void(std::optional<Const::SystemTime>)> done) {
  auto bound = Bind(owner, std::move(done));
  client_->GetServerTime([this, bound](const backend::Result& r) {
    const auto text = r.IsSuccess() ? TextOf(r.ReturnValue(), "utcTime") : std::nullopt;
    const auto time = text ? Const::ParseTimeStamp(*text) : std::nullopt;
    if (time) return bound(time);
    // Failure is reported twice on purpose: to the manager's error path with the cause, then to
    // the caller as none, so a waiting caller still gets its answer.
    RaiseError("ServerTime", r.IsSuccess() ? "utcTime missing or unreadable" : r.ToString());
    bound(std::nullopt);
  });
}

void NetworkBEManager::GetNoticeList(engine::Lifetime owner, std::function<void(const std::vector<NoticeDBData>*)> done) {
  auto bound = Bind(owner, std::move(done));
  // Once filled, the list is served from memory and the service is not asked again. An empty list
  // does not count as filled, so the next call makes a new request.
  if (!noticeDataList_.empty()) return client_->PostToMain([this, bound] { bound(&noticeDataList_); });
  client_->GetNoticeList(10, [this, bound](const backend::Result& r) {
    if (!r.IsSuccess()) return bound(nullptr);  // a read with no rows is an empty list, not a failure
    // Two calls can both be under way before the first answer fills the list. Without this clear
    // the second answer would append every notice again.
    noticeDataList_.clear();
    for (const Json& row : r.FlatRows()) {
      auto t = [&row](const char* key) { return TextOf(row, key).value_or(""); };
      // The values are matched to the record by position, so this order must follow the field
      // order of NoticeDBData.
      noticeDataList_.push_back(NoticeDBData{t("content"), t("postingDate"), t("imageKey"), t("inDate"), t("uuid"),
                                             t("linkUrl"), t("isPublic"), t("linkButtonName"), t("author"),
                                             t("title")});
    }
    bound(&noticeDataList_);
  });
}

// The pointer leads into the cached list, so it must not be kept across a refill. An index outside
// the list, or any index before the list has loaded, gives null.
const NoticeDBData* NetworkBEManager::GetNotice(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= noticeDataList_.size()) return nullptr;
  return &noticeDataList_[index];
}

// Takes the first channel with room, not the emptiest: counts of 190, 40 and 3 give index 1. Rows
// whose count is missing or not a whole number are skipped, and -1 means no row qualified.
int NetworkBEManager::PickChatChannel(const Json& rows) {
  if (!rows.is_array()) return -1;
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto count = TextOf(rows[i], "joinedUserCount");
    if (!count) continue;
    int value = 0;
    auto [ptr, ec] = std::from_chars(count->data(), count->data() + count->size(), value);
    if (ec != std::errc() || ptr != count->data() + count->size()) continue;
    if (value < kMaxChannelUsers) return static_cast<int>(i);
  }
  return -1;
}

void NetworkBEManager::ConnectChatServer() {
  if (isConnected_) return;
  // The handler is set before the join and the first poll, so messages delivered by that poll have
  // somewhere to go. Only the latest message is held; a new one overwrites it.
  client_->SetChatNotificationHandler([this](const std::string& subject, const std::string& message) {
    noticeMsg_ = message;
    noticeMsgName_ = subject;
  });
  client_->GetChatChannels(groupName_, [this](const backend::Result& r) {
    if (!r.IsSuccess()) return Debugb::Info("[net] chat channel list: " + r.ToString());
    // Tested again because two calls can both pass the first test while the channel list is on its
    // way. The later answer must not join again or start a second poll timer.
    if (isConnected_) return;
    const int pick = PickChatChannel(r.FlatRows());
    if (pick >= 0) {
      const Json& row = r.FlatRows()[pick];
      serverAddress_ = TextOf(row, "serverAddress").value_or("");
      alias_ = TextOf(row, "alias").value_or("");
      inDate_ = TextOf(row, "inDate").value_or("");
      uint16_t port = 0;
      const std::string p = TextOf(row, "serverPort").value_or("");
      // The port is parsed as 16 bits, so 70000 or a text without leading digits leaves
      // serverPort_ as it was.
      if (std::from_chars(p.data(), p.data() + p.size(), port).ec == std::errc()) serverPort_ = port;
    }
    const backend::Result join = client_->JoinChannel(groupName_, inDate_, serverAddress_, serverPort_);
    if (!join.IsSuccess()) Debugb::Info("[net] chat join: " + join.ToString());
    client_->PollChat();
    isConnected_ = true;
    rx::Interval(kChatPollSeconds, this).Subscribe([this](const int64_t&) { client_->PollChat(); });
  });
}

void NetworkBEManager::ClearNoticeMsg() {
  noticeMsg_.clear();
  noticeMsgName_.clear();
}

// Tells whether a post can be received without dropping an attachment. "items": [] or null counts
// as carrying nothing, while a filled "items", "item" or "rewards" refuses the post. A text inDate
// is required because the receipt call is made with it.
bool NetworkBEManager::CanGrantPost(const Json& post) {
  if (!post.is_object()) return false;
  const Json plain = backend::FlattenRow(post);
  if (!plain.is_object() || !plain.contains("inDate") || !plain["inDate"].is_string()) return false;
  for (const char* key : {"items", "item", "rewards"})
    if (plain.contains(key) && !plain[key].is_null() && !plain[key].empty()) return false;
  return true;
}

void NetworkBEManager::EnrollRealtimeAlarmReact() {
  // The flag is set before the timer starts, so repeated calls never stack a second 300 s poll.
  if (isAlarmConnected_) return;
  isAlarmConnected_ = true;
  Debugb::Info("[net] realtime notification channel: posts are read every 300 s");
  rx::Interval(kPostPollSeconds, this).Subscribe([this](const int64_t&) {
    client_->GetPostList([this](const backend::Result& r) {
      if (!r.IsSuccess()) return Debugb::Info("[net] post list: " + r.ToString());
      const Json& posts = r.ReturnValue().contains("fromAdmin") ? r.ReturnValue()["fromAdmin"] : Json();
      if (!posts.is_array() || posts.empty()) return;
      // The newest post the client can take without losing what it carries.
      for (auto it = posts.rbegin(); it != posts.rend(); ++it) {
        if (!CanGrantPost(*it)) continue;
        const Json plain = backend::FlattenRow(*it);
        // This read cannot meet a wrong type: CanGrantPost has already found a text inDate in the
        // same flattened row.
        const std::string inDate = plain["inDate"].get<std::string>();
        Debugb::Info("[net] admin post '" + TextOf(plain, "title").value_or("") + "' from " +
                   TextOf(plain, "sentDate").value_or(""));
        client_->ReceiveAdminPost(inDate, [](const backend::Result& got) {
          Debugb::Info("[net] admin post receipt: " + got.ToString());
        });
        // One post at most is taken per poll, so three grantable posts need three polls.
        return;
      }
      Debugb::Info("[net] admin posts carry items the client cannot grant; left in the box");
    });
  });
}
