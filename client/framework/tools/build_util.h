#pragma once
// Build-time helpers: command-line switches, the version code and the switch record. Nothing
// in the running game calls them.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/task/cancellation.h"
#include "platform/task/task.h"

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

  // Name and value text of every property, in declaration order.
  std::vector<std::pair<std::string, std::string>> Properties() const;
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
  // The platform word of the build target: "android", "ios", "standalonewindows64", or
  // "standalonelinux64" on the desktop build of this system.
  static std::string GetPlatform();

  // The app's persistent data folder, and its asset-bundle folder for this platform.
  static std::string ROOT_PATH();
  static std::string LOCAL_PATH();  // ROOT_PATH + "/assetbundles/" + platform + "/"
  // The project data path the build tools work from (default: the content folder).
  static void SetDataPath(std::string path) { dataPath_ = std::move(path); }
  static std::string DataPath();
  // The data path with its last "/Assets" removed, plus "/build"; created when missing.
  static std::string GetBuildDirectory();

  enum class MemberKind { Property, Field };
  // "\n:: BuildParam ::\n" then "name:value" lines of that kind (the record has properties only).
  static std::string ToString(MemberKind kind, const BuildParam& param);
  // The number in DataPath() + "/../svn_revision.txt"; 0 when missing, empty or not a number.
  static int ReadRevisionFile();

  // Replaces the file (atomically, so a failed write keeps the old one). Throw
  // FileManager::IoError.
  static void WriteToFile(const std::string& path, std::string_view text);
  template <class T>
  static void SaveJsonFile(const std::string& path, const T& object) {
    WriteToFile(path, nlohmann::ordered_json(object).dump(4));
  }
  // The file's JSON as T; nothing when the file is missing or does not hold a T (logged).
  template <class T>
  static std::optional<T> LoadJsonFile(const std::string& path) {
    auto text = ReadText(path);
    if (!text) return std::nullopt;
    try {
      return nlohmann::ordered_json::parse(*text).get<T>();
    } catch (const std::exception& e) {
      LogBadJson(path, e.what());
      return std::nullopt;
    }
  }
  // The same, completing on a later frame.
  template <class T>
  static task::Task<std::optional<T>> LoadJsonFileAsync(std::string path) {
    co_await NextFrame({});
    co_return LoadJsonFile<T>(path);
  }
  // The file's text (UTF-8) on a later frame; nothing when it is missing. A cancelled token
  // fails it with task::OperationCanceled.
  static task::Task<std::optional<std::string>> ReadTextAsync(std::string path, task::CancellationToken token);
  // Creates the folder when missing and writes the bytes into a new file, on a later frame;
  // false (logged) after an error.
  static task::Task<bool> WriteBinaryAsync(std::string path, std::vector<uint8_t> bytes);

  // The process's resident memory in bytes (0 when it cannot be read).
  static int64_t MemoryCheck();

 private:
  static std::optional<std::string> ReadText(const std::string& path);
  static void LogBadJson(const std::string& path, const std::string& error);
  static task::Task<void> NextFrame(task::CancellationToken token);

  static inline std::vector<std::string> args_;
  static inline std::string dataPath_;
};
