#pragma once
// The addressable asset catalogue: path-like keys ending in the file's extension, mapped to
// files under <content>/assets/ (and any extra search folder, e.g. generated sounds):
//
//   key                                   file
//   InGame/FieldObject/X.prefab           InGame/FieldObject/X.prefab.json   (a template)
//   Opening/OpeningScene2 (no extension)  Opening/OpeningScene2.json or .prefab.json
//   Cards/22000011.png                    Cards/22000011.png, else Cards/22000011.svg
//   UI/Ingame/ingame_sheet.png (sheet)    the image as above + UI/Ingame/ingame_sheet.sheet.json
//   Sounds/BGM/x.mp3                      Sounds/BGM/x.mp3, else x.ogg, else x.wav
//   Modeling/Map/Y.renderTexture          Modeling/Map/Y.renderTexture.json {"width", "height"}
//   anything else                         the key itself
//
// Every load and instantiation completes on a later frame than the request, through the
// engine scheduler (never inside the call). Each load takes its own handle and one reference
// on the loaded asset; the asset stays cached while any handle holds it. A key that no file
// answers, or a file that does not load, completes with status Failed and an empty result;
// nothing crashes. Keys that could leave the asset folder ("..", absolute) never exist.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/load_handle.h"
#include "platform/assets/sprite_sheet.h"
#include "platform/engine/object.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/templates/template.h"

namespace engine {
class GameObject;
}

namespace assets {

// An audio clip is its file: the audio layer opens it when it plays.
struct AudioClip {
  std::string key;
  std::filesystem::path path;
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;
using TextPtr = std::shared_ptr<const std::string>;

class Catalogue {
 public:
  static Catalogue& Get();

  // <content>/assets by default; an empty path sets the default again.
  void SetRoot(std::filesystem::path root);
  std::filesystem::path Root() const;
  void AddSearchRoot(std::filesystem::path root);

  // Starts initialisation; `done` runs on a later frame, once. Loads do not wait for it.
  void Initialize(std::function<void()> done = {});
  bool IsInitialized() const { return initialized_; }

  bool Exists(std::string_view key) const;
  std::optional<std::filesystem::path> Locate(std::string_view key) const;

  LoadHandle<engine::TemplatePtr> LoadTemplate(std::string_view key);
  LoadHandle<engine::render::TexturePtr> LoadTexture(std::string_view key);
  LoadHandle<engine::render::Sprite> LoadSprite(std::string_view key);  // the whole image
  LoadHandle<SpriteSheetPtr> LoadSpriteSheet(std::string_view key);
  LoadHandle<TextPtr> LoadText(std::string_view key);
  LoadHandle<AudioClipPtr> LoadAudioClip(std::string_view key);
  LoadHandle<engine::render::TexturePtr> LoadRenderTexture(std::string_view key);

  // Instantiates the template of `key` on a later frame under `parent` (nullptr: a root; a
  // parent destroyed meanwhile fails the request). `done` gets the instance or nullptr.
  void InstantiateAsync(std::string_view key, engine::GameObject* parent, std::function<void(engine::GameObject*)> done);

  // References held on a key's loaded asset (all kinds), for tests and leak checks.
  int ReferenceCount(std::string_view key) const;
  size_t LoadedCount() const { return cache_.size(); }
  // Drops every cached asset and forgets pending requests' references (tests, shutdown).
  void Clear();

  // Resolves template sprite references: "sheet.png#name" or an image key.
  bool ResolveSprite(std::string_view ref, engine::render::Sprite& out);

 private:
  Catalogue();
  enum class Kind { Template, Texture, Sprite, Sheet, Text, Audio, RenderTexture };
  struct Entry {
    int refs = 0;
    std::shared_ptr<void> value;
  };
  using Loader = std::function<std::shared_ptr<void>(const std::string& key)>;

  template <class T>
  LoadHandle<T> Load(Kind kind, std::string_view key, Loader loader,
                     std::function<T(const std::shared_ptr<void>&)> unwrap);
  void Release(Kind kind, const std::string& key, uint64_t epoch);
  std::optional<std::filesystem::path> FindFile(const std::string& relative) const;
  // Runs `fn` in the first scheduler pass of a later frame.
  static void Later(std::function<void()> fn);

  std::optional<std::filesystem::path> root_;
  std::vector<std::filesystem::path> extra_roots_;
  bool initialized_ = false;
  bool initializing_ = false;
  std::vector<std::function<void()>> init_waiters_;
  std::map<std::pair<Kind, std::string>, Entry> cache_;
  uint64_t epoch_ = 1;  // bumped by Clear, so handles of an older epoch release nothing
};

}  // namespace assets
