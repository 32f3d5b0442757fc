#pragma once
// The one gate to the addressable assets: typed loads, template instances and sprites out of
// sprite sheets, by key. Every successful load keeps its own handle on one of two lists: the
// scene-lifetime list (released before each scene change) or the kept list (released when
// the lobby starts); the caller picks with `cacheAutoDelete`. Sprite sheets always have scene
// lifetime; template instances are not listed.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "client/framework/singleton.h"
#include "platform/assets/asset_tasks.h"
#include "platform/assets/catalogue.h"
#include "platform/engine/game_object.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/texture.h"
#include "platform/task/task.h"

// Raised by LoadPrefab before the asset system finished initialising.
class AssetsNotInitialized : public std::runtime_error {
 public:
  AssetsNotInitialized() : std::runtime_error("Whoa there friend!  We haven't init'd yet!") {}
};

class GResourceManager : public AutoSingletonMB<GResourceManager> {
 public:
  using SpriteTable = std::map<std::string, engine::render::Sprite, std::less<>>;
  using SpriteTablePtr = std::shared_ptr<SpriteTable>;

  const char* TypeName() const override { return "GResourceManager"; }

  static inline bool s_Initialized = false;

  // Starts the asset system's initialisation; does not wait.
  void Init();
  static bool AssetExists(std::string_view key);

  // T: engine::render::TexturePtr, engine::render::Sprite, assets::AudioClipPtr or
  // assets::TextPtr. An unknown key gives the empty value and takes no handle.
  template <class T>
  static task::Task<T> LoadAssetAsync(std::string key, bool cacheAutoDelete = true);
  template <class T>
  static void LoadAssetAsync(std::string key, std::function<void(T)> callback, bool cacheAutoDelete = true);
  template <class T>
  static task::Task<T> TryLoadAssetAsync(std::string key, bool cacheAutoDelete = true);
  static task::Task<engine::render::TexturePtr> LoadRenderTextureAsync(std::string key, bool cacheAutoDelete = true);

  // The instance named after the key's file (or null); T is a component type or GameObject.
  template <class T = engine::GameObject>
  static task::Task<T*> LoadPrefab(std::string key, engine::GameObject* parent, bool worldSpace = false);
  template <class T = engine::GameObject>
  static task::Task<T*> LoadPrefabAsync(std::string key, engine::GameObject* parent) {
    return LoadPrefab<T>(std::move(key), parent, false);
  }
  // Parent, unit scale, zero local position and rotation, zero rect offsets.
  static void SetParent(engine::GameObject* object, engine::GameObject* parent);

  static task::Task<engine::render::Sprite> GetSprite(std::string sheetKey, std::string spriteName);
  static void GetSprite(std::string sheetKey, std::string spriteName, std::function<void(engine::render::Sprite)> callback);
  static task::Task<SpriteTablePtr> GetSpriteDict(std::string sheetKey);
  static task::Task<SpriteTablePtr> LoadAtlasDictionary(std::string sheetKey);

  static void ResetCache();
  static void ClearSelfCache();

  // Remains of an older bundle loader, reached by nothing: a bundle is a folder of the
  // catalogue and an entry is path + name + "." + the file kind. The lookup never loads: a
  // miss records an empty entry and gives the empty value.
  static constexpr std::string_view ROOT_BUNDLE_PATH = "AssetBundles/";
  enum class ResourceType { prefab, png, jpg, mp3, wav, txt };
  static std::string_view ResourceTypeName(ResourceType type);
  template <class T>
  static T LoadAssetBundle(const std::string& path, std::string_view name, ResourceType type);
  static void UnloadAssetBundles();
  static size_t LoadedBundleCount() { return _loadedBundles.size(); }
  // Logs and gives the number of missing (null or removed) components of the object and
  // all its children.
  static int Check(const engine::GameObject* object);

  static size_t StaticHandleCount() { return staticHandlers.size(); }
  static size_t KeptHandleCount() { return notAutoDeleteCacheHandlers.size(); }
  static bool HasSheet(std::string_view key) { return spriteCache.find(key) != spriteCache.end(); }
  // Tests: releases everything and forgets the initialisation.
  static void ResetForTests();

  // The "Sounds/Effect/..." tree made from the sound recipes at build time.
  static void AddGeneratedAssetRoots();

 protected:
  void initial() override;

