/*
 * Shows one reward box slot by switching child objects, texts and sprites; it runs no countdown of
 * its own. The expected order is Init, SetRewardSlot when there is a box, ActiveTimer when its
 * countdown starts, ElapseTime with new times, then CanOpenTreasure, while ResetInfo goes back to
 * empty. The later steps change just what differs from the step before, so skipping one leaves
 * parts of an older state on screen.
 */
#include "client/shop/home_reward_slot_view.h"

#include "client/data/character_meta_data.h"
#include "client/data/config_meta_data.h"
#include "client/data/meta_data_manager.h"
#include "client/data/str_meta.h"
#include "client/framework/facade_manager.h"
#include "client/shop/shop_texts.h"
#include "client/shop/shop_view.h"
#include "client/shop/time_rules.h"
#include "client/shop/victory_slot_rules.h"
#include "platform/engine/templates/resources.h"
#include "platform/engine/transform.h"
#include "platform/task/waits.h"
#include "platform/tween/stream.h"

namespace {
engine::GameObject* Of(const engine::Weak<engine::ui::Text>& t) { return t.Get() ? t->Owner() : nullptr; }
engine::GameObject* Of(const engine::Weak<engine::ui::Image>& i) { return i.Get() ? i->Owner() : nullptr; }
}  // namespace

HomeRewardSlotView* HomeRewardSlotView::Create(engine::GameObject* parent) {
  if (!parent) return nullptr;
  engine::GameObject* o = engine::Resources::Instantiate(Template, parent);
  return o ? o->GetComponent<HomeRewardSlotView>() : nullptr;
}

void HomeRewardSlotView::Init(int index) {
  boxIndex_ = index;
  // ElapseTime hands this value to the instant-open price rule, so Init has to run before the
  // first countdown update. Without meta data it is 0.
  diaDownCutTime = FacadeManager::Meta ? FacadeManager::Meta->Config->GetFloat("REWARD_OPEN_PRICE_DOWN_TIMER") : 0.f;
  ResetInfo();
}

void HomeRewardSlotView::LanguageUpdate() {
  const int64_t wait = FacadeManager::Meta ? FacadeManager::Meta->Config->GetInt("REWARD_OPEN_TIME") : 0;
  shop_view::SetText(StandByText.Get(), std::to_string(VictorySlotRules::StandByMinutes(wait)) + StrMeta::Get("MINUTE"));
  shop_view::SetText(RewardNameText.Get(), StrMeta::Get("LOBBY_VICTORY_REWARD_NAME"));
  shop_view::SetText(txt_EmptyStr.Get(), StrMeta::Get("LOBBY_VICTORY_REWARD_SLOT"));
}

// Resets to the empty look from whatever state the slot was in. The full gauge and the zero
// InstantId matter too: a reused slot would otherwise keep the fill and the id of its previous
// box.
void HomeRewardSlotView::ResetInfo() {
  LanguageUpdate();
  shop_view::SetActive(activeTimer.Get(), false);
  shop_view::SetActive(standByTimer.Get(), false);
  shop_view::SetSprite(Background.Get(), deActiveBGPath);
  shop_view::SetActive(ImmediatelyOpen.Get(), false);
  shop_view::SetActive(Of(txt_EmptyStr), true);
  for (auto* o : {Of(RewardImage), Of(RewardPriceImage), Of(RewardNameText), Of(RewardPriceText)}) shop_view::SetActive(o, false);
  if (auto* s = Slider.Get()) s->SetFillAmount(1.f);
  InstantId = 0;
}

