#pragma once
// The service locator: the page flow and popup manager of the current menu scene, the
// persistent managers of the process and the string table, with the operations that create
// them and the one handler of backend failures.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "client/data/str_meta.h"
#include "client/framework/matching_link.h"
#include "client/framework/relay_manager_base.h"
#include "client/framework/singleton.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

class FlowManager;
class PopupManager;
class NetworkBEManager;
class NetworkAnalytics;
class MetaDataManager;
class TutorialDataManager;
class SoundManager;

namespace engine::ui {
class Text;
}

// A component that owns a plain manager object, so plain managers live on the persistent
// object tree like the component managers.
template <class T>
class ManagedHolder : public engine::Component {
 public:
  T& Value() { return *value_; }

 private:
  std::unique_ptr<T> value_ = std::make_unique<T>();
};

class FacadeManager {
 public:
  static inline bool _isLoadOnce = false;
  static inline bool isActiveGlobal = false;
  static inline engine::Weak<engine::GameObject> manageObjects;

  static inline engine::Weak<FlowManager> Flow;
  static inline engine::Weak<PopupManager> Popup;
  static inline engine::Weak<LegacyNetBase> Net;
  static inline engine::Weak<NetworkBEManager> NetBE;
  static inline engine::Weak<RelayManagerBase> NetRelay;
  static inline engine::Weak<MatchingLink> Matching;  // the matchmaking overlay, while it lives
  static inline engine::Weak<NetworkAnalytics> NetAnalytics;
  static inline MetaDataManager* Meta = nullptr;  // owned by its holder on "ManageGlobalObjects"
  static inline engine::Weak<TutorialDataManager> Tuto;
  static inline engine::Weak<SoundManager> Sound;
  static inline std::unique_ptr<StrMeta> StringMeta;
  // The managers of subsystems above the framework attach themselves through these, in their
  // place of GlobalObjects' order; the program (and tests) install them before start-up.
  // An unset one is skipped with a log line.
  static inline std::function<void(engine::GameObject* root)> attachBackend;
  static inline std::function<void(engine::GameObject* root)> attachAnalytics;
  static inline std::function<void(engine::GameObject* root)> attachTutorial;

  // The managers of the realtime networking code, which lives above the framework: it
  // registers how each is attached under the global object before start-up. A factory left
  // empty attaches nothing (logged). Registrations outlive ResetForTests.
  static inline std::function<LegacyNetBase*(engine::GameObject* parent)> makeNet;
  static inline std::function<RelayManagerBase*(engine::GameObject* parent)> makeNetRelay;

  static void ActiveObjects(engine::GameObject* parent);
  static void GlobalObjects();
  template <class T>
  static T* AttachToObject(engine::GameObject* parent) {
    engine::GameObject* o = engine::GameObject::Create("ManageObject." + SimpleTypeName<T>(), parent);
    return o->AddComponent<T>();
  }
  static void InitTsvMeta();
  static void DeActiveObjects();
  static void NetworkException(const std::string& msg, const std::string& errorMsg);
  static void DebugView(engine::ui::Text* text, bool show) { (void)text, (void)show; }

  // Tests: forgets every manager and flag (the objects go with the world).
  static void ResetForTests();
};
