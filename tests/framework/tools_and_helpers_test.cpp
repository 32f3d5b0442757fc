// The build tools' file helpers and web downloads, the screen helpers of Const, the legacy
// bundle table and the timed spawner.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include "client/framework/assets/g_resource_manager.h"
#include "client/framework/assets/object_instance.h"
#include "client/framework/const_ui.h"
#include "client/data/debugb.h"
#include "client/framework/tools/build_util.h"
#include "client/framework/tools/patch_manager.h"
#include "platform/engine/math.h"
#include "platform/log/log.h"
#include "platform/task/cancellation.h"
#include "platform/task/task.h"
#include "tests/framework/framework_fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// These tests call the build tools, the patch downloads, the Const helpers, the legacy bundle
// table and the timed spawner directly, and read the results back from disk, from the returned
// task or from the scene. Nothing runs by itself: a started task or timer moves on when the test
// calls Step, so a check before the Step sees the pending state and one after it the finished
// state. Web answers also need real time, which RunUntilDone gives them. The BuildUtil data path,
// the bundle table and the language outlive a call, so the tests set or empty them explicitly.
class ToolsTest : public fw_test::FrameworkTest {
 protected:
  fs::path Dir() const { return data_; }
  // Steps frames until the task finishes (a web answer arrives on another thread). The time
  // limit only catches a hang.
  template <class T>
  void RunUntilDone(const task::Task<T>& t) {
    const auto hang = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    // Both halves are needed: Step lets the main thread pick up a finished answer, and the short
    // sleep gives the network thread real time to produce one.
    while (!t.IsDone() && std::chrono::steady_clock::now() < hang) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // ASSERT_TRUE returns from this helper only, which is why it has to return void. The calling
    // test carries on after a timeout, with the failure recorded.
    ASSERT_TRUE(t.IsDone());
  }
};

struct Record {
  int a = 0;
  std::string b;
};
// nlohmann finds this pair by argument lookup, so both functions must stay in the namespace of
// Record and take ordered_json, which keeps a before b in the file.
void to_json(nlohmann::ordered_json& j, const Record& r) { j = {{"a", r.a}, {"b", r.b}}; }
// at() throws on a missing key and get_to() on a wrong type. LoadJsonFile has to turn either into
// an empty result.
void from_json(const nlohmann::ordered_json& j, Record& r) {
  j.at("a").get_to(r.a);
  j.at("b").get_to(r.b);
}

TEST_F(ToolsTest, JsonFilesRoundTripAndMissingOrBrokenFilesGiveNothing) {
  const std::string path = (Dir() / "sub" / "r.json").string();
  // The test never creates the folder "sub", so saving has to work without the caller preparing
  // it.
  BuildUtil::SaveJsonFile(path, Record{7, "x"});
  auto back = BuildUtil::LoadJsonFile<Record>(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->a, 7);
  EXPECT_EQ(back->b, "x");
  EXPECT_FALSE(BuildUtil::LoadJsonFile<Record>((Dir() / "none.json").string()));
  // This is valid JSON with the wrong type: reading a as an int throws before the absent b is even
  // looked up.
  BuildUtil::WriteToFile(path, "{\"a\": \"not a number\"}");
  EXPECT_FALSE(BuildUtil::LoadJsonFile<Record>(path));

  BuildUtil::SaveJsonFile(path, Record{3, "later"});
  auto later = BuildUtil::LoadJsonFileAsync<Record>(path);
  EXPECT_FALSE(later.IsDone()) << "completes on a later frame";
  Step();
  ASSERT_TRUE(later.IsDone());
  EXPECT_EQ(later.Result()->b, "later");
}

