/*
 * Runs the boxes through waiting, counting and done, with slot state, view and timer in three
 * arrays that share one index. Fill reads the inventory and Push puts each new package in the
 * first free slot. Push, for a package already started, or the first Touch calls StartTimer, which
 * drives Elapse once a second until the slot is done. A later Touch goes to Offer, whose popup
 * close action calls Opened to free the slot. Views are held weakly, and the countdown goes on
 * without them.
 */
#include "client/lobby/lobby_victory_slots.h"

#include <chrono>

#include "client/data/account_data.h"
#include "client/data/character_meta_data.h"
#include "client/data/config_meta_data.h"
#include "client/data/const.h"
#include "client/data/level_meta_data.h"
#include "client/data/meta_data_manager.h"
#include "client/framework/UI/flow_manager.h"
#include "client/framework/data_facade.h"
#include "client/framework/facade_manager.h"
#include "client/lobby/lobby_view_util.h"
#include "client/net/backend/network_be_manager.h"
#include "client/shop/home_reward_slot_view.h"
#include "client/shop/popup_sub_buy_box.h"
#include "client/shop/victory_slot_rules.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/rx/timers.h"

namespace {
// Four slots in a row below the character picture, at 0.78 of the slot template's size.
constexpr float kSlotX[LobbyVictorySlots::SlotCount] = {-390.f, -130.f, 130.f, 390.f};
constexpr float kSlotY = -334.f;
constexpr float kSlotScale = 0.78f;

// The full wait in seconds, or 0 while the meta data or its config is not there; with 0 an
// unstarted box is done on its first tap.
int64_t TotalTime() {
  return FacadeManager::Meta && FacadeManager::Meta->Config ? FacadeManager::Meta->Config->GetInt("REWARD_OPEN_TIME") : 0;
}
}  // namespace

LobbyVictorySlots* LobbyVictorySlots::Create(engine::GameObject* parent) {
  if (!parent) return nullptr;
  engine::GameObject* root = engine::GameObject::Create("VictorySlots", parent);
  engine::Transform& rt = root->GetTransform();
  rt.SetIsRect(true);
  rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  // A zero-sized root anchored at the parent's centre makes the slot positions offsets from that
  // centre.
  rt.SetSizeDelta({0, 0});
  auto* slots = root->AddComponent<LobbyVictorySlots>();
  for (int i = 0; i < SlotCount; ++i) {
    HomeRewardSlotView* view = HomeRewardSlotView::Create(root);
    // A view that could not be made leaves its handle empty; the slot still exists, and View
    // returns null for it.
    if (!view) continue;
    auto& t = view->Owner()->GetTransform();
    t.SetAnchoredPosition({kSlotX[i], kSlotY});
    t.SetLocalScale({kSlotScale, kSlotScale, 1.f});
    view->Init(i);
    slots->views_[static_cast<size_t>(i)] = engine::Weak<HomeRewardSlotView>(view);
    engine::Weak<LobbyVictorySlots> self(slots);
    lobby_view::OnClick(view->Owner(), [self, i] {
      if (auto* s = self.Get()) s->Touch(i);
    });
  }
  return slots;
}

HomeRewardSlotView* LobbyVictorySlots::View(int index) const {
  if (index < 0 || index >= SlotCount) return nullptr;
  return views_[static_cast<size_t>(index)].Get();
}

int64_t LobbyVictorySlots::LeftTime(const RewardPackageDB& package, int64_t totalTime, Const::SystemTime now) {
  if (package.OpenDate.empty()) return totalTime;
  const auto opened = Const::ParseTimeStamp(package.OpenDate);
  // An unreadable start counts as just started rather than as already finished.
  if (!opened) return totalTime < 1 ? 1 : totalTime;
  const int64_t gone = std::chrono::duration_cast<std::chrono::seconds>(now - *opened).count();
  const int64_t left = totalTime - gone;
  // With a wait of 3600, a box started 600 seconds ago has 3000 left, and one started 7200 seconds
  // ago would have -3600 and gets 1. That last second is used up by the immediate tick in
  // StartTimer, which marks the box done by the usual path.
  return left < 1 ? 1 : left;
}

void LobbyVictorySlots::Fill(Const::SystemTime now) {
  AccountData& account = DataFacade::Account();
  bool anyNew = false;
  for (auto& package : account.user().Inventory.Rewards) {
    if (package.Type != RewardType::RewardBox) continue;
    bool shown = false;
    // Packages are matched by InstantId, so calling Fill again neither adds a box twice nor
    // disturbs a running countdown.
    for (const auto& s : slots_) shown = shown || (s.isSet && s.instantId == package.InstantId);
    if (shown) continue;
    // Push must get IsNew before it is cleared below, or the view would never learn that the box
    // is new. The loop holds a reference, so clearing it changes the account's own record, which
    // is saved once after the loop.
    Push(now, package, package.IsNew);
    if (package.IsNew) {
      package.IsNew = false;
      anyNew = true;
    }
  }
  if (anyNew) account.UpdateUserDB();
}

void LobbyVictorySlots::Push(Const::SystemTime now, const RewardPackageDB& package, bool isNew) {
  int index = -1;
  // The lowest free index wins: with slots 0 and 2 taken, the box goes to slot 1. Boxes already
  // placed never move.
  for (int i = 0; i < SlotCount && index < 0; ++i)
    if (!slots_[static_cast<size_t>(i)].isSet) index = i;
  if (index < 0) return;  // every slot holds a box; this one waits for a free slot
  Slot& slot = slots_[static_cast<size_t>(index)];
  slot = Slot{};
  slot.isSet = true;
  slot.instantId = package.InstantId;
  slot.totalTime = TotalTime();
  slot.leftTime = LeftTime(package, slot.totalTime, now);
  if (auto* v = View(index)) v->SetRewardSlot(package, slot.leftTime, isNew);
  // A stored start means the box was tapped earlier, so its countdown resumes without another tap.
  if (!package.OpenDate.empty()) StartTimer(index);
}

