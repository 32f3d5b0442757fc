/*
 * Turns the stored command line into typed build switches, and supplies the version code, paths
 * and file access that build steps need. The typed getters go through GetCmdParam, and ReadParam
 * collects their results into one record. SetCommandLine has to run first, because with no
 * arguments every switch takes its fallback. The data path is likewise shared static state that
 * the build directory and revision lookups start from.
 */
#include "client/framework/tools/build_util.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "client/data/file_manager.h"
#include "client/data/debugb.h"
#include "platform/prefs/atomic_file.h"
#include "platform/task/waits.h"

namespace {
// The size test must come first, as std::equal reads as many characters from b as a holds. The
// casts matter because tolower is undefined for negative char values.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

// The pointer refers into args_, so it is good only until SetCommandLine replaces the list. The
// next argument is returned whatever it is: for "-UseDebug -UseMono", the value of -UseDebug is
// "-UseMono", which GetCmdParamBool reads as false.
const std::string* BuildUtil::GetCmdParam(std::string_view key) {
  for (size_t i = 0; i < args_.size(); ++i)
    if (EqualsIgnoreCase(args_[i], key)) return i + 1 < args_.size() ? &args_[i + 1] : nullptr;
  return nullptr;
}

std::string BuildUtil::GetCmdParamString(std::string_view key, const std::string& fallback) {
  const std::string* v = GetCmdParam(key);
  return v ? *v : fallback;
}

int32_t BuildUtil::GetCmdParamInt(std::string_view key, int32_t fallback) {
  const std::string* v = GetCmdParam(key);
  if (!v) return fallback;
  int32_t out = 0;
  auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), out);
  // The whole text must be a number that fits: "12" gives 12, while "12a", "+12" and "99999999999"
  // give the fallback.
  return ec == std::errc() && p == v->data() + v->size() ? out : fallback;
}

bool BuildUtil::GetCmdParamBool(std::string_view key, bool fallback) {
  const std::string* v = GetCmdParam(key);
  if (!v) return fallback;
  // A value that is present overrides the fallback even when it is not a boolean word, so "1"
  // gives false.
  return EqualsIgnoreCase(*v, "true");
}

bool BuildUtil::CheckBatchMode() {
  // Unlike GetCmdParam this is a case-sensitive substring search: "--batchMode" counts,
  // "-batchmode" does not.
  for (const auto& a : args_)
    if (a.find("-batchMode") != std::string::npos) return true;
  return false;
}

BuildParam BuildUtil::ReadParam() {
  BuildParam p;
  p.UseDebug = GetCmdParamBool("-UseDebug", false);
  p.UseProfiler = GetCmdParamBool("-UseProfiler", false);
  p.GameMode = GetCmdParamString("-GameMode", "");
  p.GameVersion = GetCmdParamString("-GameVersion", "");
  p.VersionCode = GetCmdParamInt("-VersionCode", 0);
  p.AssetBundleVersion = GetCmdParamString("-AssetBundleVersion", "");
  p.UseServerType = GetCmdParamString("-UseServerType", "");
  p.ServerURL = GetCmdParamString("-ServerURL", "");
  p.BuildTimeStamp = GetCmdParamString("-BuildTimeStamp", "");
  p.PlatformType = GetCmdParamString("-PlatformType", "");
  p.PatchGroup = GetCmdParamString("-PatchGroup", "");
  p.UseMono = GetCmdParamBool("-UseMono", false);
  p.UseAAB = GetCmdParamBool("-UseAAB", false);
  Debugb::Log("[build] GameVersion ", p.GameVersion, " VersionCode ", p.VersionCode, " Platform ", p.PlatformType);
  return p;
}

int32_t BuildUtil::GetVersionCode(std::string_view version) {
  if (version.empty()) return 0;
  std::vector<int64_t> pieces;
  size_t start = 0;
  while (true) {
    const size_t dot = version.find('.', start);
    std::string_view piece = version.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    int64_t v = 0;
    // Parsing stops at the first non-digit and leaves v at 0 when there is no number, so "3b"
    // counts as 3 and "x" as 0.
    std::from_chars(piece.data(), piece.data() + piece.size(), v);
    pieces.push_back(v);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  // One zero is added, not padding up to four pieces: "1.2" becomes 1, 2, 0 and gives 65536 + 512
  // = 66048, while "1.2.0" becomes 1, 2, 0, 0 and gives 16908288.
  if (pieces.size() <= 3) pieces.push_back(0);
  uint32_t code = 0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const size_t fromEnd = pieces.size() - 1 - i;
    // Pieces are added, so one above 255 carries into its neighbour: "1.0.256" gives the same code
    // as "1.1.0". The modulo keeps the shift below 32, where it would be undefined; with five
    // pieces the first is shifted by 0. Unsigned arithmetic makes overflow wrap.
    code += static_cast<uint32_t>(pieces[i]) << ((fromEnd * 8) % 32);
  }
  return static_cast<int32_t>(code);
}

