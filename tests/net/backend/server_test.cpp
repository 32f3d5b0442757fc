// Server status, version and clock, notices, the notification chat and administrator posts.
#include "client/data/const.h"
#include "platform/backend/typed_value.h"
#include "tests/net/backend/backend_client_fixture.h"

namespace {

using be_test::BackendClientTest;

class ServerTest : public BackendClientTest {
 protected:
  // The notice list the backend client answers (null for a failed read), once it has answered.
  const std::vector<NoticeDBData>* ListNotices(NetworkBEManager& be) {
    // The list starts as null, so a wait that runs out also returns null; the failed expectation
    // below tells that apart from a failed read.
    const std::vector<NoticeDBData>* list = nullptr;
    bool answered = false;
    be.GetNoticeList(Page(), [&](const std::vector<NoticeDBData>* l) {
      answered = true;
      list = l;
    });
    // An ASSERT macro returns without a value and cannot be used in a function that returns one,
    // so the check is an EXPECT.
    EXPECT_TRUE(Until([&] { return answered; }));
    // The pointer is used after the callback has ended, so callers rely on the manager keeping the
    // list in place.
    return list;
  }
};

TEST_F(ServerTest, StatusVersionAndTime) {
  auto& be = Start();
  std::optional<std::string> status;
  auto check = [&] {
    // Clearing the last answer first keeps the second and third checks from ending their wait on
    // an old value.
    status.reset();
    // A null packet is stored as the text "null", so a failed read ends the wait and then fails
    // the comparison, instead of looking like no answer.
    be.ServerCheck(Page(), [&](const ServerStatusPacket* p) { status = p ? p->ServerStatus : "null"; });
    EXPECT_TRUE(Until([&] { return status.has_value(); }));
  };
  check();
  EXPECT_EQ(*status, "0");
  ASSERT_EQ(server_->Admin({"set-status", "2"}), 0);
  check();
  EXPECT_EQ(*status, "2");
  // The status belongs to the whole server, so it is put back to "0" for whatever uses that server
  // next.
  ASSERT_EQ(server_->Admin({"set-status", "0"}), 0);

  ASSERT_EQ(server_->Admin({"set-version", "1.2.10", "2"}), 0);
  std::optional<VersionCheckPacket> version;
  be.VersionCheck(Page(), [&](const VersionCheckPacket* p) { version = p ? *p : VersionCheckPacket{}; });
  ASSERT_TRUE(Until([&] { return version.has_value(); }));
  EXPECT_EQ(version->Version, "1.2.10");
  EXPECT_EQ(version->ForceUpdate, "2");
  // Compared as text, "1.2.9" would come after "1.2.10"; by number 9 is below 10, so the result is
  // -1.
  EXPECT_EQ(NetworkBEManager::CompareVersion("1.2.9", version->Version), -1);

  // The outer optional tells whether the call has answered, the inner one whether the clock could
  // be read.
  std::optional<std::optional<Const::SystemTime>> time;
  be.ServerTime(Page(), [&](std::optional<Const::SystemTime> t) { time = t; });
  ASSERT_TRUE(Until([&] { return time.has_value(); }));
  ASSERT_TRUE(time->has_value());
  // The difference is taken without its sign, so the server clock may be up to five minutes ahead
  // or behind.
  EXPECT_LT(std::chrono::abs(**time - std::chrono::system_clock::now()), std::chrono::minutes(5));
}

TEST_F(ServerTest, UnreadableClockAnswersAfterTheErrorPath) {
  auto s = *NetworkBEManager::clientSettings;
  s.port = 0;
  // The settings are static and are replaced before Start, so that the client comes up with port 0
  // and its requests fail.
  NetworkBEManager::clientSettings = s;
  auto& be = Start();
  FacadeManager::NetRelay->IsMatching = true;  // in a match the error path only stores the name
  std::optional<std::optional<Const::SystemTime>> time;
  be.ServerTime(be.Owner(), [&](std::optional<Const::SystemTime> t) { time = t; });
  ASSERT_TRUE(Until([&] { return time.has_value(); }));
  EXPECT_FALSE(time->has_value());
  // The stored text is the name of the failed call, and the callback still runs, with no time in
  // it.
  EXPECT_EQ(IntroErrorMsg(), "ServerTime");
  std::optional<bool> status;
  be.ServerCheck(be.Owner(), [&](const ServerStatusPacket* p) { status = p != nullptr; });
  ASSERT_TRUE(Until([&] { return status.has_value(); }));
  EXPECT_FALSE(*status);
}

TEST_F(ServerTest, NoNoticePublishedIsAnEmptyListNotAFailedRead) {
  // Notices are the whole server's: a server of its own, so no other case has published one.
  backend_test::BackendProcess own;
  ASSERT_TRUE(own.Start());
  // The server is chosen before Start, so the client talks to this empty one.
  UseServer(&own, "no-notices");
  auto& be = Start();
  SignIn("no-notices");
  const std::vector<NoticeDBData>* list = ListNotices(be);
  ASSERT_NE(list, nullptr) << "a read that succeeds with no rows";
  EXPECT_TRUE(list->empty());
}

TEST_F(ServerTest, NoticesAreCachedAfterTheFirstList) {
  auto& be = Start();
  SignIn("notices");
  // The notice has to be published before the first list is read, because that first read fills
  // the cache.
  ASSERT_EQ(server_->Admin({"add-notice", "Season 2", "New cards"}), 0);
  const std::vector<NoticeDBData>* list = ListNotices(be);
  ASSERT_NE(list, nullptr);
  const size_t count = list->size();
  ASSERT_GE(count, 1u);
  EXPECT_EQ(be.GetNotice(0)->title, "Season 2");
  // Valid indexes run from 0 to count - 1; one past the end and a negative index both give null.
  EXPECT_EQ(be.GetNotice(static_cast<int>(count)), nullptr);
  EXPECT_EQ(be.GetNotice(-1), nullptr);

  ASSERT_EQ(server_->Admin({"add-notice", "Later", "Not seen"}), 0);
  list = ListNotices(be);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->size(), count) << "the cache answers";
}

