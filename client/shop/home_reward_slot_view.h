#pragma once
// One of the home page's four victory box slots: empty, a box waiting for its timer, a running
// timer with the dia that opens it at once, and a box ready to open. The home page decides
// each move; this view only shows it.
#include <cstdint>

#include "client/data/backend_records.h"
#include "platform/engine/component.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/task/task.h"

class HomeRewardSlotView : public engine::Component {
 public:
  const char* TypeName() const override { return "HomeRewardSlotView"; }
  static constexpr const char* Template = "UI/Lobby/VictorySlot";
  static constexpr const char* activeBGPath = "UI/Shop/victory_slot_on.png";
  static constexpr const char* deActiveBGPath = "UI/Shop/victory_slot_off.png";

  engine::Weak<engine::ui::Text> txt_EmptyStr, TimeText, RewardPriceText, RewardNameText, StandByText;
  engine::Weak<engine::ui::Image> RewardImage, RewardPriceImage, Background, Slider;
  engine::Weak<engine::GameObject> ImmediatelyOpen, activeTimer, standByTimer;

  static HomeRewardSlotView* Create(engine::GameObject* parent);

  void Init(int index);
  void ResetInfo();
  void SetRewardSlot(const RewardPackageDB& package, int64_t leftTime, bool isNew);
  void ActiveTimer();
  void ElapseTime(int64_t leftTime, int64_t totalTime);
  void CanOpenTreasure();
  void LanguageUpdate();

  int64_t InstantId = 0;
  float diaDownCutTime = 0;

 private:
  task::Task<void> Arrive();
  int boxIndex_ = 0;
};
