#pragma once
// The front every user of delimited text goes through: it fixes the settings for reading a
// text, reading a file of the documents folder and saving a file.
#include <optional>
#include <string>
#include <vector>

#include "client/data/csv_serializer.h"
#include "client/data/debugb.h"
#include "client/data/file_manager.h"
#include "platform/prefs/atomic_file.h"

template <class T>
class CSVLoader {
 public:
  static constexpr char Separator = '\t';
  static constexpr const char* Extension = ".csv";

  // No quoting, no row numbers. Throws InvalidCsvFormatException.
  static std::vector<T> LoadText(std::string_view text, char separator) {
    CsvSerializer<T> serializer;
    serializer.Separator = separator;
    serializer.UseTextQualifier = false;
    serializer.UseLineNumbers = false;
    return serializer.DeserializeStream(text);
  }

  // The text of "{documents}/{path}/{type name}.csv", or nothing (logged) when it is missing.
  static std::optional<std::string> LoadCSVData(const std::string& path, const std::string& fileName) {
    std::string full = FileManager::PathForDocumentsFile("") + "/" + path + "/" + fileName + Extension;
    auto text = prefs::ReadFile(full);
    if (!text) Debugb::Warn(fileName + " Class Not Found File -> " + full);
    return text;
  }

  // TAB-separated, quoted values, no row numbers.
  static std::optional<std::vector<T>> Load(const std::string& path) {
    auto text = LoadCSVData(path, std::string(T::CsvTypeName));
    if (!text) return std::nullopt;
    CsvSerializer<T> serializer;
    serializer.Separator = Separator;
    serializer.UseTextQualifier = true;
    serializer.UseLineNumbers = false;
    return serializer.DeserializeStream(*text);
  }

  // Replaces the file with the records; no quoting, no row numbers. Throws FileManager::IoError.
  static void Save(const std::string& path, const std::vector<T>& records, char separator) {
    CsvSerializer<T> serializer;
    serializer.Separator = separator;
    serializer.UseTextQualifier = false;
    serializer.UseLineNumbers = false;
    FileManager::WriteToFile(path, serializer.Serialize(records));
  }
};
