/*
 * Maps asset keys to files and hands out reference-counted handles to what was loaded from them.
 * The typed load functions pass Load a loader, which turns a key into a type-erased value, and an
 * unwrap function, which turns that value back into its type. Load defers the work through Later,
 * then shares one cache_ entry among the handles of the same kind and key until Release drops the
 * last reference. Clear raises epoch_, which cuts off both pending loads and handles from before
 * it. ResolveSprite stands apart: it works synchronously and keeps its own table of sheets,
 * outside the reference counts.
 */
#include "platform/assets/catalogue.h"

#include <nlohmann/json.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/frame_timer.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/templates/property_reader.h"
#include "platform/engine/templates/resources.h"
#include "platform/engine/time.h"
#include "platform/log/log.h"
#include "platform/prefs/atomic_file.h"

namespace assets {

namespace fs = std::filesystem;
using engine::render::Sprite;
using engine::render::Texture;
using engine::render::TexturePtr;

namespace {

// Looks only at the part after the last slash, so a dot in a folder name does not count: "a.b/c"
// has no extension. Without a slash, npos + 1 wraps to 0 and the whole key is searched. The result
// keeps its dot, as the comparisons below expect, and only the last one counts: "x.sheet.png"
// gives ".png".
std::string Extension(std::string_view key) {
  std::string_view name = key.substr(key.rfind('/') + 1);
  auto dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

std::string WithoutExtension(std::string_view key) {
  std::string ext = Extension(key);
  return std::string(key.substr(0, key.size() - ext.size()));
}

bool IsImage(const std::string& ext) { return ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".svg"; }
bool IsAudio(const std::string& ext) { return ext == ".mp3" || ext == ".wav" || ext == ".ogg"; }

}  // namespace

Catalogue& Catalogue::Get() {
  static Catalogue* c = new Catalogue();  // process lifetime: template sprite references use it
  return *c;
}

Catalogue::Catalogue() {
  // Installed when the first Get() builds the catalogue.
  engine::SetSpriteResolver([](std::string_view ref, Sprite& out) { return Catalogue::Get().ResolveSprite(ref, out); });
}

// Affects lookups made from now on, including loads already requested but not yet run. Assets in
// cache_ and sheets kept by ResolveSprite stay as they were loaded.
void Catalogue::SetRoot(fs::path root) {
  if (root.empty())
    root_.reset();
  else
    root_ = std::move(root);
}

fs::path Catalogue::Root() const { return root_ ? *root_ : engine::Resources::ContentRoot() / "assets"; }

// Extra roots are tried after Root(), in the order they were added, so an earlier one hides the
// same file in a later one.
void Catalogue::AddSearchRoot(fs::path root) { extra_roots_.push_back(std::move(root)); }

// The timer is created at the time of the call and tells the callback whether a later frame has
// begun. Returning true keeps the callback scheduled; returning false ends it after fn has run
// once.
void Catalogue::Later(std::function<void()> fn) {
  // The catalogue lives as long as the process.
  engine::Scheduler::Main().Add(engine::Lifetime::Process(), [timer = engine::FrameTimer(), fn = std::move(fn)]() {
    if (!timer.Started()) return true;  // not before the next frame
    fn();
    return false;
  });
}

void Catalogue::Initialize(std::function<void()> done) {
  if (initialized_) {
    if (done) Later(std::move(done));
    return;
  }
  // Queued before the check below, so a caller arriving while initialisation is pending is
  // notified by the pass already scheduled.
  if (done) init_waiters_.push_back(std::move(done));
  if (initializing_) return;
  initializing_ = true;
  Later([this] {
    initialized_ = true;
    initializing_ = false;
    // The list is moved out before any waiter runs, because a waiter may call Initialize again. As
    // initialized_ is already set, such a call goes through Later and leaves this loop's list
    // alone.
    auto waiters = std::move(init_waiters_);
    init_waiters_.clear();
    for (auto& w : waiters) w();
  });
}

// Does not check the path itself: callers pass only paths that passed IsSafeRelativePath or were
// derived from one. The error_code overload makes a file system error count as "not found" instead
// of throwing.
std::optional<fs::path> Catalogue::FindFile(const std::string& relative) const {
  std::error_code ec;
  fs::path p = Root() / relative;
  if (fs::is_regular_file(p, ec)) return p;
  for (const auto& r : extra_roots_) {
    p = r / relative;
    if (fs::is_regular_file(p, ec)) return p;
  }
  return std::nullopt;
}

std::optional<fs::path> Catalogue::Locate(std::string_view key) const {
  if (!engine::Resources::IsSafeRelativePath(key)) return std::nullopt;
  const std::string k(key);
  const std::string ext = Extension(key);
  if (ext == ".prefab") return FindFile(k + ".json");
  if (ext.empty()) {
    if (auto f = FindFile(k + ".json")) return f;
    return FindFile(k + ".prefab.json");
  }
  if (ext == ".renderTexture") return FindFile(k + ".json");
  // The exact file wins; substitutes are tried only when it is missing. So "a.png" falls back to
  // "a.svg", and "x.mp3" tries x.ogg, then x.wav.
  if (auto f = FindFile(k)) return f;
  const std::string stem = WithoutExtension(key);
  if (IsImage(ext)) return FindFile(stem + ".svg");
  if (IsAudio(ext))
    for (const char* alt : {".ogg", ".wav", ".mp3"})
      if (auto f = FindFile(stem + alt)) return f;
  return std::nullopt;
}

bool Catalogue::Exists(std::string_view key) const { return Locate(key).has_value(); }

// The cache stores shared_ptr<void>, so nothing checks the type at run time. For a given kind,
// loader and unwrap must agree on the stored type, and each kind must keep to one such type.
template <class T>
LoadHandle<T> Catalogue::Load(Kind kind, std::string_view key_view, Loader loader,
                              std::function<T(const std::shared_ptr<void>&)> unwrap) {
  auto state = std::make_shared<typename LoadHandle<T>::State>();
  state->key = std::string(key_view);
  LoadHandle<T> handle(state);
  const uint64_t epoch = epoch_;
  Later([this, kind, handle, loader = std::move(loader), unwrap = std::move(unwrap), epoch] {
    const std::string& key = handle.Key();
    // The loader does not run and Complete is not called for a request that was released, or
    // overtaken by Clear, while it waited.
    if (handle.Released() || epoch != epoch_) return;  // given back before it completed
    auto slot = std::make_pair(kind, key);
    // The lookup happens here and not at request time, so of two requests for one key made in the
    // same frame, the first loads and the second finds its entry.
    auto it = cache_.find(slot);
    std::shared_ptr<void> value;
    if (it != cache_.end()) {
      value = it->second.value;
    } else {
      value = loader(key);
      // Failures are not cached: a later request for the key runs the loader again.
      if (value) it = cache_.emplace(slot, Entry{0, value}).first;
    }
    if (!value) {
      handle.Complete(Status::Failed, T{}, nullptr);
      return;
    }
    // Counted before Complete, because a completion callback may release the handle at once, as
    // InstantiateAsync does. Counting afterwards could touch an entry already erased.
    ++it->second.refs;
    handle.Complete(Status::Succeeded, unwrap(value), [this, kind, key, epoch] { Release(kind, key, epoch); });
  });
  return handle;
}

void Catalogue::Release(Kind kind, const std::string& key, uint64_t epoch) {
  // Without this check, a handle from before Clear could take a reference away from a newer entry
  // with the same kind and key.
  if (epoch != epoch_) return;
  auto it = cache_.find({kind, key});
  if (it == cache_.end()) return;
  // With two handles, the first release leaves 1 and the entry stays; the second reaches 0 and
  // erases it.
  if (--it->second.refs <= 0) cache_.erase(it);
}

// One key can have an entry per kind: a texture handle and a sprite handle on the same key give 2.
int Catalogue::ReferenceCount(std::string_view key) const {
  int n = 0;
  for (const auto& [slot, e] : cache_)
    if (slot.second == key) n += e.refs;
  return n;
}

void Catalogue::Clear() {
  cache_.clear();
  ++epoch_;
}

LoadHandle<engine::TemplatePtr> Catalogue::LoadTemplate(std::string_view key) {
  return Load<engine::TemplatePtr>(
      Kind::Template, key,
      [this](const std::string& k) -> std::shared_ptr<void> {
        // A null return from any step of a loader becomes status Failed in Load.
        auto file = Locate(k);
        if (!file) return nullptr;
        auto text = prefs::ReadFile(*file);
        if (!text) return nullptr;
        // With exceptions turned off, bad JSON comes back as a discarded value, tested next.
        auto j = nlohmann::json::parse(*text, nullptr, false);
        if (j.is_discarded()) {
          slog::Warn("[assets] " + k + ": not valid JSON");
          return nullptr;
        }
        engine::TemplatePtr t = engine::ParseTemplateJson(j, k);
        // A pointer to the TemplatePtr is stored, and unwrap copies the inner pointer out, so
        // handles share one template.
        return t ? std::make_shared<engine::TemplatePtr>(t) : nullptr;
      },
      [](const std::shared_ptr<void>& v) { return *static_cast<engine::TemplatePtr*>(v.get()); });
}

LoadHandle<TexturePtr> Catalogue::LoadTexture(std::string_view key) {
  return Load<TexturePtr>(
      Kind::Texture, key,
      [this](const std::string& k) -> std::shared_ptr<void> {
        auto file = Locate(k);
        if (!file) return nullptr;
        TexturePtr t = Texture::Load(file->string());
        return t ? std::make_shared<TexturePtr>(t) : nullptr;
      },
      [](const std::shared_ptr<void>& v) { return *static_cast<TexturePtr*>(v.get()); });
}

LoadHandle<Sprite> Catalogue::LoadSprite(std::string_view key) {
  return Load<Sprite>(
      Kind::Sprite, key,
      [this](const std::string& k) -> std::shared_ptr<void> {
        auto file = Locate(k);
        if (!file) return nullptr;
        TexturePtr t = Texture::Load(file->string());
        if (!t) return nullptr;
        // The sprite is named after the file without folder or extension: "Cards/22000011.png"
        // gives "22000011".
        return std::make_shared<Sprite>(Sprite::FromTexture(t, fs::path(WithoutExtension(k)).filename().string()));
      },
      [](const std::shared_ptr<void>& v) { return *static_cast<Sprite*>(v.get()); });
}

LoadHandle<SpriteSheetPtr> Catalogue::LoadSpriteSheet(std::string_view key) {
  return Load<SpriteSheetPtr>(
      Kind::Sheet, key,
      [this](const std::string& k) -> std::shared_ptr<void> {
        // Needed here because the table is looked up through FindFile directly, without the check
        // in Locate.
        if (!engine::Resources::IsSafeRelativePath(k)) return nullptr;
        auto table_file = FindFile(WithoutExtension(k) + ".sheet.json");
        std::optional<std::string> table = table_file ? prefs::ReadFile(*table_file) : std::nullopt;
        std::optional<fs::path> image = Locate(k);
        if (table) {
          // The table may name its image (relative to the table's folder).
          auto j = nlohmann::json::parse(*table, nullptr, false);
          if (j.is_object() && j.contains("image") && j["image"].is_string()) {
            std::string rel = fs::path(k).parent_path().string();
            std::string name = j["image"].get<std::string>();
            std::string joined = rel.empty() ? name : rel + "/" + name;
            // An image named by the table replaces the one found from the key, with no way back:
            // if it is unsafe or missing, the load fails. For key "UI/a.png" and image "b.png" the
            // file is "UI/b.png".
            image = engine::Resources::IsSafeRelativePath(joined) ? FindFile(joined) : std::nullopt;
          }
        }
        if (!image) return nullptr;
        TexturePtr t = Texture::Load(image->string());
        if (!t) return nullptr;
        SpriteSheetPtr sheet = table ? ParseSpriteSheet(*table, t, k) : SingleSpriteSheet(t, k);
        return sheet ? std::make_shared<SpriteSheetPtr>(sheet) : nullptr;
      },
      [](const std::shared_ptr<void>& v) { return *static_cast<SpriteSheetPtr*>(v.get()); });
}

LoadHandle<TextPtr> Catalogue::LoadText(std::string_view key) {
  return Load<TextPtr>(
      Kind::Text, key,
      [this](const std::string& k) -> std::shared_ptr<void> {
        auto file = Locate(k);
        if (!file) return nullptr;
        auto text = prefs::ReadFile(*file);
        return text ? std::make_shared<TextPtr>(std::make_shared<const std::string>(std::move(*text))) : nullptr;
      },
      [](const std::shared_ptr<void>& v) { return *static_cast<TextPtr*>(v.get()); });
}

LoadHandle<AudioClipPtr> Catalogue::LoadAudioClip(std::string_view key) {
  return Load<AudioClipPtr>(
      Kind::Audio, key,
      [this](const std::string& k) -> std::shared_ptr<void> {
        auto file = Locate(k);
        if (!file) return nullptr;
        // Only the file's existence is checked. The clip keeps the requested key, while its path
        // may have another extension, such as x.ogg for "x.mp3".
        return std::make_shared<AudioClipPtr>(std::make_shared<const AudioClip>(AudioClip{k, *file}));
      },
      [](const std::shared_ptr<void>& v) { return *static_cast<AudioClipPtr*>(v.get()); });
}

LoadHandle<TexturePtr> Catalogue::LoadRenderTexture(std::string_view key) {
  return Load<TexturePtr>(
      Kind::RenderTexture, key,
      [this](const std::string& k) -> std::shared_ptr<void> {
        auto file = Locate(k);
        if (!file) return nullptr;
        auto text = prefs::ReadFile(*file);
        auto j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        // Each side has its own default: {"width": 512} gives 512 x 1920, and text that is not a
        // JSON object gives 1080 x 1920. Handles on the same key share one render target while the
        // entry is cached.
        int w = 1080, h = 1920;
        if (j.is_object()) {
          if (j.contains("width") && j["width"].is_number_integer()) w = j["width"].get<int>();
          if (j.contains("height") && j["height"].is_number_integer()) h = j["height"].get<int>();
        }
        if (w <= 0 || h <= 0 || w > 8192 || h > 8192) {
          slog::Warn("[assets] " + k + ": render texture size out of range");
          return nullptr;
        }
        TexturePtr t = Texture::CreateRenderTarget(w, h, k);
        return t ? std::make_shared<TexturePtr>(t) : nullptr;
      },
      [](const std::shared_ptr<void>& v) { return *static_cast<TexturePtr*>(v.get()); });
}

void Catalogue::InstantiateAsync(std::string_view key, engine::GameObject* parent,
                                 std::function<void(engine::GameObject*)> done) {
  engine::Weak<engine::GameObject> weak_parent(parent);
  // Remembered separately, since an empty weak reference alone cannot tell "no parent was asked
  // for" from "the parent was destroyed".
  const bool has_parent = parent != nullptr;
  auto handle = LoadTemplate(key);
  handle.OnCompleted([handle, weak_parent, has_parent, done = std::move(done)](const LoadHandle<engine::TemplatePtr>& h) {
    engine::GameObject* instance = nullptr;
    const engine::TemplatePtr& t = h.Result();
    if (!t) {
      slog::Debug("[assets] nothing to instantiate for " + h.Key());
    } else if (has_parent && !weak_parent.Alive()) {
      slog::Debug("[assets] parent of " + h.Key() + " went away before it loaded");
    } else {
      instance = engine::InstantiateTemplate(*t, weak_parent.Get());
    }
    // The instance keeps what it needs; the template itself is not held for it.
    handle.Release();
    // Runs after the release, with nullptr when the template failed to load or the parent is gone.
    if (done) done(instance);
  });
}

// Splits at the first '#': "UI/a.png#icon" looks up "icon" in the sheet of "UI/a.png". On false,
// out is left untouched.
bool Catalogue::ResolveSprite(std::string_view ref, Sprite& out) {
  // Resolved synchronously while a template is built; the sheets stay cached for the process.
  static std::map<std::string, SpriteSheetPtr, std::less<>> sheets;
  std::string_view key = ref, name;
  if (auto hash = ref.find('#'); hash != std::string_view::npos) {
    key = ref.substr(0, hash);
    name = ref.substr(hash + 1);
  }
  auto it = sheets.find(key);
  if (it == sheets.end()) {
    SpriteSheetPtr sheet;
    if (engine::Resources::IsSafeRelativePath(key)) {
      const std::string k(key);
      auto table_file = FindFile(WithoutExtension(k) + ".sheet.json");
      auto image = Locate(k);
      // Unlike LoadSpriteSheet, the table's image name is consulted only when the key itself finds
      // no image.
      if (table_file && !image) {
        auto j = nlohmann::json::parse(prefs::ReadFile(*table_file).value_or(""), nullptr, false);
        if (j.is_object() && j.contains("image") && j["image"].is_string()) {
          std::string rel = fs::path(k).parent_path().string();
          std::string joined = rel.empty() ? j["image"].get<std::string>() : rel + "/" + j["image"].get<std::string>();
          if (engine::Resources::IsSafeRelativePath(joined)) image = FindFile(joined);
        }
      }
      if (image) {
        TexturePtr t = Texture::Load(image->string());
        if (t) {
          auto table = table_file ? prefs::ReadFile(*table_file) : std::nullopt;
          sheet = table ? ParseSpriteSheet(*table, t, k) : SingleSpriteSheet(t, k);
        }
      }
    }
    // An empty sheet is stored too, so a key that failed once keeps failing without another look
    // at the disk. Clear does not reset this table.
    it = sheets.emplace(std::string(key), sheet).first;
  }
  if (!it->second) return false;
  // A reference without a name takes the first sprite of the sheet.
  if (name.empty()) {
    if (it->second->sprites.empty()) return false;
    out = it->second->sprites.front();
    return true;
  }
  const Sprite* s = it->second->Find(name);
  if (!s) return false;
  out = *s;
  return true;
}

}  // namespace assets