 private:
  using Release = std::function<void()>;
  static std::vector<Release>& List(bool cacheAutoDelete) { return cacheAutoDelete ? staticHandlers : notAutoDeleteCacheHandlers; }
  template <class T>
  static assets::LoadHandle<T> StartLoad(const std::string& key);

  static void LogBundleMiss(const std::string& path, std::string_view name, ResourceType type);

  static inline std::map<std::string, std::map<std::string, std::any>> _loadedBundles;
  static inline std::map<std::string, SpriteTablePtr, std::less<>> spriteCache;
  static inline std::vector<Release> staticHandlers;
  static inline std::vector<Release> notAutoDeleteCacheHandlers;
};

template <class T>
T GResourceManager::LoadAssetBundle(const std::string& path, std::string_view name, ResourceType type) {
  if (auto slash = name.rfind('/'); slash != std::string_view::npos) name = name.substr(slash + 1);
  const std::string entry = path + std::string(name) + "." + std::string(ResourceTypeName(type));
  auto& bundle = _loadedBundles[path];
  if (auto it = bundle.find(entry); it != bundle.end()) {
    if (const T* found = std::any_cast<T>(&it->second)) return *found;
    return T{};
  }
  bundle[entry] = std::any{};
  LogBundleMiss(path, name, type);
  return T{};
}

// A component with no fields and nothing to do at start or per frame.
class LoadAsset : public engine::Component {
 public:
  const char* TypeName() const override { return "LoadAsset"; }
};

// The file name of a key without its extension: "InGame/BattleGround.prefab" -> "BattleGround".
std::string AssetInstanceName(std::string_view key);

template <class T>
assets::LoadHandle<T> GResourceManager::StartLoad(const std::string& key) {
  auto& c = assets::Catalogue::Get();
  if constexpr (std::is_same_v<T, engine::render::TexturePtr>) return c.LoadTexture(key);
  else if constexpr (std::is_same_v<T, engine::render::Sprite>) return c.LoadSprite(key);
  else if constexpr (std::is_same_v<T, assets::AudioClipPtr>) return c.LoadAudioClip(key);
  else if constexpr (std::is_same_v<T, assets::TextPtr>) return c.LoadText(key);
  else static_assert(sizeof(T) == 0, "no typed load for this asset type");
}

template <class T>
task::Task<T> GResourceManager::TryLoadAssetAsync(std::string key, bool cacheAutoDelete) {
  auto done = co_await assets::WhenLoaded(StartLoad<T>(key));
  if (!done.Succeeded()) co_return T{};
  T value = done.Result();
  List(cacheAutoDelete).push_back([done] { done.Release(); });
  co_return value;
}

template <class T>
task::Task<T> GResourceManager::LoadAssetAsync(std::string key, bool cacheAutoDelete) {
  if (!AssetExists(key)) co_return T{};
  co_return co_await TryLoadAssetAsync<T>(std::move(key), cacheAutoDelete);
}

template <class T>
void GResourceManager::LoadAssetAsync(std::string key, std::function<void(T)> callback, bool cacheAutoDelete) {
  [](std::string k, std::function<void(T)> cb, bool autoDelete) -> task::Task<> {
    T value = co_await LoadAssetAsync<T>(std::move(k), autoDelete);
    if (cb) cb(value);
  }(std::move(key), std::move(callback), cacheAutoDelete)
                                                      .Forget();
}

template <class T>
task::Task<T*> GResourceManager::LoadPrefab(std::string key, engine::GameObject* parent, bool worldSpace) {
  (void)worldSpace;  // not passed on: instances are always placed by SetParent
  if (!s_Initialized) throw AssetsNotInitialized();
  engine::Weak<engine::GameObject> parentRef(parent);
  const bool hasParent = parent != nullptr;
  // Made under its parent, so a template whose root is a canvas keeps the rect it was drawn
  // with: made at the top it would take the screen's centred rect, and the zero offsets below
  // would then leave it, and every layer stretched over it, without any size.
  engine::GameObject* instance = co_await assets::InstantiateTask(key, parent);
  if (!instance) co_return nullptr;
  instance->SetName(AssetInstanceName(key));
  if (hasParent) {
    if (engine::GameObject* p = parentRef.Get(); p && !p->IsDestroying()) SetParent(instance, p);
  }
  if constexpr (std::is_same_v<T, engine::GameObject>) co_return instance;
  else co_return instance->GetComponent<T>();
}