void LobbyVictorySlots::StartTimer(int index) {
  Slot& slot = slots_[static_cast<size_t>(index)];
  if (auto* v = View(index)) v->ActiveTimer();
  slot.active = true;
  // This takes one second off straight away, so a fresh wait of 3600 shows 3599 at once.
  Elapse(index);  // the first tick comes at once
  auto& timer = timers_[static_cast<size_t>(index)];
  timer.Dispose();
  // A box finished by that first tick needs no interval. Otherwise the timer replaces the disposed
  // one, so a slot never counts down twice as fast.
  if (slot.done) return;
  engine::Weak<LobbyVictorySlots> self(this);
  timer = rx::Interval(1.0, this).Subscribe([self, index](const int64_t&) {
    if (auto* s = self.Get()) s->Elapse(index);
  });
}

void LobbyVictorySlots::Elapse(int index) {
  Slot& slot = slots_[static_cast<size_t>(index)];
  // Guards against a tick for a freed or finished slot, so CanOpenTreasure runs once per box.
  if (!slot.isSet || slot.done) return;
  slot.leftTime -= 1;
  HomeRewardSlotView* view = View(index);
  if (view) view->ElapseTime(slot.leftTime, slot.totalTime);
  if (slot.leftTime > 0) return;
  slot.leftTime = 0;
  slot.done = true;
  timers_[static_cast<size_t>(index)].Dispose();
  if (view) view->CanOpenTreasure();
}

void LobbyVictorySlots::Touch(int index) {
  if (index < 0 || index >= SlotCount) return;
  Slot& slot = slots_[static_cast<size_t>(index)];
  if (!slot.isSet) return;
  // `active` stays true after the countdown ends, so running and finished boxes both go to the
  // offer and the start is never stored twice from here.
  if (slot.active) return Offer(index);
  StartTimer(index);
  // The start is stored with the package (server time, as UTC) so the timer runs on.
  NetworkBEManager* be = FacadeManager::NetBE.Get();
  if (!be) return;
  const int64_t id = slot.instantId;
  // The countdown already runs on screen while the server time is fetched; the reply only stores
  // the start.
  be->ServerTime(this, [id](std::optional<Const::SystemTime> now) {
    if (!now) return;
    AccountData& account = DataFacade::Account();
    // Looked up again by id because the inventory may have changed before the reply came. A
    // package that is gone is skipped, and a start already stored is kept.
    RewardPackageDB* package = account.user().Inventory.GetPackage(id);
    if (!package || !package->OpenDate.empty()) return;
    package->OpenDate = Const::ToTimeStamp(*now);
    account.UpdateUserDB();
  });
}

void LobbyVictorySlots::Offer(int index) {
  const Slot& slot = slots_[static_cast<size_t>(index)];
  const RewardPackageDB* package = DataFacade::Account().user().Inventory.GetPackage(slot.instantId);
  MetaDataManager* meta = FacadeManager::Meta;
  if (!package || !meta || !FacadeManager::Flow) return;
  const RewardCheckData* reward = meta->RewardCheck ? meta->RewardCheck->GetRewardCheckData(package->RewardId) : nullptr;
  if (!reward) return;
  const HomeRewardSlotView* view = View(index);
  // A finished box costs nothing; a running one is priced from the seconds still left and the
  // view's cut time, or 0 when there is no view.
  const int32_t price = slot.done ? 0 : VictorySlotRules::InstantOpenPrice(slot.leftTime, view ? view->diaDownCutTime : 0.f);
  // The substitute for a package without a theme only decides which box picture is used; the popup
  // still receives the package's own theme below.
  const ThemaType theme = package->ReceiveThemaType == ThemaType::None ? static_cast<ThemaType>(2) : package->ReceiveThemaType;
  const bool demon = meta->Character && meta->Character->GetThemaToRaces(theme) == RacesType::Demon;
  PopupSubBuyBox::Args box;
  box.id = package->RewardId;
  box.price = price;
  box.sprite = demon ? "reward_box_demon" : "reward_box_runner";
  box.box = reward->rewardName;
  box.theme = package->ReceiveThemaType;
  box.priceType = PriceType::Dia;
  box.victoryId = slot.instantId;
  FacadeManager::Flow->ChangeSubPopup(std::move(box));
  engine::Weak<LobbyVictorySlots> self(this);
  FacadeManager::Flow->PushSubPopupCloseAction(PopupStyle::SubLobbyBuyBox, [self, index] {
    if (auto* s = self.Get()) s->Opened(index);
  });
}

void LobbyVictorySlots::Opened(int index) {
  // The package already left the inventory in the write that gave its rewards.
  slots_[static_cast<size_t>(index)] = Slot{};
  timers_[static_cast<size_t>(index)].Dispose();
  if (auto* v = View(index)) v->ResetInfo();
  if (onOpened) onOpened();
}

void LobbyVictorySlots::LanguageUpdate() {
  for (int i = 0; i < SlotCount; ++i) {
    HomeRewardSlotView* v = View(i);
    const Slot& s = slots_[static_cast<size_t>(i)];
    if (!v) continue;
    // Only the fixed labels change; a running timer keeps its own texts.
    if (!s.isSet || !s.active) v->LanguageUpdate();
  }
}
