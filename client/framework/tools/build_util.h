#pragma once
// Build-time helpers: command-line switches, the version code and the switch record. Nothing
// in the running game calls them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct BuildParam {
  bool UseDebug = false;
  bool UseProfiler = false;
  std::string GameMode;
  std::string GameVersion;
  int32_t VersionCode = 0;
  std::string AssetBundleVersion;
  std::string UseServerType;
  std::string ServerURL;
  std::string BuildTimeStamp;
  std::string PlatformType;
  std::string PatchGroup;
  bool UseMono = false;
  bool UseAAB = false;
};

class BuildUtil {
 public:
  static constexpr std::string_view ASSETBUNDLES_NAME = "assetbundles";
  static constexpr std::string_view JSON_NAME = "PatchList.txt";
  static constexpr std::string_view PLATFORM_NAME = "platformData";
  static constexpr std::string_view BUNDLE_LIST = "ABFactoryFileList.json";
  static constexpr std::string_view BUILD_VERSION_NAME = "build_version";
  static constexpr std::string_view JSON_EXT = ".json";
  static constexpr std::string_view ASSETBUNDLE_EXT = ".epic";
  static constexpr std::string_view OTHERFILE_PATH = "OtherFile";

  // The process's arguments (argv[0] first); set by the program's main.
  static void SetCommandLine(std::vector<std::string> args) { args_ = std::move(args); }

  // The argument after the first one equal to key, ignoring case; null (nullopt) when the key
  // is missing or last.
  static const std::string* GetCmdParam(std::string_view key);
  static std::string GetCmdParamString(std::string_view key, const std::string& fallback);
  static int32_t GetCmdParamInt(std::string_view key, int32_t fallback);
  static bool GetCmdParamBool(std::string_view key, bool fallback);
  static bool HasCmdParam(std::string_view key) { return GetCmdParam(key) != nullptr; }
  static bool CheckBatchMode();
  static BuildParam ReadParam();
  // 1.2.3 -> 1<<24 | 2<<16 | 3<<8; 1.2 -> 1<<16 | 2<<8; 1.2.3.4 adds 4; "" -> 0.
  static int32_t GetVersionCode(std::string_view version);
  static std::string GetPlatform() { return "android"; }

 private:
  static inline std::vector<std::string> args_;
};
