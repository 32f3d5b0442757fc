#pragma once
// The lobby's top bar: the account's class icon and level gauge, the gold and dia counters
// (each following the account's value as it changes) and their plus buttons, which open the
// shop at its gold or dia goods.
#include <cstdint>
#include <vector>

#include "client/data/chart_enums.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

class GaugeSliderWithText;
class PopupLobby;

class LobbyTopInfoView : public engine::Component {
 public:
  const char* TypeName() const override { return "LobbyTopInfoView"; }
  engine::Weak<engine::ui::Text> ValueText;
  engine::Weak<engine::GameObject> PlusButton;
  void SetValueText(int64_t value);
};

class LobbyTopView : public engine::Component {
 public:
  enum class TopInfoType { GOLD = 0, DIA = 1 };
  const char* TypeName() const override { return "LobbyTopView"; }
  std::vector<engine::Weak<LobbyTopInfoView>> InfoViewList;
  engine::Weak<GaugeSliderWithText> AccountView;
  engine::Weak<engine::ui::Image> AccountClassIcon;

  LobbyTopInfoView* Info(TopInfoType type) const;
  void SetInfoViewValue(TopInfoType type, int64_t value);
  // The class icon, and the gauge with the account's experience in its level and its level.
  void SetAccountInfo(ClassType classType);
};

class LobbyTopPresenter : public engine::Component {
 public:
  const char* TypeName() const override { return "LobbyTopPresenter"; }
  // The shop sections the plus buttons open (`LobbyShopPresenter::SetScrollPos`).
  static constexpr int GoldSection = 2;
  static constexpr int DiaSection = 1;
  engine::Weak<LobbyTopView> View;

  void Init(PopupLobby& lobby);
  // Everything read again from the account.
  void Refresh();
};