TEST_F(ToolsTest, BinaryWritesAndTextReadsRunOnALaterFrame) {
  const std::string path = (Dir() / "bin" / "f.txt").string();
  // The bytes must reach the disk as given. The read below expects exactly "hi\n", with the line
  // end still one character.
  auto write = BuildUtil::WriteBinaryAsync(path, {'h', 'i', '\n'});
  Step();
  ASSERT_TRUE(write.IsDone());
  EXPECT_TRUE(write.Result());

  auto read = BuildUtil::ReadTextAsync(path, {});
  Step();
  ASSERT_TRUE(read.IsDone());
  EXPECT_EQ(read.Result(), std::optional<std::string>("hi\n"));

  auto missing = BuildUtil::ReadTextAsync((Dir() / "none").string(), {});
  Step();
  EXPECT_EQ(missing.Result(), std::nullopt);

  task::CancellationTokenSource cts;
  auto cancelled = BuildUtil::ReadTextAsync(path, cts.Token());
  // Cancelled after the call but before the first frame: the task still finishes on the next Step,
  // and the cancellation surfaces as an exception from Result, unlike a missing file, which gives
  // nullopt.
  cts.Cancel();
  Step();
  ASSERT_TRUE(cancelled.IsDone());
  EXPECT_THROW(cancelled.Result(), task::OperationCanceled);

  // A folder in the way of the file: false, not an exception.
  fs::create_directories(Dir() / "blocked" / "f");
  auto refused = BuildUtil::WriteBinaryAsync((Dir() / "blocked" / "f").string(), {'x'});
  Step();
  EXPECT_FALSE(refused.Result());
}

TEST_F(ToolsTest, BuildFolderRevisionFileAndPaths) {
  fs::create_directories(Dir() / "proj" / "Assets");
  BuildUtil::SetDataPath((Dir() / "proj" / "Assets").string());
  // The build folder is a sibling of the data path: proj/Assets gives proj/build. Only Assets was
  // made above, so the next check shows that asking for the folder also creates it.
  EXPECT_EQ(BuildUtil::GetBuildDirectory(), (Dir() / "proj" / "build").string());
  EXPECT_TRUE(fs::is_directory(Dir() / "proj" / "build"));

  const fs::path revision = Dir() / "proj" / "svn_revision.txt";
  EXPECT_EQ(BuildUtil::ReadRevisionFile(), 0) << "missing";
  // The whole text has to be a number, apart from surrounding white space: "12x" gives 0 rather
  // than 12, while " 42\n" gives 42. Missing, empty and unreadable files all give the same 0.
  const std::pair<const char*, int> cases[] = {{"", 0}, {"abc", 0}, {"12x", 0}, {" 42\n", 42}};
  for (const auto& [text, expected] : cases) {
    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is read. Opening it also truncates the file, so no case sees the previous one.
    std::ofstream(revision) << text;
    EXPECT_EQ(BuildUtil::ReadRevisionFile(), expected) << "'" << text << "'";
  }
  // The path is kept between calls, so it is cleared here to stop later code from working in this
  // test's folder.
  BuildUtil::SetDataPath("");

  EXPECT_EQ(BuildUtil::LOCAL_PATH(), BuildUtil::ROOT_PATH() + "/assetbundles/" + BuildUtil::GetPlatform() + "/");
  EXPECT_NE(BuildUtil::GetPlatform(), "android") << "this desktop build is no phone";
  EXPECT_GT(BuildUtil::MemoryCheck(), 0);

  BuildParam p;
  p.GameVersion = "1.2";
  p.UseAAB = true;
  const std::string text = BuildUtil::ToString(BuildUtil::MemberKind::Property, p);
  // rfind with position 0 can match only at the start, so this is a prefix test. It fixes the
  // header and the first property; the finds below leave the order of the others open.
  EXPECT_EQ(text.rfind("\n:: BuildParam ::\nUseDebug:False\n", 0), 0u) << text;
  EXPECT_NE(text.find("\nGameVersion:1.2\n"), std::string::npos);
  EXPECT_NE(text.find("\nUseAAB:True\n"), std::string::npos);
  // The same object listed by fields gives the header alone, because its values are reported as
  // properties.
  EXPECT_EQ(BuildUtil::ToString(BuildUtil::MemberKind::Field, p), "\n:: BuildParam ::\n");
}