TEST_F(ServerTest, ChatDeliversBroadcastsAndPostsAreTakenOneAtATime) {
  auto& be = Start();
  SignIn("chat-posts");
  std::vector<std::string> messages;
  auto sub = be.ObserveNoticeMsg().Subscribe([&](const std::string& m) {
    // Empty messages are left out, so the wait below ends only on a real text.
    if (!m.empty()) messages.push_back(m);
  });
  be.ConnectChatServer();
  ASSERT_TRUE(Until([&] { return be.IsChatConnected(); }));
  EXPECT_FALSE(be.ChatChannelInDate().empty());
  be.ConnectChatServer();  // a second call does nothing

  ASSERT_EQ(server_->Admin({"broadcast", "Maintenance", "Back at 10"}), 0);
  ASSERT_TRUE(Until([&] { return !messages.empty(); }));
  EXPECT_EQ(messages.back(), "Back at 10");
  // The subscriber writes to a local vector, so it is disposed once the broadcast has been
  // checked.
  sub.Dispose();

  for (const char* t : {"first", "second", "third"}) ASSERT_EQ(server_->Admin({"add-post", t, "hello"}), 0);
  be.EnrollRealtimeAlarmReact();
  // This asks the service itself how many posts remain, not the manager. With no answer it gives
  // 99, which can match neither the 3 nor the 2 expected below.
  auto left = [&] {
    std::optional<backend::Result> r;
    be.Client()->GetPostList([&](const backend::Result& x) { r = x; });
    EXPECT_TRUE(Until([&] { return r.has_value(); }));
    return r ? r->ReturnValue()["fromAdmin"].size() : 99u;
  };
  // At 60 steps a second this is 299 s, one short of the interval; the next 120 steps carry the
  // clock past 300 s.
  Step(60 * 299);
  EXPECT_EQ(left(), 3u) << "nothing before the first 300 s";
  Step(60 * 2);
  // Taking a post is a request of its own, so the count is polled until it drops from 3 to 2.
  ASSERT_TRUE(Until([&] { return left() == 2u; }));
  const auto remaining = [&] {
    std::optional<backend::Result> r;
    be.Client()->GetPostList([&](const backend::Result& x) { r = x; });
    Until([&] { return r.has_value(); });
    // Flattening removes the type wrappers, so the titles below compare as plain text.
    return backend::FlattenRows(r->ReturnValue()["fromAdmin"]);
  }();
  ASSERT_EQ(remaining.size(), 2u);
  EXPECT_EQ(remaining[0]["title"], "first");
  EXPECT_EQ(remaining[1]["title"], "second") << "the last post went first";
}

}  // namespace
