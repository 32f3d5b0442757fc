// The server notice banner on the matchmaking overlay against a real backend: an operator's
// broadcast reaches it through the public chat channel's poll, shows for 5 seconds and is then
// cleared from the backend client; a second notice while one shows starts the 5 seconds again.
#include "client/matching/lobby_matching_presenter.h"
#include "client/shop/server_notice_presenter.h"
#include "client/shop/shop_components.h"
#include "tests/net/backend/backend_client_fixture.h"
#include "tests/platform/engine/render/screen_util.h"

namespace {

using be_test::BackendClientTest;

class ServerNoticeBannerTest : public BackendClientTest {
 protected:
  // The component types are registered before the overlay is created, and the last assertion
  // checks that the banner really sits on it. A fatal failure in SetUp makes GoogleTest skip the
  // test body, so the tests use banner_ without checking it for null.
  void SetUp() override {
    BackendClientTest::SetUp();
    Start();
    RegisterShopComponents();
    LobbyMatchingPresenter::RegisterType();
    LobbyMatchingPresenter* overlay = LobbyMatchingPresenter::Create();
    ASSERT_NE(overlay, nullptr);
    engine::GameObject* holder = overlay->Owner()->FindDeep("ServerNotice");
    banner_ = holder ? holder->GetComponent<ServerNoticePresenter>() : nullptr;
    ASSERT_NE(banner_, nullptr) << "the overlay carries the banner";
  }
  // Turns seconds into frames at 60 a second. Adding 0.5 rounds to the nearest frame, so 4.8 s is
  // 288 frames even if the product falls slightly below that.
  void Seconds(double s) { Step(static_cast<int>(s * 60 + 0.5)); }
  // Subscribes for one frame to read the current notice. The starting text tells a stream that
  // delivered nothing apart from one that delivered an empty notice. The subscription writes to a
  // local variable, so it is disposed before returning.
  std::string Message() {
    std::string last = "unset";
    auto sub = BE().ObserveNoticeMsg().Subscribe([&](const std::string& m) { last = m; });
    Step(1);
    sub.Dispose();
    return last;
  }
  ServerNoticePresenter* banner_ = nullptr;
};

TEST_F(ServerNoticeBannerTest, ABroadcastShowsForFiveSecondsThenIsCleared) {
  SignIn("banner-broadcast");
  BE().ConnectChatServer();
  // The broadcast is sent after the chat connection is up, because the notice arrives through that
  // channel.
  ASSERT_TRUE(Until([&] { return BE().IsChatConnected(); }));
  Seconds(1);
  EXPECT_FALSE(banner_->IsShown()) << "nothing to show yet";
  ASSERT_EQ(server_->Admin({"broadcast", "<b>Maintenance</b>", "Servers restart at 10:00 for two hours."}), 0);
  ASSERT_TRUE(Until([&] { return banner_->IsShown(); })) << "the next chat poll brings it";
  EXPECT_EQ(banner_->txt_Name->GetText(), "&lt;b&gt;Maintenance&lt;/b&gt;") << "operators' words shown as typed";
  EXPECT_EQ(banner_->txt_Content->GetText(), "Servers restart at 10:00 for two hours.");
  testutil::Screen screen;
  screen.Render();
  screen.Save("server_notice_banner");
  // Together with the 0.4 s below this brackets the limit: still shown at about 4.8 s, gone by
  // about 5.2 s, with a margin for the frames spent waiting.
  Seconds(4.8);
  EXPECT_TRUE(banner_->IsShown());
  Seconds(0.4);
  EXPECT_FALSE(banner_->IsShown()) << "hidden after 5 s";
  EXPECT_EQ(Message(), "") << "and the backend client's notice cleared";
  Seconds(6);
  EXPECT_FALSE(banner_->IsShown()) << "the cleared notice does not come back";
}

TEST_F(ServerNoticeBannerTest, ASecondNoticeRestartsTheFiveSecondsAndEmptyOnesAreIgnored) {
  banner_->OnMessage("");
  EXPECT_FALSE(banner_->IsShown());
  banner_->OnMessage("first");
  EXPECT_TRUE(banner_->IsShown());
  Seconds(3);
  banner_->OnMessage("second");
  Seconds(4.8);
  EXPECT_TRUE(banner_->IsShown()) << "5 s count from the second notice";
  EXPECT_EQ(banner_->txt_Content->GetText(), "second");
  Seconds(0.4);
  EXPECT_FALSE(banner_->IsShown());
}

}  // namespace
