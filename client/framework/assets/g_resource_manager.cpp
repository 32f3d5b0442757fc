/*
 * Loads assets through the catalogue and keeps a release callback for each one that succeeds, so
 * that a whole group can be let go at once. Sprite sheets are also turned into tables from name to
 * sprite, cached by sheet key, and a sprite lookup loads the sheet only when the cache has no
 * table for it. The callback lists, the cache and the initialised flag are static, so all callers
 * share them.
 */
#include "client/framework/assets/g_resource_manager.h"

#include <cstdlib>
#include <filesystem>

#include "client/data/debugb.h"

std::string AssetInstanceName(std::string_view key) {
  std::string_view name = key;
  if (auto slash = name.rfind('/'); slash != std::string_view::npos) name = name.substr(slash + 1);
  // Only the last extension goes: "UI/a.b.prefab" gives "a.b", and a name without a dot stays
  // whole.
  if (auto dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(0, dot);
  return std::string(name);
}

void GResourceManager::initial() { UnloadAssetBundles(); }

std::string_view GResourceManager::ResourceTypeName(ResourceType type) {
  switch (type) {
    case ResourceType::prefab: return "prefab";
    case ResourceType::png: return "png";
    case ResourceType::jpg: return "jpg";
    case ResourceType::mp3: return "mp3";
    case ResourceType::wav: return "wav";
    case ResourceType::txt: return "txt";
  }
  // Reached only by a value outside the enum, such as one made by a cast.
  return "";
}

void GResourceManager::LogBundleMiss(const std::string& path, std::string_view name, ResourceType type) {
  Debugb::Log("LoadAssetBundle Failed => ", path, "/", name, ".", ResourceTypeName(type));
}

void GResourceManager::UnloadAssetBundles() {
  for (auto& [path, bundle] : _loadedBundles) bundle.clear();
  _loadedBundles.clear();
}

namespace {
void CountMissing(const engine::GameObject* object, int& missing) {
  for (size_t i = 0; i < object->ComponentCount(); ++i) {
    const engine::Component* c = object->ComponentAt(i);
    if (!c || c->IsDestroying()) ++missing;
  }
  for (const engine::GameObject* child : object->Children()) CountMissing(child, missing);
}
}  // namespace

int GResourceManager::Check(const engine::GameObject* object) {
  if (!object) return 0;
  int missing = 0;
  CountMissing(object, missing);
  Debugb::Log("missing component : ", object->Name(), " - count ", missing);
  return missing;
}

void GResourceManager::AddGeneratedAssetRoots() {
  static bool added = false;
  if (added) return;
  // Set before the folders are looked at, so a first call that finds none is not repeated later.
  added = true;
  namespace fs = std::filesystem;
  std::vector<fs::path> candidates;
  if (const char* build = std::getenv("SKYLATCH_BUILD_DIR")) candidates.push_back(fs::path(build) / "generated_assets");
#ifdef SKYLATCH_GENERATED_ASSETS_DIR
  candidates.emplace_back(SKYLATCH_GENERATED_ASSETS_DIR);
#endif
  // With an error code is_directory does not throw; a path that can't be examined counts as no
  // directory, and the next candidate is tried.
  std::error_code ec;
  for (const auto& c : candidates)
    if (fs::is_directory(c, ec)) {
      assets::Catalogue::Get().AddSearchRoot(c);
      return;
    }
}

void GResourceManager::Init() {
  AddGeneratedAssetRoots();
  // The flag turns true when the catalogue calls back, which may be after Init has returned;
  // LoadPrefab throws until then.
  assets::Catalogue::Get().Initialize([] { s_Initialized = true; });
}

bool GResourceManager::AssetExists(std::string_view key) { return assets::Catalogue::Get().Exists(key); }

task::Task<engine::render::TexturePtr> GResourceManager::LoadRenderTextureAsync(std::string key, bool cacheAutoDelete) {
  if (!AssetExists(key)) co_return nullptr;
  auto done = co_await assets::WhenLoaded(assets::Catalogue::Get().LoadRenderTexture(key));
  if (!done.Succeeded()) co_return nullptr;
  engine::render::TexturePtr value = done.Result();
  // The copy of the handle inside the callback is what ResetCache or ClearSelfCache later
  // releases, depending on the list.
  List(cacheAutoDelete).push_back([done] { done.Release(); });
  co_return value;
}

void GResourceManager::SetParent(engine::GameObject* object, engine::GameObject* parent) {
  if (!object) return;
  object->SetParent(parent, false);
  engine::Transform& t = object->GetTransform();
  // Done after the reparenting, because these local values are relative to the new parent.
  t.SetLocalScale({1, 1, 1});
  t.SetLocalPosition({0, 0, 0});
  t.SetLocalEuler({0, 0, 0});
  if (t.IsRect()) t.SetOffsets({0, 0}, {0, 0});
}

task::Task<GResourceManager::SpriteTablePtr> GResourceManager::LoadAtlasDictionary(std::string sheetKey) {
  if (auto it = spriteCache.find(sheetKey); it != spriteCache.end()) co_return it->second;
  auto done = co_await assets::WhenLoaded(assets::Catalogue::Get().LoadSpriteSheet(sheetKey));
  if (!done.Succeeded() || !done.Result()) {
    Debugb::LogError("[ERR] LoadAtlasDictionary Fail : ", sheetKey);
    co_return nullptr;
  }
  // Checked again because another caller may have stored the same sheet during the wait. The first
  // table stays, so everyone shares one.
  if (spriteCache.find(sheetKey) == spriteCache.end()) {
    auto table = std::make_shared<SpriteTable>();
    for (const auto& s : done.Result()->sprites) table->emplace(s.name, s);
    spriteCache.emplace(sheetKey, table);
  }
  // Each load that completes has its own handle, so it is listed even when another caller's table
  // is used.
  staticHandlers.push_back([done] { done.Release(); });
  co_return spriteCache.find(sheetKey)->second;
}

task::Task<GResourceManager::SpriteTablePtr> GResourceManager::GetSpriteDict(std::string sheetKey) {
  if (auto it = spriteCache.find(sheetKey); it != spriteCache.end()) co_return it->second;
  co_return co_await LoadAtlasDictionary(std::move(sheetKey));
}

task::Task<engine::render::Sprite> GResourceManager::GetSprite(std::string sheetKey, std::string spriteName) {
  SpriteTablePtr table = co_await GetSpriteDict(std::move(sheetKey));
  if (!table) co_return engine::render::Sprite{};
  // An unknown name gives an empty sprite, just as a failed sheet does, so the caller can't tell
  // the two apart.
  auto it = table->find(spriteName);
  co_return it == table->end() ? engine::render::Sprite{} : it->second;
}

void GResourceManager::GetSprite(std::string sheetKey, std::string spriteName,
                                 std::function<void(engine::render::Sprite)> callback) {
  // The values go in as parameters, not captures: a coroutine keeps its parameters in its own
  // frame, while captures would die with this temporary lambda at the end of the statement.
  [](std::string k, std::string n, std::function<void(engine::render::Sprite)> cb) -> task::Task<> {
    engine::render::Sprite s = co_await GetSprite(std::move(k), std::move(n));
    if (cb) cb(s);
  }(std::move(sheetKey), std::move(spriteName), std::move(callback))
                                                                    .Forget();
}

void GResourceManager::ResetCache() {
  // The list is moved out first, so a callback that leads to a new entry can't change the vector
  // being walked.
  auto handles = std::move(staticHandlers);
  staticHandlers.clear();
  for (auto& release : handles) release();
  for (auto& [key, table] : spriteCache)
    if (table) table->clear();
  spriteCache.clear();
}

void GResourceManager::ClearSelfCache() {
  auto handles = std::move(notAutoDeleteCacheHandlers);
  notAutoDeleteCacheHandlers.clear();
  for (auto& release : handles) release();
}

void GResourceManager::ResetForTests() {
  ResetCache();
  ClearSelfCache();
  UnloadAssetBundles();
  // AddGeneratedAssetRoots keeps its own flag through this, so a later Init does not add the
  // folder a second time.
  s_Initialized = false;
  m_Instance.Reset();
}
