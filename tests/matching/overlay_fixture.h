#pragma once
// The client brought up at the lobby scene with the real networking managers (no relay
// address, so a search cannot sign in and only the training fallback can end it), the
// content charts loaded, a signed-in account and the matchmaking overlay made.
#include "client/data/chart_folder.h"
#include "client/matching/lobby_matching_presenter.h"
#include "client/net/relay/network_relay_manager.h"
#include "tests/framework/framework_fixture.h"

namespace matching_test {

class OverlayTest : public fw_test::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    NetworkRelayManager::Register();
    engine::SceneManager::Get().Register("SceneTraining", [] { engine::GameObject::Create("SceneTraining"); });
    StartAt("SceneIntro");
    LoadChartFolder(*FacadeManager::Meta, fw_test::ContentDir() / "charts", StrMeta::GetLang());
    LoginPacket login;
    login.NickName = "하늘빛";
    DataFacade::Account().Set(&login);
    SelectCharacter(RacesType::Runner);
    overlay_ = LobbyMatchingPresenter::Create();
    ASSERT_NE(overlay_, nullptr);
    overlay_->Init();
    Step(2);
  }
  void SelectCharacter(RacesType side) {
    const CharacterData* c = FacadeManager::Meta->Character->GetFirstInfluenceTypeCharacter(side);
    ASSERT_NE(c, nullptr);
    DataFacade::Account().SelectCharacter(*c);
  }
  void Seconds(double s) { Step(static_cast<int>(s * 60 + 0.5)); }
  NetworkRelayManager* Relay() { return NetworkRelayManager::Instance(); }

  LobbyMatchingPresenter* overlay_ = nullptr;
};

}  // namespace matching_test
