// Start-up, the service locator, the once-only guards and the backend-failure path.
#include <gtest/gtest.h>

#include "client/framework/UI/flow_manager.h"
#include "client/framework/UI/popup_manager.h"
#include "client/framework/manage_object.h"
#include "client/framework/scene_init_manager.h"
#include "client/framework/sound_manager.h"
#include "client/net/backend/install.h"
#include "client/net/backend/network_be_manager.h"
#include "client/tutorial/install.h"
#include "platform/engine/game_object.h"
#include "tests/framework/framework_fixture.h"

using engine::GameObject;

namespace {

class StartupTest : public fw_test::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    // The installs come after the base SetUp, which resets process state and would wipe them, and
    // before StartAt, which creates the managers from them.
    InstallBackendManagers();
    InstallTutorialManager();
  }
};

int CountRoots(const std::string& name) {
  int n = 0;
  // The comparison adds 1 for each match. Objects already marked for destruction stay in the world
  // for a while and must not count as live roots.
  for (GameObject* r : engine::World::Get().Roots()) n += r->Name() == name && !r->IsDestroying();
  return n;
}

TEST_F(StartupTest, IntroSceneAttachesFlowAndCreatesManagersInOrder) {
  StartAt("SceneIntro");
  GameObject* global = GameObject::FindInWorld("ManageGlobalObjects");
  ASSERT_NE(global, nullptr);
  EXPECT_TRUE(global->SurvivesSceneLoad());
  std::vector<std::string> names;
  // Children are listed in the order they were created, so this comparison also pins the creation
  // order. A manager that relies on an earlier one depends on it.
  for (GameObject* c : global->Children()) names.push_back(c->Name());
  const std::vector<std::string> expected{"ManageObject.NetworkManager",      "ManageObject.NetworkBEManager",
                                          "ManageObject.NetworkRelayManager", "ManageObject.NetworkAnalytics",
                                          "ManageObject.MetaDataManager",     "ManageObject.TutorialDataManager",
                                          "ManageObject.SoundManager"};
  EXPECT_EQ(names, expected);
  ASSERT_TRUE(FacadeManager::NetBE);
  EXPECT_FALSE(FacadeManager::NetBE->IsInit()) << "no backend settings in this test";
  ASSERT_NE(FacadeManager::Sound->SFXPlayer, nullptr);
  EXPECT_TRUE(FacadeManager::Sound->BGMPlayer->Loop());

  // The scene managers hang under the scene's start-up object; the Intro page is open.
  GameObject* scene = GameObject::FindInWorld("SceneIntro");
  ASSERT_TRUE(FacadeManager::Flow && FacadeManager::Popup);
  EXPECT_EQ(FacadeManager::Flow->Owner()->Parent(), scene);
  EXPECT_EQ(FacadeManager::Flow->Owner()->Name(), "ManageObject.FlowManager");
  EXPECT_EQ(FacadeManager::Flow->CurStyle(), PopupStyle::Intro);
  ASSERT_NE(FacadeManager::Popup->GetPopup(PopupStyle::Intro), nullptr);
  ASSERT_EQ(FacadeManager::Flow->Nodes().size(), 1u);
  EXPECT_FALSE(FacadeManager::Flow->Nodes()[0].Data.has_value()) << "a [null] array is not kept";
}

TEST_F(StartupTest, SecondActivationInOneSceneChangesNothing) {
  StartAt("SceneIntro");
  auto* flow = FacadeManager::Flow.Get();
  const int relayInits = static_cast<fw_test::FakeRelayManager*>(FacadeManager::NetRelay.Get())->initCount;
  // A second start-up component and a direct call both try to activate again. The relay's Init
  // counter, the number of global roots and the absence of an "ActiveObjects" root show that
  // neither got past the once-only guard.
  GameObject::Create("Second")->AddComponent<SceneIntro>();
  FacadeManager::ActiveObjects(nullptr);
  Step();
  EXPECT_EQ(FacadeManager::Flow.Get(), flow);
  EXPECT_EQ(static_cast<fw_test::FakeRelayManager*>(FacadeManager::NetRelay.Get())->initCount, relayInits);
  EXPECT_EQ(CountRoots("ManageGlobalObjects"), 1);
  EXPECT_EQ(GameObject::FindInWorld("ActiveObjects"), nullptr);
}

