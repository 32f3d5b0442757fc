#include "client/framework/tools/build_util.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "client/framework/debugb.h"

namespace {
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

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
  return ec == std::errc() && p == v->data() + v->size() ? out : fallback;
}

bool BuildUtil::GetCmdParamBool(std::string_view key, bool fallback) {
  const std::string* v = GetCmdParam(key);
  if (!v) return fallback;
  return EqualsIgnoreCase(*v, "true");
}

bool BuildUtil::CheckBatchMode() {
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
    std::from_chars(piece.data(), piece.data() + piece.size(), v);
    pieces.push_back(v);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (pieces.size() <= 3) pieces.push_back(0);
  uint32_t code = 0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const size_t fromEnd = pieces.size() - 1 - i;
    code += static_cast<uint32_t>(pieces[i]) << ((fromEnd * 8) % 32);
  }
  return static_cast<int32_t>(code);
}