std::vector<std::pair<std::string, std::string>> BuildParam::Properties() const {
  auto b = [](bool v) { return std::string(v ? "True" : "False"); };
  return {{"UseDebug", b(UseDebug)},
          {"UseProfiler", b(UseProfiler)},
          {"GameMode", GameMode},
          {"GameVersion", GameVersion},
          {"VersionCode", std::to_string(VersionCode)},
          {"AssetBundleVersion", AssetBundleVersion},
          {"UseServerType", UseServerType},
          {"ServerURL", ServerURL},
          {"BuildTimeStamp", BuildTimeStamp},
          {"PlatformType", PlatformType},
          {"PatchGroup", PatchGroup},
          {"UseMono", b(UseMono)},
          {"UseAAB", b(UseAAB)}};
}

// The choice is made at compile time, and a target matching none of the tests gets "android".
std::string BuildUtil::GetPlatform() {
#if defined(__ANDROID__)
  return "android";
#elif defined(__APPLE__) && defined(__ENVIRONMENT_IPHONE_OS_VERSION_MIN_REQUIRED__)
  return "ios";
#elif defined(_WIN32)
  return "standalonewindows64";
#elif defined(__linux__)
  return "standalonelinux64";
#else
  return "android";
#endif
}

std::string BuildUtil::ROOT_PATH() { return FileManager::PathForDocumentsFile(""); }

std::string BuildUtil::LOCAL_PATH() {
  return ROOT_PATH() + "/" + std::string(ASSETBUNDLES_NAME) + "/" + GetPlatform() + "/";
}

std::string BuildUtil::DataPath() {
  // A path from SetDataPath wins, then a non-empty environment variable, then "content" relative
  // to the working directory.
  if (!dataPath_.empty()) return dataPath_;
  const char* content = std::getenv("SKYLATCH_CONTENT_DIR");
  return content && *content ? content : "content";
}

std::string BuildUtil::GetBuildDirectory() {
  std::string path = DataPath();
  const size_t assets = path.rfind("/Assets");
  // 7 is the length of "/Assets": "/proj/Assets" becomes "/proj" and the result is "/proj/build".
  if (assets != std::string::npos) path.erase(assets, 7);
  path += "/build";
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // A failure is only logged; the caller still gets the path and meets the error when writing
  // there.
  if (ec) Debugb::LogError("[build] cannot create ", path, " : ", ec.message());
  return path;
}

std::string BuildUtil::ToString(MemberKind kind, const BuildParam& param) {
  std::string text = "\n:: BuildParam ::\n";
  if (kind == MemberKind::Property)
    for (const auto& [name, value] : param.Properties()) text += name + ":" + value + "\n";
  return text;
}

int BuildUtil::ReadRevisionFile() {
  auto text = ReadText(DataPath() + "/../svn_revision.txt");
  if (!text) return 0;
  // from_chars skips no leading whitespace and the check below wants the full text used, so both
  // ends are trimmed: "1234\n" gives 1234, "1234M" gives 0.
  std::string_view v = *text;
  while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front()))) v.remove_prefix(1);
  while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back()))) v.remove_suffix(1);
  int out = 0;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  return ec == std::errc() && p == v.data() + v.size() && !v.empty() ? out : 0;
}

void BuildUtil::WriteToFile(const std::string& path, std::string_view text) { FileManager::WriteToFile(path, text); }

std::optional<std::string> BuildUtil::ReadText(const std::string& path) { return prefs::ReadFile(path); }

void BuildUtil::LogBadJson(const std::string& path, const std::string& error) {
  Debugb::LogError("[build] not a readable JSON file ", path, " : ", error);
}

task::Task<void> BuildUtil::NextFrame(task::CancellationToken token) {
  return task::NextFrame(engine::Lifetime::Process(), std::move(token));
}

// The path is taken by value so that the coroutine owns it across the wait; a caller's temporary
// could be gone by then.
task::Task<std::optional<std::string>> BuildUtil::ReadTextAsync(std::string path, task::CancellationToken token) {
  co_await task::NextFrame(engine::Lifetime::Process(), token);
  token.ThrowIfCancellationRequested();
  co_return ReadText(path);
}

task::Task<bool> BuildUtil::WriteBinaryAsync(std::string path, std::vector<uint8_t> bytes) {
  co_await task::NextFrame(engine::Lifetime::Process());
  try {
    // Through a temporary file renamed over the old one, so a failed write leaves no torn file.
    FileManager::WriteToFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  } catch (const FileManager::IoError& e) {
    // Only IoError becomes false; any other exception reaches the awaiting caller.
    Debugb::LogError("[build] WriteBinaryAsync ", e.what());
    co_return false;
  }
  co_return true;
}

int64_t BuildUtil::MemoryCheck() {
  // The first two fields of statm are total and resident size, counted in pages, hence the
  // multiplication by the page size. Where /proc is absent the read fails and the result is 0.
  std::ifstream statm("/proc/self/statm");
  int64_t size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0;
  return resident * static_cast<int64_t>(sysconf(_SC_PAGESIZE));
}
