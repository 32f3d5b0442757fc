/*
 * Shows a small clickable window with a countdown bar, and a hand card that turns between back and
 * face. Showing the window under a parent starts the countdown, which adds up game ticks on each
 * update until the configured limit; hiding it under a parent, or reaching the limit, ends it. The
 * cards load their pictures in the background and start face down.
 */
#include "client/match/battle/access_cam_view.h"

#include <algorithm>
#include <string>

#include "client/board/hand/board_art.h"
#include "client/framework/assets/g_resource_manager.h"
#include "client/rules/const_match.h"
#include "client/rules/skylatch_main.h"
#include "platform/rx/timers.h"

// ---- AccessCamView ----

engine::GameObject* AccessCamView::Window() const { return MiniView ? MiniView->Owner() : Owner(); }

void AccessCamView::Start() {
  if (MiniView) MiniView->OnClick().Connect([this] { OnClickMiniView(); });
  // Show may already have started the timer before Start runs; its bar must then stay visible.
  if (TimerSlider && !isActiveTimer) TimerSlider->Owner()->SetActive(false);
}

// The update subscription captures a bare this, so it must end with the component.
void AccessCamView::OnDestroy() { dispose_.Dispose(); }

void AccessCamView::Show(bool isShow, engine::GameObject* parent, std::function<void()> touch) {
  engine::GameObject* window = Window();
  window->SetActive(isShow);
  onClick = std::move(touch);
  // Without a parent the window is hidden whatever isShow says.
  if (!parent) {
    window->SetActive(false);
    return;
  }
  // The window keeps its own size: placing it zeroes its rect offsets.
  const engine::Vec2 size = window->GetTransform().SizeDelta();
  GResourceManager::SetParent(window, parent);
  window->GetTransform().SetSizeDelta(size);
  // Laid out under parent first, the window then moves two levels up, or stays with parent if the
  // tree is shallower.
  engine::GameObject* holder = parent->Parent() && parent->Parent()->Parent() ? parent->Parent()->Parent() : parent;
  window->SetParent(holder, true);
  if (isShow)
    StartTimer();
  else
    EndTimer();
}

void AccessCamView::StartTimer() {
  // A running countdown is not restarted by another Show.
  if (isActiveTimer) return;
  isActiveTimer = true;
  const int64_t ms = m_MainGame ? m_MainGame->Charts().ConfigNumber("WAIT_BATTLE_TIME") : 0;
  TimerCount = 0;
  // Milliseconds to ticks: 3000 becomes 30,000,000. A negative setting counts as 0 and ends at the
  // first update.
  TimerLimit = std::max<int64_t>(0, ms) * 10000;
  if (TimerSlider) {
    TimerSlider->SetMinValue(0);
    TimerSlider->SetMaxValue(static_cast<float>(TimerLimit));
    TimerSlider->SetValueWithoutNotify(0);
    TimerSlider->Owner()->SetActive(true);
  }
  prevTick = m_MainGame ? m_MainGame->GetTick() : 0;
  dispose_.Dispose();
  dispose_ = rx::EveryUpdate(Owner()).Subscribe([this](const int64_t&) { UpdateTimer(); });
}

void AccessCamView::UpdateTimer() {
  const int64_t now = m_MainGame ? m_MainGame->GetTick() : prevTick;
  TimerCount = std::min(TimerCount + (now - prevTick), TimerLimit);
  if (TimerSlider) TimerSlider->SetValueWithoutNotify(static_cast<float>(TimerCount));
  // Cutting off the fraction shows 2 for 2.9 left.
  const float left = static_cast<float>(TimerLimit - TimerCount) / tickDigit;
  if (TxT_Timer) TxT_Timer->SetText(Const::STR_DIGIT_00(static_cast<int>(left)));
  prevTick = now;
  if (TimerCount >= TimerLimit) EndTimer();
}

void AccessCamView::EndTimer() {
  TimerCount = 0;
  if (TimerSlider) TimerSlider->Owner()->SetActive(false);
  isActiveTimer = false;
  dispose_.Dispose();
}

void AccessCamView::OnClickMiniView() {
  if (onClick) {
    // Runs a copy, because the action may call Show and replace onClick while it is running.
    auto action = onClick;
    action();
  }
  Show(false, nullptr, nullptr);
}

// ---- AccessHandCardView ----

std::string AccessHandCardView::BackKey(ThemaType thema) {
  switch (thema) {
    case ThemaType::Rian:
    case ThemaType::Tutorial_Rian: return "Cards/access_hand_back_1.png";
    case ThemaType::Patria: return "Cards/access_hand_back_2.png";
    case ThemaType::Qarah: return "Cards/access_hand_back_3.png";
    default: return {};
  }
}

std::string AccessHandCardView::FaceKey(int32_t cardNumber, bool badPickResult) {
  // Card 5 after a bad pick borrows picture 6; otherwise the number names the picture.
  if (cardNumber == 5 && badPickResult) return "Cards/access_hand_6.png";
  return "Cards/access_hand_" + std::to_string(cardNumber) + ".png";
}

namespace {
void LoadInto(engine::ui::RawImage* image, std::string key) {
  if (!image || key.empty()) return;
  // Handle and key are parameters, not captures: the coroutine keeps its parameters, while the
  // temporary lambda is gone after the first suspension.
  [](engine::Weak<engine::ui::RawImage> w, std::string k) -> task::Task<> {
    auto tex = co_await BoardArt::Texture(std::move(k));
    if (auto* i = w.Get(); i && tex) i->SetTexture(tex);
  }(engine::Weak<engine::ui::RawImage>(image), std::move(key))
                                                              .Forget();
}
}  // namespace

void AccessHandCardView::Init(ThemaType thema) { LoadInto(OffCardImage, BackKey(thema)); }

void AccessHandCardView::Show(bool /*isOpen*/, int32_t index, int32_t cardNumber, bool badPickResult) {
  Index = index;
  CardNumber = cardNumber;
  LoadInto(OnCardImage, FaceKey(cardNumber, badPickResult));
  Open(false, nullptr);
}

void AccessHandCardView::Open(bool isOpen, const std::vector<int32_t>* listSelected) {
  // Only a face-down card can be picked.
  if (SelectButton) SelectButton->SetInteractable(!isOpen);
  if (GameObjectOn) GameObjectOn->SetActive(isOpen);
  if (GameObjectOff) GameObjectOff->SetActive(!isOpen);
  if (SelectToggle) {
    // The mark is cleared first, so a null list or one without this Index leaves it off.
    SelectToggle->SetActive(false);
    if (listSelected)
      for (int32_t i : *listSelected)
        if (i == Index) SelectToggle->SetActive(true);
  }
}
