#pragma once
// Built-in resources loaded by path: texts (the string table) and object templates (screen
// templates "UI/Popup/Popup" + style, the match root "InGame/MainGame").
//
// A path names a file under <content>/resources/ without its extension; the first of
// <path>.json, <path>.tsv, <path>.txt, <path>.csv, <path> that exists is used. Some texts are
// authored elsewhere in content/ and mapped in: "data/stringMetaData" falls back to
// <content>/strings/stringMetaData.tsv. Templates are parsed once and cached.
//
// Paths are checked: absolute paths, "..", backslashes and empty segments are refused, so a
// path can never leave the resource folder. A missing resource gives nullptr / nullopt and
// one log line.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/templates/template.h"

namespace engine {

class GameObject;

class Resources {
 public:
  // The content folder: SKYLATCH_CONTENT_DIR, else the first "content" folder found from the
  // working directory or the executable's folder upwards. Overridable (tests, --content-dir).
  static std::filesystem::path ContentRoot();
  static void SetContentRoot(std::filesystem::path root);

  static bool Exists(std::string_view path);
  static std::optional<std::string> LoadText(std::string_view path);
  static TemplatePtr LoadTemplate(std::string_view path);
  // Instantiates a template; the instance carries the template's own name.
  static GameObject* Instantiate(std::string_view path, GameObject* parent = nullptr);

  // Maps a resource path onto a file relative to the content folder (used when nothing under
  // resources/ answers the path).
  static void AddFallback(std::string path, std::string content_relative_file);
  static void ClearCache();

  // True when `path` is a safe relative resource or asset path.
  static bool IsSafeRelativePath(std::string_view path);
};

}  // namespace engine
