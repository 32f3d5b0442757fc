/*
 * Builds the neutral device plugin with its helpers, passes network-type answers on to the waiting
 * callback and opens the balance log file.
 */
#include "client/framework/native_manager.h"

#include <charconv>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/prefs/paths.h"

void NativeManager::initial() {
  m_NativePlugin = std::make_unique<NativePluginBase>();
  m_Analytics = std::make_unique<NativeAnalytics>();
  m_NativeWebView = std::make_unique<NativeWebView>();
  // The helpers keep this raw pointer, so the plugin has to exist before they are initialised.
  m_Analytics->Init(m_NativePlugin.get());
  m_NativeWebView->Init(m_NativePlugin.get());
}

void NativeManager::OnNetworkType(const std::string& text) {
  if (!m_NetworkType) return;
  int value = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  (void)p;
  // Text that does not start with a number, empty text included, leaves the callback uncalled. The
  // callback stays stored, so a later answer reaches it too.
  if (ec == std::errc()) m_NetworkType(value);
}

void NativeManager::StartBalanceEventLog() {
  namespace fs = std::filesystem;
  const fs::path base = prefs::DataRoot();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_mon counts from 0 and nothing is zero-padded: 5 March, 14:07:09 gives "3_5_14_7_9.csv".
  const std::string name = std::to_string(local.tm_mon + 1) + "_" + std::to_string(local.tm_mday) + "_" +
                           std::to_string(local.tm_hour) + "_" + std::to_string(local.tm_min) + "_" +
                           std::to_string(local.tm_sec) + ".csv";
  std::error_code ec;
  fs::create_directories(base / "BalanceLogs", ec);
  m_BalancelogPath = (base / "BalanceLogs" / name).string();
  // The header row goes only into a new file, so a second start within the same second keeps the
  // rows already there.
  if (!fs::exists(m_BalancelogPath, ec)) {
    std::ofstream out(m_BalancelogPath, std::ios::binary);
    out << "시간,이벤트,상대 몬스터,캐릭터 이름,직업,레벨,맵이름,퀘스트,추천 전투력,내 전투력,장착주스,자동여부,현재 경험치,현재 골드\n";
  }
  BalanceLogEnable = true;
}
