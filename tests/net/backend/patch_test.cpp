// The chart patch against published charts: first start, unchanged, one changed, a listed
// "True", a download failing after two charts, a missing "PatchData", the language filter.
#include <fstream>

#include "client/data/const.h"
#include "client/data/file_manager.h"
#include "tests/net/backend/backend_client_fixture.h"

namespace {

using backend::Json;
using be_test::BackendClientTest;

class PatchTest : public BackendClientTest {
 protected:
  // Runs a patch from its start until it waits for the download or ends loading; the states
  // seen once per frame on the way.
  std::vector<PatchState> RunPatch() {
    std::vector<PatchState> seen;
    auto sub = BE().ObservePatchState().Subscribe([&](const PatchState& s) {
      seen.push_back(s);
      if (s == PatchState::WaitDownload) BE().AcceptDownload();
    });
    BE().ResetPatchState();
    BE().StartPatch();
    Until([&] { return BE().PatchStateValue() == PatchState::EndLoad; });
    Step(2);
    sub.Dispose();
    return seen;
  }
  static bool Saw(const std::vector<PatchState>& seen, PatchState s) {
    return std::find(seen.begin(), seen.end(), s) != seen.end();
  }
  std::map<std::string, PatchData> File() {
    std::map<std::string, PatchData> out;
    for (auto& e : NetworkBEManager::LoadPatchData()) out[e.chartName] = e;
    return out;
  }
};

TEST_F(PatchTest, FirstStartUnchangedAndOneChanged) {
  auto& be = Start();
  SignIn("patch-main");
  ASSERT_FALSE(std::filesystem::exists(FileManager::GetSavePath("patchdata.csv")));

  auto seen = RunPatch();
  ASSERT_EQ(be.PatchStateValue(), PatchState::EndLoad);
  EXPECT_TRUE(Saw(seen, PatchState::Downloading));
  auto file = File();
  EXPECT_EQ(file.size(), be.ChartFileIds().size());
  for (const auto& [name, id] : be.ChartFileIds()) EXPECT_EQ(file[name].fileId, id) << name;
  // English: no Korean chart, never the patch list itself.
  for (const auto& name : be.LoadedCharts()) {
    EXPECT_EQ(name.find("Kor"), std::string::npos) << name;
    EXPECT_NE(name, "PatchData");
  }
  EXPECT_NE(std::find(be.LoadedCharts().begin(), be.LoadedCharts().end(), "CardMetaEng"), be.LoadedCharts().end());
  // The file is the comma form with its header.
  std::ifstream in(FileManager::GetSavePath("patchdata.csv"));
  std::string header;
  std::getline(in, header);
  EXPECT_EQ(header, "num,chartName,fileId,versionCode,size");

  // Unchanged: nothing is downloaded.
  seen = RunPatch();
  EXPECT_FALSE(Saw(seen, PatchState::WaitDownload));
  EXPECT_FALSE(Saw(seen, PatchState::Downloading));
  EXPECT_TRUE(Saw(seen, PatchState::Check));
  EXPECT_EQ(std::count(seen.begin(), seen.end(), PatchState::EndLoad), 1);

  // One chart changed on the service: only it is downloaded; its version code is the list's + 1.
  const auto dir = server_->Dir() / "changed";
  std::filesystem::create_directories(dir);
  std::ifstream src(fw_test::ContentDir() / "charts" / "SoundMeta.json");
  Json sound = Json::parse(src);
  sound["rows"].push_back(sound["rows"][0]);
  sound["rows"].back()["name"] = "extra";
  std::ofstream(dir / "SoundMeta.json") << sound.dump();
  ASSERT_EQ(server_->Admin({"publish-charts", dir.string()}), 0);
  const auto before = File();
  be.ResetPatchState();
  be.StartPatch();
  ASSERT_TRUE(Until([&] { return be.PatchStateValue() == PatchState::WaitDownload; }));
  // The service's own patch chart changes with any chart, so it comes along.
  const auto& pending = NetworkBETestAccess::Pending(be);
  std::vector<std::string> names;
  int32_t total = 0;
  for (const auto& p : pending) {
    names.push_back(p.chartName);
    total += p.size;
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"PatchData", "SoundMeta"}));
  EXPECT_EQ(be.PatchTotalSize(), total);
  be.AcceptDownload();
  ASSERT_TRUE(Until([&] { return be.PatchStateValue() == PatchState::EndLoad; }));
  auto after = File();
  EXPECT_NE(after["SoundMeta"].fileId, before.at("SoundMeta").fileId);
  EXPECT_EQ(after["SoundMeta"].versionCode, before.at("SoundMeta").versionCode + 1);
  EXPECT_EQ(after["ConfigMeta"].fileId, before.at("ConfigMeta").fileId);
}

