#pragma once
// The home page's four victory box slots. Each lobby showing fills the free slots with the
// account's victory packages in inventory order; a tap on a waiting box starts its timer (the
// start is stored in the package, so it runs on across lobby scenes), and a tap on a running
// or finished one offers it in the buy-box popup, which opens it through
// `ShopPurchase::OpenVictoryBox`: the price, the package's removal and the rewards in one write.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "client/data/backend_records.h"
#include "client/data/const.h"
#include "platform/engine/component.h"
#include "platform/rx/disposable.h"

class HomeRewardSlotView;

class LobbyVictorySlots : public engine::Component {
 public:
  const char* TypeName() const override { return "LobbyVictorySlots"; }
  static constexpr int SlotCount = 4;

  struct Slot {
    bool isSet = false;
    int64_t instantId = 0;
    int64_t leftTime = 0;
    int64_t totalTime = 0;
    bool active = false;
    bool done = false;
  };

  // Makes the four slot views under `parent` (the home page); null without a parent.
  static LobbyVictorySlots* Create(engine::GameObject* parent);
  // The seconds left of a package: the whole wait while it was never started, else what is
  // left of it at `now`, at least 1.
  static int64_t LeftTime(const RewardPackageDB& package, int64_t totalTime, Const::SystemTime now);

  void Fill(Const::SystemTime now);
  void Touch(int index);
  void LanguageUpdate();
  const Slot& SlotAt(int index) const { return slots_[static_cast<size_t>(index)]; }
  HomeRewardSlotView* View(int index) const;
  // Runs after a box was opened (the lobby refreshes its bars).
  std::function<void()> onOpened;

 private:
  void Push(Const::SystemTime now, const RewardPackageDB& package, bool isNew);
  void StartTimer(int index);
  void Elapse(int index);
  void Offer(int index);
  void Opened(int index);
  std::array<Slot, SlotCount> slots_{};
  std::array<engine::Weak<HomeRewardSlotView>, SlotCount> views_{};
  std::array<rx::Disposable, SlotCount> timers_{};
};
