/*
 * Creates the client's managers and connects the data layer to them. ActiveObjects makes the flow
 * and popup managers, then calls GlobalObjects, whose own flag lets the surviving root and its
 * managers be built once. DeActiveObjects drops only the first pair, so a later ActiveObjects
 * rebuilds those and leaves the global ones alone. Network, backend, analytics and tutorial parts
 * come through functions registered beforehand; one that is absent is logged and start-up goes on.
 */
#include "client/framework/facade_manager.h"

#include "client/data/const.h"
#include "client/data/data_hooks.h"
#include "client/data/meta_data_manager.h"
#include "client/data/str_meta.h"
#include "client/framework/UI/flow_manager.h"
#include "client/framework/UI/message_manager.h"
#include "client/framework/UI/popup_manager.h"
#include "client/framework/assets/g_resource_manager.h"
#include "client/framework/const_scene.h"
#include "client/data/debugb.h"
#include "client/framework/sound_manager.h"
#include "client/framework/intro_error_word.h"
#include "platform/engine/clock.h"
#include "platform/engine/time.h"
#include "platform/engine/templates/resources.h"

void FacadeManager::ActiveObjects(engine::GameObject* parent) {
  // Repeated calls do nothing until DeActiveObjects clears the flag, so a second set of managers
  // is not attached.
  if (_isLoadOnce) return;
  _isLoadOnce = true;
  if (!parent) parent = engine::GameObject::Create("ActiveObjects");
  Flow = AttachToObject<FlowManager>(parent);
  Popup = AttachToObject<PopupManager>(parent);
  GlobalObjects();
}

namespace {
// What the data layer asks of the managers made here.
void WireDataHooks() {
  StrMeta::resourceLoader = [](std::string_view path) { return engine::Resources::LoadText(path); };
  Const::SetUtcNowSource([] { return engine::GetClock().UtcNow(); });
  Debugb::SetFrameSource([] {
    return std::pair<int64_t, int64_t>(engine::Time::FrameCount(),
                                       static_cast<int64_t>(engine::Time::UnscaledSinceStart() * 1e7));
  });
  // The lambdas read NetRelay when called, not when wired, so they may be set before it exists and
  // answer false until then.
  DataHooks::isSolo = [] { return FacadeManager::NetRelay && FacadeManager::NetRelay->IsSolo; };
  DataHooks::isTraining = [] { return FacadeManager::NetRelay && FacadeManager::NetRelay->IsTraining; };
  DataHooks::isAIAutoMatch = [] { return FacadeManager::NetRelay && FacadeManager::NetRelay->IsAIAutoMatch; };
  DataHooks::assetExists = [](std::string_view key) { return GResourceManager::AssetExists(key); };
  DataHooks::showToast = [](std::string_view text) { MessageManager::ShowNotice(std::string(text)); };
}
}  // namespace

void FacadeManager::GlobalObjects() {
  if (isActiveGlobal) return;
  isActiveGlobal = true;

  GResourceManager::Instance().Init();

  engine::GameObject* root = engine::GameObject::Create("ManageGlobalObjects");
  // The managers hang from this root, so it must outlive the menu scene switches or the global
  // handles would lose their objects.
  root->SetSurvivesSceneLoad(true);
  manageObjects = root;
  // Wired ahead of the Init calls below, so a manager that uses a hook while starting finds it
  // set.
  WireDataHooks();

  Net = makeNet ? makeNet(root) : nullptr;
  if (Net) Net->Init();
  else Debugb::LogWarning("[net] no legacy web client registered");
  if (attachBackend)
    attachBackend(root);
  else
    Debugb::LogWarning("[net] no backend manager installed");
  NetRelay = makeNetRelay ? makeNetRelay(root) : nullptr;
  if (NetRelay) NetRelay->Init();
  else Debugb::LogWarning("[net] no relay client manager registered");
  if (attachAnalytics)
    attachAnalytics(root);
  else
    Debugb::LogWarning("[net] no analytics manager installed");
  {
    engine::GameObject* o = engine::GameObject::Create("ManageObject.MetaDataManager", root);
    // A raw pointer into the holder component, valid only while that component lives; it is not
    // cleared by itself as a weak handle would be.
    Meta = &o->AddComponent<ManagedHolder<MetaDataManager>>()->Value();
    Meta->Init();
  }
  if (attachTutorial)
    attachTutorial(root);
  else
    Debugb::LogWarning("[tutorial] no tutorial data manager installed");
  Sound = AttachToObject<SoundManager>(root);
  Sound->Init();
}

void FacadeManager::InitTsvMeta() {
  StringMeta = std::make_unique<StrMeta>();
  StrMeta::Init();
}

void FacadeManager::DeActiveObjects() {
  // The handle is tested because the manager may already be gone, for instance with its scene.
  if (FlowManager* f = Flow.Get()) f->Destroy();
  Flow.Reset();
  if (PopupManager* p = Popup.Get()) p->Destroy();
  Popup.Reset();
  _isLoadOnce = false;
}

void FacadeManager::NetworkException(const std::string& msg, const std::string& errorMsg) {
  Debugb::Log("[net] NetworkException ", msg, " : ", errorMsg);
  // Stored before the matching test, so the text is kept even when the scene stays; outside
  // matching it is in place before the intro scene is requested.
  IntroErrorMsg() = msg;
  if (NetRelay && NetRelay->IsMatching) return;
  Const::LoadScene("SceneIntro");
}

// Clears both creation flags, the handles and the static hooks, so that the next ActiveObjects
// builds everything anew. It destroys no engine objects, and the registered make and attach
// functions stay as they are.
void FacadeManager::ResetForTests() {
  _isLoadOnce = false;
  isActiveGlobal = false;
  manageObjects.Reset();
  Flow.Reset();
  Popup.Reset();
  Net.Reset();
  NetBE.Reset();
  NetRelay.Reset();
  Matching.Reset();
  NetAnalytics.Reset();
  Meta = nullptr;
  Tuto.Reset();
  Sound.Reset();
  StringMeta.reset();
  DataHooks::isSolo = nullptr;
  DataHooks::isTraining = nullptr;
  DataHooks::isAIAutoMatch = nullptr;
  DataHooks::assetExists = nullptr;
  DataHooks::showToast = nullptr;
  DataHooks::logEvent = nullptr;
  StrMeta::resourceLoader = nullptr;
  Const::SetUtcNowSource(nullptr);
  Debugb::SetFrameSource(nullptr);
}