// A loopback web server for the patcher's downloads.
class WebServer {
 public:
  WebServer() {
    server_.Get("/data/stringMetaData.tsv", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("used\tnum\tname\nTRUE\t21000001\tone\nREMOVE\t21000002\tgone\n", "text/plain");
    });
    // Answers after at most 500 x 10 ms = 5 s, long enough for a test to cancel first. Polling
    // stopping_ lets the handler leave early when the server is torn down.
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      for (int i = 0; i < 500 && !stopping_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      res.set_content("late", "text/plain");
    });
    // Binding comes first so that the port is known before the thread starts. listen_after_bind
    // blocks, hence the thread, and the constructor waits until the server runs so that a test's
    // first request is not refused.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The flag goes up first so that a handler still in /slow returns soon, then stop() ends the
  // listen loop, and the join waits for it. The thread must be joined before the members go, since
  // destroying a joinable std::thread terminates the program.
  ~WebServer() {
    stopping_ = true;
    server_.stop();
    thread_.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::Server server_;
  // Atomic because the destructor writes it on the test's thread while a handler reads it on a
  // server thread.
  std::atomic<bool> stopping_{false};
  int port_ = 0;
  std::thread thread_;
};

TEST_F(ToolsTest, PatchDownloadsGiveTheBodyNothingOnAnErrorAndFailWhenCancelled) {
  // Declared first and so destroyed last: the model and its tasks are gone before the server shuts
  // down.
  WebServer web;
  ABFactory::PatchModel model;
  // A stale value, so that the check after the call shows the progress going back to 0 as soon as
  // a download starts, before any frame.
  model.DownloadProgress.SetValue(0.5f);
  auto ok = model.TaskDownloadTextAsync(web.Url() + "/data/stringMetaData.tsv", {});
  EXPECT_EQ(model.DownloadProgress.Value(), 0.0f);
  RunUntilDone(ok);
  const auto body = ok.Result();
  ASSERT_TRUE(body);
  EXPECT_NE(body->find("21000001"), std::string::npos);

  // No handler is registered for this path, so the server answers 404. The body is then empty and
  // the status is left in ErrorMsg.
  auto missing = model.TaskDownloadTextAsync(web.Url() + "/nothing", {});
  RunUntilDone(missing);
  EXPECT_EQ(missing.Result(), std::nullopt);
  EXPECT_EQ(model.ErrorMsg, "status 404");

  // A scheme other than http also ends as an empty result, not as an exception.
  auto refused = model.TaskDownloadTextAsync("ftp://127.0.0.1/x", {});
  RunUntilDone(refused);
  EXPECT_EQ(refused.Result(), std::nullopt);

  task::CancellationTokenSource cts;
  auto slow = model.TaskDownloadTextAsync(web.Url() + "/slow", cts.Token());
  Step(2);
  EXPECT_FALSE(slow.IsDone());
  cts.Cancel();
  Step();
  ASSERT_TRUE(slow.IsDone()) << "cancellation does not wait for the answer";
  EXPECT_THROW(slow.Result(), task::OperationCanceled);
}

TEST_F(ToolsTest, PatchManagerHandsTheStringTextToTheCardChartAndStopsOnDestroy) {
  WebServer web;
  FacadeManager::GlobalObjects();
  ASSERT_TRUE(FacadeManager::Meta);
  auto* manager = GameObject::Create("Patch")->AddComponent<ABFactory::PatchManager>();
  manager->StreamingAssetsPath = web.Url();
  // The address is the base path, "/data/", the name and ".tsv". The second download below depends
  // on this form.
  EXPECT_EQ(manager->GetMetaUrl("stringMetaData"), web.Url() + "/data/stringMetaData.tsv");
  auto done = manager->DownloadStringMetaData();
  RunUntilDone(done);
  EXPECT_TRUE(done.Result());
  ASSERT_EQ(FacadeManager::Meta->Card->Cards().size(), 1u) << "the REMOVE row is left out";
  EXPECT_EQ(FacadeManager::Meta->Card->Cards()[0].name, "one");

  // The trailing "?" turns the appended "/data/stringMetaData.tsv" into a query, so the request
  // path stays /slow and the download is still pending when the manager is destroyed.
  manager->StreamingAssetsPath = web.Url() + "/slow?";
  auto stopped = manager->DownloadStringMetaData();
  Step();
  manager->Destroy();
  Step();
  ASSERT_TRUE(stopped.IsDone());
  EXPECT_THROW(stopped.Result(), task::OperationCanceled);
  EXPECT_FALSE(manager->patchModel);
}