void HomeRewardSlotView::SetRewardSlot(const RewardPackageDB& package, int64_t leftTime, bool isNew) {
  // The full reset comes first because it shows the empty label, hides the reward image and zeroes
  // InstantId; run later, it would wipe what is set below.
  Init(boxIndex_);
  shop_view::SetActive(Of(txt_EmptyStr), false);
  InstantId = package.InstantId;
  shop_view::SetActive(activeTimer.Get(), false);
  shop_view::SetActive(standByTimer.Get(), true);
  shop_view::SetText(TimeText.Get(), TimeRules::Clock(leftTime));
  // A package without a theme counts as theme 2's side.
  const ThemaType theme = package.ReceiveThemaType == ThemaType::None ? static_cast<ThemaType>(2) : package.ReceiveThemaType;
  const RacesType side = FacadeManager::Meta ? FacadeManager::Meta->Character->GetThemaToRaces(theme) : RacesType::None;
  // The image stays hidden, as the reset left it, when the sprite can't be set, and then the
  // arrival animation is skipped as well.
  if (shop_view::SetSprite(RewardImage.Get(), side == RacesType::Demon ? "UI/Shop/reward_box_demon.png" : "UI/Shop/reward_box_runner.png")) {
    shop_view::SetActive(Of(RewardImage), true);
    if (isNew) Arrive().Forget();
  }
  shop_view::SetActive(Of(RewardNameText), true);
}

// The box grows from 0 to 1.6 with a bounce, holds, then settles at 1. Starting a tween does not
// wait for it, so the two delays of 1.0 run beside the growth of length 1 and leave the large size
// standing before the shrink. Slot and box are held weakly because either may be destroyed between
// steps.
task::Task<void> HomeRewardSlotView::Arrive() {
  engine::Weak<HomeRewardSlotView> self(this);
  engine::Weak<engine::GameObject> box(Of(RewardImage));
  auto scale = [box](float s) {
    if (auto* b = box.Get()) b->GetTransform().SetLocalScale({s, s, 1.f});
  };
  tween::Tween(1.f, 0.f, 1.6f, tween::Curve::OutBounce, self).Subscribe([scale](const float& s) { scale(s); });
  co_await task::Delay(1.0, self);
  co_await task::Delay(1.0, self);
  tween::Tween(0.3f, 1.6f, 1.f, tween::Curve::InOutCubic, self).Subscribe([scale](const float& s) { scale(s); });
}

// Expects a filled slot: the empty label and the box image are left as SetRewardSlot put them. The
// price text is made visible here but gets its number from ElapseTime.
void HomeRewardSlotView::ActiveTimer() {
  shop_view::SetActive(activeTimer.Get(), true);
  shop_view::SetActive(ImmediatelyOpen.Get(), true);
  shop_view::SetActive(standByTimer.Get(), false);
  shop_view::SetSprite(Background.Get(), activeBGPath);
  shop_view::SetActive(Of(RewardPriceImage), true);
  shop_view::SetActive(Of(RewardPriceText), true);
  shop_view::SetActive(Of(RewardNameText), false);
}

void HomeRewardSlotView::ElapseTime(int64_t left, int64_t total) {
  shop_view::SetText(TimeText.Get(), TimeRules::Clock(left));
  // The gauge shows the share of time left and so runs down: 5400 of 7200 gives 0.75. A total of 0
  // or less gives 0 instead of a division by zero.
  if (auto* s = Slider.Get()) s->SetFillAmount(total > 0 ? static_cast<float>(left) / static_cast<float>(total) : 0.f);
  shop_view::SetText(RewardPriceText.Get(), ShopTexts::Thousands(VictorySlotRules::InstantOpenPrice(left, diaDownCutTime)));
}

// Leaves activeTimer and the active background on, so the finished text takes the clock's place in
// TimeText. A later ElapseTime would write the clock over it again.
void HomeRewardSlotView::CanOpenTreasure() {
  if (auto* s = Slider.Get()) s->SetFillAmount(0.f);
  shop_view::SetText(TimeText.Get(), StrMeta::Get("LOBBY_VICTORY_REWARD_COMPLETE"));
  shop_view::SetActive(ImmediatelyOpen.Get(), false);
  shop_view::SetActive(Of(RewardPriceImage), false);
  shop_view::SetActive(Of(RewardPriceText), false);
}
