#pragma once
// A fresh client per test: stepped engine, prefs and data files in a temporary folder, the
// content folder of the repository, and every process-wide manager forgotten.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "client/data/meta_data_manager.h"
#include "client/data/str_meta.h"
#include "client/framework/UI/framework_components.h"
#include "client/framework/assets/g_resource_manager.h"
#include "client/framework/data_facade.h"
#include "client/framework/facade_manager.h"
#include "client/framework/scenes.h"
#include "client/framework/UI/popup_base.h"
#include "client/framework/intro_error_word.h"
#include "platform/engine/templates/component_registry.h"
#include "platform/assets/catalogue.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/templates/resources.h"
#include "platform/prefs/paths.h"
#include "tests/support/process_state.h"

namespace fw_test {

// The networking managers live above the framework; start-up attaches these in their place.
class FakeRelayManager : public RelayManagerBase {
 public:
  void Init() override { ++initCount; }
  int initCount = 0;
};
class FakeLegacyNet : public LegacyNetBase {
 public:
  void Init() override {}
};

inline void RegisterFakeNetworkManagers() {
  FacadeManager::makeNet = [](engine::GameObject* parent) -> LegacyNetBase* {
    return engine::GameObject::Create("ManageObject.NetworkManager", parent)->AddComponent<FakeLegacyNet>();
  };
  FacadeManager::makeNetRelay = [](engine::GameObject* parent) -> RelayManagerBase* {
    return engine::GameObject::Create("ManageObject.NetworkRelayManager", parent)->AddComponent<FakeRelayManager>();
  };
}

inline std::filesystem::path ContentDir() {
  const char* c = std::getenv("SKYLATCH_CONTENT_DIR");
  return c ? std::filesystem::path(c) : std::filesystem::path("content");
}

// The scenes of the subsystems above the framework a test binary brings (the lobby's
// "SceneMain"); set by a static initialiser of a file linked into that binary.
inline std::function<void()> registerAppScenes;

class FrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = std::filesystem::temp_directory_path() /
            ("fw_test_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(data_);
    FreshProcess();
  }
  // What a new client process has, on the data folder as it stands: nothing of the last run
  // but its files. A fixture that wants the backend installs it again after this.
  void FreshProcess() {
    engine_.reset();
    test_support::ResetProcessState();
    prefs::SetDataRoot(data_);
    engine::Resources::SetContentRoot(ContentDir());
    RegisterFakeNetworkManagers();
    StrMeta::SetLang(10);
    engine_ = std::make_unique<engine::Engine>(std::make_shared<engine::SteppedClock>());
    RegisterFrameworkComponents();
    RegisterPages();
  }
  // The intro page's template names a class of the title subsystem; framework tests get a
  // plain page in its place. Suites of the title screens register the real one.
  virtual void RegisterPages() {
    engine::ComponentRegistry::Get().Register<PopupBase>("PopupIntro").BindExplicit("Canvas", &PopupBase::Canvas);
  }
  void TearDown() override {
    engine_.reset();
    test_support::ResetProcessState();
    std::filesystem::remove_all(data_);
  }

  void Step(int frames = 1, double dt = 1.0 / 60.0) { engine_->Step(frames, dt); }
  // "SceneIntro" (or another registered scene) built and its first frame run.
  void StartAt(const std::string& scene) {
    RegisterScenes();
    if (registerAppScenes) registerAppScenes();
    engine::SceneManager::Get().LoadSceneNow(scene);
    Step(2);
  }
  // The sound chart loaded from content/charts (needs the persistent managers).
  void LoadSoundChart() {
    std::ifstream in(ContentDir() / "charts" / "SoundMeta.json");
    ASSERT_TRUE(in) << "SoundMeta.json";
    ASSERT_NE(FacadeManager::Meta, nullptr);
    FacadeManager::Meta->LoadChartSoundMeta(nlohmann::json::parse(in));
  }

  std::unique_ptr<engine::Engine> engine_;
  std::filesystem::path data_;
};

}  // namespace fw_test