TEST_F(PatchTest, TrueIdAndAFailureAfterTwoCharts) {
  auto& be = Start();
  SignIn("patch-fail");
  be.StartPatch();
  ASSERT_TRUE(Until([&] { return be.PatchStateValue() == PatchState::WaitDownload; }));
  auto& pending = NetworkBETestAccess::Pending(be);
  ASSERT_GE(pending.size(), 4u);
  // A listed "True" counts as downloaded; the third real download fails.
  pending[0].fileId = "True";
  pending[3].fileId = "no-such-file";
  be.AcceptDownload();
  ASSERT_TRUE(Until([&] { return IntroErrorMsg() == "SaveChart"; }));
  Step(3);
  // Only the charts before the failure carry their new file id; the rest still read "0".
  std::map<std::string, std::string> ids;
  for (const auto& e : NetworkBEManager::LoadPatchData()) ids[e.chartName] = e.fileId;
  for (size_t i = 0; i < pending.size(); ++i) {
    const std::string expected = i == 0 ? "True" : i < 3 ? pending[i].fileId : "0";
    EXPECT_EQ(ids[pending[i].chartName], expected) << pending[i].chartName;
  }
}

TEST_F(PatchTest, MissingPatchChartDownloadsEveryChart) {
  auto& be = Start();
  SignIn("patch-nolist");
  RunPatch();
  ASSERT_EQ(be.PatchStateValue(), PatchState::EndLoad);
  // The list as if the service had no "PatchData" chart: every chart is pending, numbered from 1.
  NetworkBETestAccess::Listed(be).erase("PatchData");
  NetworkBETestAccess::Check(be);
  ASSERT_TRUE(Until([&] { return be.PatchStateValue() == PatchState::WaitDownload; }));
  const auto& pending = NetworkBETestAccess::Pending(be);
  ASSERT_EQ(pending.size(), be.ChartFileIds().size());
  for (size_t i = 0; i < pending.size(); ++i) EXPECT_EQ(pending[i].num, static_cast<int32_t>(i + 1));
}

TEST_F(PatchTest, KoreanLoadsKoreanChartsAndLanguageChangeReloadsOnlyThem) {
  StrMeta::SetLang(Const::LANG_KOREAN);
  auto& be = Start();
  SignIn("patch-kor");
  RunPatch();
  ASSERT_EQ(be.PatchStateValue(), PatchState::EndLoad);
  for (const auto& name : be.LoadedCharts()) EXPECT_EQ(name.find("Eng"), std::string::npos) << name;

  StrMeta::SetLang(Const::LANG_ENGLISH);
  bool done = false;
  [](NetworkBEManager& m, bool& flag) -> task::Task<void> {
    co_await m.StartLoadCharts(true);
    flag = true;
  }(be, done).Forget();
  ASSERT_TRUE(Until([&] { return done; }));
  EXPECT_EQ(be.PatchStateValue(), PatchState::EndLoad);
  ASSERT_FALSE(be.LoadedCharts().empty());
  for (const auto& name : be.LoadedCharts()) EXPECT_NE(name.find("Eng"), std::string::npos) << name;
}

TEST_F(PatchTest, ChartWithoutLocalCopyForcesOneDownloadAndOneEndLoad) {
  Start();
  SignIn("patch-force");
  RunPatch();
  // A chart's kept copy disappears: the next loading forces a download, and the patch ends once.
  std::filesystem::remove(NetworkBEManager::clientSettings->data_dir / "charts" / "ConfigMeta.json");
  auto seen = RunPatch();
  EXPECT_TRUE(Saw(seen, PatchState::ForceDownload));
  EXPECT_EQ(std::count(seen.begin(), seen.end(), PatchState::EndLoad), 1);
  EXPECT_TRUE(std::filesystem::exists(NetworkBEManager::clientSettings->data_dir / "charts" / "ConfigMeta.json"));
}

}  // namespace
