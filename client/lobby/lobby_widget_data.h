#pragma once
// The widget wheel's shortcuts, in their order on the wheel, and what a tap on each does.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct LobbyWidgetData {
  int64_t Id = 0;
  int32_t OrderIndex = 0;
  std::string NameText;      // string-table id
  std::string DescText;      // shown as it stands
  std::string IconFileName;  // asset key of the icon
  bool IsOn = false;
};

// The one list the wheel and its edit menu share: the menu's new order is the wheel's.
using LobbyWidgetList = std::shared_ptr<std::vector<LobbyWidgetData>>;

namespace lobby_widgets {
constexpr int64_t FirstId = 90000001;
constexpr int64_t LastId = 90000011;
// The table, built afresh at every lobby start.
std::vector<LobbyWidgetData> Build();
}  // namespace lobby_widgets