TEST_F(StartupTest, BackendFailureReturnsToIntroWithoutSecondGlobals) {
  StartAt("SceneIntro");
  auto* relay = static_cast<fw_test::FakeRelayManager*>(FacadeManager::NetRelay.Get());
  const int relayInits = relay->initCount;

  // The failing call's name is stored first and the intro scene is then loaded again, which is why
  // frames must run before the scene is checked.
  FacadeManager::NetworkException("UpdateUserDB", "{\"error\":\"down\"}");
  EXPECT_EQ(IntroErrorMsg(), "UpdateUserDB");
  Step(3);
  EXPECT_EQ(engine::SceneManager::Get().ActiveScene(), "SceneIntro");
  EXPECT_EQ(CountRoots("ManageGlobalObjects"), 1);
  // The same pointer with an unchanged counter proves that the global managers were carried over
  // the scene load. The flow and popup managers belong to the scene, so they are new and hang
  // under the new SceneIntro object.
  EXPECT_EQ(FacadeManager::NetRelay.Get(), relay);
  EXPECT_EQ(relay->initCount, relayInits) << "no manager's Init runs twice";
  ASSERT_TRUE(FacadeManager::Flow);
  EXPECT_EQ(FacadeManager::Flow->Owner()->Parent(), GameObject::FindInWorld("SceneIntro"));
  ASSERT_NE(FacadeManager::Popup->GetPopup(PopupStyle::Intro), nullptr);
  EXPECT_EQ(IntroErrorMsg(), "UpdateUserDB") << "kept for the intro page to show";
}

TEST_F(StartupTest, BackendFailureWhileMatchingOnlyStoresTheName) {
  StartAt("SceneIntro");
  engine::SceneManager::Get().LoadSceneNow("SceneIngame");
  Step();
  EXPECT_FALSE(FacadeManager::Flow) << "scenes without a start-up component have no page flow";
  // While a match is being made the failure must not pull the player out of the scene. The name is
  // still stored, but the active scene stays SceneIngame.
  FacadeManager::NetRelay->IsMatching = true;
  FacadeManager::NetworkException("ServerTime", "timeout");
  Step(3);
  EXPECT_EQ(engine::SceneManager::Get().ActiveScene(), "SceneIngame");
  EXPECT_EQ(IntroErrorMsg(), "ServerTime");
}

TEST_F(StartupTest, StoredSignInIdReachesTheIntroPage) {
  LoginPacket login;
  login.Id = "guest-42";
  // Writes the sign-in through a separate AccountData, as an earlier run would have left it.
  AccountData(nullptr).Set(&login);
  // The facade must be rebuilt so that it reads the stored id instead of account data it already
  // holds. This has to happen before StartAt, which opens the intro page with that id.
  Singleton<DataFacade>::ResetInstance();
  StartAt("SceneIntro");
  ASSERT_EQ(FacadeManager::Flow->Nodes().size(), 1u);
  const auto& data = FacadeManager::Flow->Nodes()[0].Data;
  ASSERT_TRUE(data.has_value() && data->Get<IntroPageArgs>());
  EXPECT_EQ(data->Get<IntroPageArgs>()->signInId, "guest-42") << "the page opens with the stored sign-in id";
}

TEST_F(StartupTest, DataFacadeIsMadeOnFirstRead) {
  EXPECT_FALSE(Singleton<DataFacade>::HasInstance());
  // The result is unused; the read itself creates the facade.
  DataFacade::Account();
  EXPECT_TRUE(Singleton<DataFacade>::HasInstance());
  EXPECT_EQ(DataFacade::Matching().otherCharacter.num, 0);
  // Repeated reads return the same object, so a change made through one reference is seen by the
  // next reader.
  EXPECT_EQ(&DataFacade::Matching(), &DataFacade::Matching());
}

class Registered : public SingletonMB<Registered> {};

TEST_F(StartupTest, SingletonHoldersFollowTheirRules) {
  auto* a = GameObject::Create("a")->AddComponent<Registered>();
  EXPECT_EQ(Registered::Instance(), a);
  // Creating a second component silently takes over the instance, while an explicit SetInstance
  // refuses when one is already held. Here b holds the place, so setting a throws.
  auto* b = GameObject::Create("b")->AddComponent<Registered>();
  EXPECT_EQ(Registered::Instance(), b) << "the creation callback overwrites without the test";
  EXPECT_THROW(Registered::SetInstance(a), DuplicateInstanceError);
  try {
    // Called again because EXPECT_THROW checks the type but does not give access to the message.
    Registered::SetInstance(a);
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "An instance was created duplicate!");
  }

  // This holder makes its own object when asked for, names it after the type and keeps it across
  // scene loads.
  GResourceManager& r = GResourceManager::Instance();
  EXPECT_EQ(r.Owner()->Name(), "GResourceManager");
  EXPECT_TRUE(r.Owner()->SurvivesSceneLoad());
  EXPECT_EQ(&GResourceManager::Instance(), &r);
}

TEST_F(StartupTest, ManagedObjectBehaviourDestroysItsObject) {
  auto* m = GameObject::Create("m")->AddComponent<ManageObjectBehaviour>();
  // A weak handle is needed because the object will be gone when it is checked; a raw pointer
  // could not show that.
  engine::Weak<GameObject> o(m->Owner());
  m->UnInitialize();
  // Destruction takes effect during the next frame, not inside UnInitialize.
  Step();
  EXPECT_FALSE(o.Get());
}

}  // namespace
