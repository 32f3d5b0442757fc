#pragma once
// Typed access to the device preferences. Booleans are stored as the texts "True"/"False",
// integers natively; a read of a missing key stores the caller's default first.
#include <string_view>

class Pref {
 public:
  static bool GetBool(std::string_view key, bool defaultValue);
  static void SetBool(std::string_view key, bool value);
  static void SwitchBool(std::string_view key, bool defaultValue);
  static int GetInt(std::string_view key, int defaultValue);
  static void SetInt(std::string_view key, int value);
  static void SwitchInt(std::string_view key, int defaultValue);
  static bool HasKey(std::string_view key);
  // Deletes every stored preference.
  static void DeleteAll();
};
