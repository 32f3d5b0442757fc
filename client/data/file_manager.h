#pragma once
// Where the app's own data files live (the persistent data folder and its "data/" sub-folder)
// and how a text file is written.
#include <stdexcept>
#include <string>
#include <string_view>

class FileManager {
 public:
  static constexpr std::string_view RootPathSaveData = "data/";

  // Raised by WriteToFile; the message says what failed (never the text written).
  class IoError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  static std::string PathForDocumentsFile(std::string_view name);
  static std::string GetSavePath(std::string_view name);
  static std::string PathCombine(std::string_view folder, std::string_view name);
  // Replaces the file with the text (UTF-8, no byte-order mark). The new text goes to a
  // temporary file that is renamed over the old one, so a failed write never leaves a
  // truncated file. Creates the folder when missing. Throws IoError.
  static void WriteToFile(const std::string& path, std::string_view text);
};
