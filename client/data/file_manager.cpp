/*
 * Builds paths under the data root and writes text files through an atomic replace, turning a
 * failed result into an IoError.
 */
#include "client/data/file_manager.h"

#include <filesystem>

#include "platform/prefs/atomic_file.h"
#include "platform/prefs/paths.h"

std::string FileManager::PathForDocumentsFile(std::string_view name) {
  std::filesystem::path root = prefs::DataRoot();
  if (name.empty()) return root.string();
  // An absolute name replaces the root when joined, so pass relative names.
  return (root / std::filesystem::path(name)).string();
}

std::string FileManager::GetSavePath(std::string_view name) {
  // Plain concatenation keeps the name below data/ even with a leading slash.
  return PathForDocumentsFile("") + "/" + std::string(RootPathSaveData) + std::string(name);
}

std::string FileManager::PathCombine(std::string_view folder, std::string_view name) {
  return (std::filesystem::path(folder) / std::filesystem::path(name)).string();
}

void FileManager::WriteToFile(const std::string& path, std::string_view text) {
  auto result = prefs::WriteFileAtomic(path, text);
  if (!result) throw IoError("WriteToFile " + path + ": " + result.error);
}