TEST_F(ToolsTest, PivotChangesKeepTheRectangleInPlace) {
  GameObject* parent = GameObject::Create("parent");
  parent->GetTransform().SetSize({1000, 1000});
  for (Vec2 anchor : {Vec2{0.5f, 0.5f}, Vec2{0, 0}}) {
    GameObject* rect = GameObject::Create("rect", parent);
    auto& t = rect->GetTransform();
    // Anchors go first: a stretched rectangle's size also depends on its parent, so the size is
    // set once the anchors are final.
    t.SetAnchors(anchor, anchor == Vec2{0, 0} ? Vec2{1, 1} : anchor);  // point, then stretched
    t.SetPivot({0.5f, 0.5f});
    t.SetSize({200, 100});
    t.SetAnchoredPosition({30, 40});
    Vec3 before[4];
    t.WorldCorners(before);
    const Vec3 center = Const::GetCenterPosition(rect);
    // Moving the pivot from the centre to the top left shifts the pivot point by 100 left and 50
    // up for a 200 x 100 rectangle. The position has to take up that shift or the corners would
    // move.
    Const::SetPivot(rect, {0, 1});
    EXPECT_EQ(t.Pivot(), (Vec2{0, 1}));
    Vec3 after[4];
    t.WorldCorners(after);
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(after[i].x, before[i].x, 1e-3) << i;
      EXPECT_NEAR(after[i].y, before[i].y, 1e-3) << i;
    }
    const Vec3 centerAfter = Const::GetCenterPosition(rect);
    EXPECT_NEAR(centerAfter.x, center.x, 1e-3);
    EXPECT_NEAR(centerAfter.y, center.y, 1e-3);
    EXPECT_NEAR(center.x, (before[0].x + before[2].x) / 2, 1e-3);
    // The scale stretches the size from corner 0, which stays put: 200 x 2 = 400 wide and 100 x 3
    // = 300 high.
    const engine::Rect world = Const::GetWorldRect(rect, {2, 3});
    EXPECT_NEAR(world.x, before[0].x, 1e-3);
    EXPECT_NEAR(world.w, 400, 1e-3);
    EXPECT_NEAR(world.h, 300, 1e-3);
  }
  Const::SetPivot(nullptr, {0, 0});  // ignored

  GameObject* other = GameObject::Create("other", parent);
  other->GetTransform().SetPivot({0, 0});
  other->GetTransform().SetSize({50, 60});
  other->GetTransform().SetLocalScale({2, 2, 1});
  other->GetTransform().SetLocalPosition({-100, 70, 0});
  GameObject* follower = GameObject::Create("follower", parent);
  follower->GetTransform().SetSize({10, 10});
  // The pivot has to be copied along with the size and scale: with equal world positions but
  // different pivots the two rectangles would not overlap.
  Const::MatchOther(follower, other);
  EXPECT_EQ(follower->GetTransform().Size(), (Vec2{50, 60}));
  EXPECT_EQ(follower->GetTransform().Pivot(), (Vec2{0, 0}));
  EXPECT_EQ(follower->GetTransform().LocalScale(), (Vec3{2, 2, 1}));
  EXPECT_NEAR(follower->GetTransform().WorldPosition().x, other->GetTransform().WorldPosition().x, 1e-3);
}

