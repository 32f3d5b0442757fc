#pragma once
// What the data layer asks of subsystems that are wired in later by the framework: the relay
// client's match flags, the asset catalogue, the toast of the common dialogs and analytics.
// Unset hooks answer false / do nothing.
#include <functional>
#include <string_view>

struct DataHooks {
  static inline std::function<bool()> isSolo;         // NetworkRelayManager::IsSolo
  static inline std::function<bool()> isTraining;     // NetworkRelayManager::IsTraining
  static inline std::function<bool()> isAIAutoMatch;  // NetworkRelayManager::IsAIAutoMatch
  static inline std::function<bool(std::string_view key)> assetExists;  // GResourceManager::AssetExists
  static inline std::function<void(std::string_view text)> showToast;   // MessageManager toast
  static inline std::function<void(std::string_view name, std::string_view parameter, int value)> logEvent;

  static bool IsSolo() { return isSolo && isSolo(); }
  static bool IsTraining() { return isTraining && isTraining(); }
  static bool IsAIAutoMatch() { return isAIAutoMatch && isAIAutoMatch(); }
  static bool AssetExists(std::string_view key) { return assetExists && assetExists(key); }
  static void ShowToast(std::string_view text) {
    if (showToast) showToast(text);
  }
  static void LogEvent(std::string_view name, std::string_view parameter, int value) {
    if (logEvent) logEvent(name, parameter, value);
  }
};
