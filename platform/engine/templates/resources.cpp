/*
 * Finds files in the content folder by resource path and turns them into texts or cached object
 * templates. Locate checks the path, tries the extensions in order and then the mapped fallbacks;
 * LoadText and LoadTemplate read what it finds, and Instantiate builds objects from the loaded
 * template. The content root, the fallbacks and the template cache sit in one process-wide State.
 * The root is settled on first use and kept until SetContentRoot replaces it.
 */
#include "platform/engine/templates/resources.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

#include "platform/engine/game_object.h"
#include "platform/log/log.h"
#include "platform/prefs/atomic_file.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

struct State {
  std::optional<fs::path> root;
  std::map<std::string, std::string, std::less<>> fallbacks{{"data/stringMetaData", "strings/stringMetaData.tsv"}};
  std::map<std::string, TemplatePtr, std::less<>> templates;
};
State& S() {
  static State s;
  return s;
}

// Tests at most eight folders, starting with from itself. From /a/b it looks at /a/b/content, then
// /a/content, and accepts one only if it holds a resources or assets folder.
std::optional<fs::path> FindContentUpwards(fs::path from) {
  std::error_code ec;
  for (int i = 0; i < 8 && !from.empty(); ++i) {
    if (fs::is_directory(from / "content" / "resources", ec) || fs::is_directory(from / "content" / "assets", ec))
      return from / "content";
    // The parent of the file system root is the root itself, so the climb has to end there.
    if (from == from.parent_path()) break;
    from = from.parent_path();
  }
  return std::nullopt;
}

std::optional<fs::path> Locate(std::string_view path, bool template_only) {
  if (!Resources::IsSafeRelativePath(path)) {
    slog::Warn("[resources] refused path '" + std::string(path) + "'");
    return std::nullopt;
  }
  std::error_code ec;
  const fs::path base = Resources::ContentRoot() / "resources" / std::string(path);
  static const char* kTextExt[] = {".json", ".tsv", ".txt", ".csv", ""};
  static const char* kTemplateExt[] = {".json", ""};
  if (template_only) {
    for (const char* ext : kTemplateExt) {
      fs::path f = base;
      // Appending keeps dots in the path: "a.b" becomes "a.b.json", where replace_extension would
      // give "a.json".
      f += ext;
      if (fs::is_regular_file(f, ec)) return f;
    }
  } else {
    for (const char* ext : kTextExt) {
      fs::path f = base;
      f += ext;
      if (fs::is_regular_file(f, ec)) return f;
    }
  }
  auto fb = S().fallbacks.find(path);
  if (fb != S().fallbacks.end()) {
    fs::path f = Resources::ContentRoot() / fb->second;
    if (fs::is_regular_file(f, ec)) return f;
  }
  return std::nullopt;
}

}  // namespace

bool Resources::IsSafeRelativePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos)
    return false;
  size_t start = 0;
  // The <= lets a trailing slash show up as an empty last segment: for "a/" start reaches 2, equal
  // to the size, and the path is refused.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view seg = path.substr(start, end - start);
    if (seg.empty() || seg == "." || seg == "..") return false;
    start = end + 1;
  }
  return true;
}

fs::path Resources::ContentRoot() {
  State& s = S();
  if (s.root) return *s.root;
  if (const char* env = std::getenv("SKYLATCH_CONTENT_DIR"); env && *env) {
    s.root = fs::path(env);
    return *s.root;
  }
  std::error_code ec;
  if (auto found = FindContentUpwards(fs::current_path(ec))) {
    s.root = *found;
    return *s.root;
  }
  char exe[4096];
  // readlink adds no terminating zero, so one byte is held back for it.
  ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
  if (n > 0) {
    exe[n] = 0;
    if (auto found = FindContentUpwards(fs::path(exe).parent_path())) {
      s.root = *found;
      return *s.root;
    }
  }
  s.root = fs::path("content");
  return *s.root;
}

void Resources::SetContentRoot(fs::path root) {
  S().root = std::move(root);
  // Cached templates came from the old root. The fallbacks stay, as their files are looked up
  // relative to the current root.
  S().templates.clear();
}

void Resources::AddFallback(std::string path, std::string file) { S().fallbacks[std::move(path)] = std::move(file); }

void Resources::ClearCache() { S().templates.clear(); }

bool Resources::Exists(std::string_view path) {
  // Tested here first so that a refused path gives false without the warning Locate would log.
  if (!IsSafeRelativePath(path)) return false;
  return Locate(path, false).has_value();
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  auto file = Locate(path, false);
  if (!file) {
    slog::Warn("[resources] text not found: " + std::string(path));
    return std::nullopt;
  }
  auto text = prefs::ReadFile(*file);
  if (!text) slog::Warn("[resources] cannot read " + file->string());
  return text;
}

TemplatePtr Resources::LoadTemplate(std::string_view path) {
  auto& cache = S().templates;
  // Callers of the same path share one template, so its components' reported flags carry over from
  // one instance to the next.
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  auto file = Locate(path, true);
  if (!file) {
    slog::Warn("[resources] template not found: " + std::string(path));
    return nullptr;
  }
  auto text = prefs::ReadFile(*file);
  if (!text) {
    slog::Warn("[resources] cannot read " + file->string());
    return nullptr;
  }
  // With exceptions turned off, malformed text comes back as a discarded value.
  auto j = nlohmann::json::parse(*text, nullptr, false);
  if (j.is_discarded()) {
    slog::Warn("[templates] " + std::string(path) + ": not valid JSON");
    return nullptr;
  }
  // An unnamed root takes the template's own name (the file name).
  if (j.is_object() && !j.contains("name")) j["name"] = std::string(path.substr(path.rfind('/') + 1));
  TemplatePtr t = ParseTemplateJson(j, std::string(path));
  if (t) cache.emplace(std::string(path), t);  // a broken file is not cached: it may be fixed and retried
  return t;
}

GameObject* Resources::Instantiate(std::string_view path, GameObject* parent) {
  TemplatePtr t = LoadTemplate(path);
  if (!t) return nullptr;
  return InstantiateTemplate(*t, parent);
}

}  // namespace engine