TEST_F(ToolsTest, SmallHelpers) {
  EXPECT_FLOAT_EQ(Const::DistanceToPoint({0, 0}, {3, 4}), 5.0f);
  // The angle is that of the first point seen from the second, in degrees: straight up is 90 and
  // straight left is 180.
  EXPECT_NEAR(Const::AngleToPoint({0, 1}, {0, 0}), 90.0f, 1e-3);
  EXPECT_NEAR(Const::AngleToPoint({-1, 0}, {0, 0}), 180.0f, 1e-3);
  EXPECT_EQ(Const::SafeFloat(std::nanf("")), 0.0f);
  EXPECT_EQ(Const::SafeFloat(-2.5f), -2.5f);

  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  std::vector<GameObject*> list{a, nullptr, b};
  Const::SafeActive(&list, false);
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_FALSE(b->ActiveSelf());
  // The casts pick the overload, since a bare nullptr would fit both pointer types. Either null is
  // ignored.
  Const::SafeActive(static_cast<std::vector<GameObject*>*>(nullptr), true);
  Const::SafeActive(static_cast<engine::Component*>(nullptr), true);
  // Passing a component switches its owner: a was turned off through the list above and is on
  // again afterwards.
  Const::SafeActive(a->AddComponent<LoadAsset>(), true);
  EXPECT_TRUE(a->ActiveSelf());

  StrMeta::SetLang(10);
  EXPECT_EQ(Const::GetGrade(GradeType::Epic), StrMeta::Get("EPIC"));
  EXPECT_EQ(Const::GetGrade(GradeType::None), "");
  EXPECT_EQ(Const::HasParameter("x", nullptr), false);
}

TEST_F(ToolsTest, LegacyBundleLookupRecordsItsMissesAndIsEmptiedOnUnload) {
  slog::Capture log;
  using RT = GResourceManager::ResourceType;
  EXPECT_EQ(GResourceManager::LoadAssetBundle<engine::render::TexturePtr>("Cards/", "deep/21000001", RT::png), nullptr);
  // The folder in the asset name is dropped and a slash is added after "Cards/", hence the double
  // slash. The line is expected exactly when Debugb::Writes is on.
  EXPECT_EQ(log.Contains("LoadAssetBundle Failed => Cards//21000001.png"), Debugb::Writes);
  // The failed load still leaves an entry in the table, so a count of 1 does not mean that a
  // bundle was loaded.
  EXPECT_EQ(GResourceManager::LoadedBundleCount(), 1u);
  GResourceManager::UnloadAssetBundles();
  EXPECT_EQ(GResourceManager::LoadedBundleCount(), 0u);

  GameObject* root = GameObject::Create("root");
  GameObject::Create("child", root)->AddComponent<LoadAsset>();
  EXPECT_EQ(GResourceManager::Check(root), 0);
}

TEST_F(ToolsTest, ObjectInstanceSpawnsOnItsTimerAndRemovesEachCopy) {
  GameObject* source = GameObject::Create("Spark");
  GameObject* spawner = GameObject::Create("Spawner");
  spawner->GetTransform().SetLocalPosition({5, 6, 0});
  // Kept inactive while the fields are filled in, so that the timer starts from these values and
  // not from the defaults.
  spawner->SetActive(false);
  auto* inst = spawner->AddComponent<ObjectInstance>();
  inst->Object = source;
  inst->StartTime = 0.5;
  inst->RepeatTime = 1;
  inst->DestroyTimeDelay = 0.25;
  spawner->SetActive(true);
  // Counts copies among the root objects, leaving out the source, which has the same name, and
  // objects already being destroyed.
  auto count = [&] {
    int n = 0;
    for (GameObject* o : engine::World::Get().Roots())
      if (o != source && o->Name() == "Spark" && !o->IsDestroying()) ++n;
    return n;
  };
  // A default step is 1/60 s. StartTime 0.5 falls on frame 30, the removal 0.25 s later on frame
  // 45, and the next copy on frame 90, one RepeatTime after the first. The checks sit on both
  // sides of the first two.
  Step(29);
  EXPECT_EQ(count(), 0);
  Step();
  EXPECT_EQ(count(), 1) << "after StartTime";
  Step(14);
  EXPECT_EQ(count(), 1);
  Step(1);
  EXPECT_EQ(count(), 0) << "removed DestroyTimeDelay later";
  Step(45);
  EXPECT_EQ(count(), 1) << "RepeatTime after the first";
}

}  // namespace
