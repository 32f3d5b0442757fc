/*
 * Drives the menu bar from the page state. Init binds taps and the long press to the callbacks it
 * is given and fills the labels; Refresh then moves the highlight, colours the labels, scales the
 * icons and leaves the middle place to ShowHomeButton. The animations are tween streams holding
 * weak references, so a button or icon destroyed midway is skipped. homeShown_ records which
 * middle button is wanted and also tells a running swap whether it still counts.
 */
#include "client/lobby/lobby_menu_presenter.h"

#include "client/data/str_meta.h"
#include "platform/engine/input/pointer_handlers.h"
#include "client/lobby/lobby_view_util.h"
#include "platform/tween/stream.h"

namespace {
void SetScale(engine::GameObject* o, float s) {
  if (o) o->GetTransform().SetLocalScale({s, s, 1.f});
}

// Runs an action when its object is held down.
class LongPressAction : public engine::Component, public engine::input::LongPressHandler {
 public:
  const char* TypeName() const override { return "LongPressAction"; }
  std::function<void()> action;
  void OnLongPress(engine::input::PointerEventData&) override {
    if (action) action();
  }
};
}  // namespace

void LobbyMenuPresenter::Init(std::function<void(LobbyMenuState)> select, std::function<void()> showWheel) {
  const std::pair<engine::GameObject*, LobbyMenuState> tabs[] = {
      {btn_Shop.Get(), LobbyMenuState::Shop}, {btn_Home.Get(), LobbyMenuState::Home}, {btn_Deck.Get(), LobbyMenuState::Deck}};
  // The state is copied into s because a structured binding cannot be captured by name before
  // C++20.
  for (const auto& [button, state] : tabs)
    lobby_view::OnClick(button, [select, s = state] { select(s); });
  if (showWheel) {
    lobby_view::OnClick(btn_Widget.Get(), showWheel);
    if (engine::GameObject* home = btn_Home.Get()) home->AddComponent<LongPressAction>()->action = showWheel;
  }
  LanguageUpdate();
}

void LobbyMenuPresenter::LanguageUpdate() {
  lobby_view::SetText(txt_Shop, StrMeta::Get("SHOP"));
  lobby_view::SetText(txt_Home, StrMeta::Get("HOME"));
  lobby_view::SetText(txt_Deck, StrMeta::Get("DECK"));
  lobby_view::SetText(txt_Widget, StrMeta::Get("WIDGET"));
}

void LobbyMenuPresenter::ShowHomeButton(bool show, bool animate) {
  engine::GameObject *home = btn_Home.Get(), *widget = btn_Widget.Get();
  // The first call places the buttons at once even when animate is true, since there is no earlier
  // state to swap from. Both scales go back to 1 because an interrupted swap may have left them
  // partway.
  if (!started_ || !animate) {
    started_ = true;
    homeShown_ = show;
    if (home) home->SetActive(show);
    if (widget) widget->SetActive(!show);
    SetScale(home, 1.f);
    SetScale(widget, 1.f);
    return;
  }
  // Repeated refreshes of the same state must not restart the swap from scale 0.
  if (homeShown_ == show) return;
  homeShown_ = show;
  engine::GameObject* in = show ? home : widget;
  engine::GameObject* out = show ? widget : home;
  if (in) {
    in->SetActive(true);
    SetScale(in, 0.f);
  }
  engine::Weak<engine::GameObject> inW(in), outW(out);
  engine::Weak<LobbyMenuPresenter> self(this);
  tween::Stream(SwapSeconds, this).Subscribe([self, inW, outW, show](const float& p) {
    // A swap the other way flips homeShown_, so the older stream stops here and cannot hide the
    // button that is now coming in.
    if (!self.Alive() || self->homeShown_ != show) return;
    SetScale(inW.Get(), p);
    SetScale(outW.Get(), 1.f - p);
    if (p >= 1.f)
      if (auto* o = outW.Get()) o->SetActive(false);
  });
}

void LobbyMenuPresenter::Refresh(LobbyMenuState state, bool animate) {
  ShowHomeButton(state != LobbyMenuState::Home, animate);
  const int index = static_cast<int>(state);
  if (auto* active = img_Active.Get()) {
    active->SetActive(index >= 0);
    // The tabs lie 360 apart around the centre: index 0 goes to -360, 1 to 0 and 2 to 360. A
    // negative index lights no tab, and the highlight is hidden.
    engine::Transform& t = active->GetTransform();
    t.SetAnchoredPosition({(static_cast<float>(index) - 1.f) * 360.f, t.AnchoredPosition().y});
  }
  const engine::Color on{1.f, 1.f, 1.f, 1.f}, off{0.55f, 0.64f, 0.8f, 1.f};
  int i = 0;
  for (auto* text : {txt_Shop.Get(), txt_Home.Get(), txt_Deck.Get()}) {
    if (text) text->SetColor(i == index ? on : off);
    ++i;
  }
  if (auto* t = txt_Widget.Get()) t->SetColor(on);
  // The icon of the page in view grows; the others go back to their size.
  for (const auto& [button, s] : {std::pair{btn_Shop.Get(), LobbyMenuState::Shop}, std::pair{btn_Deck.Get(), LobbyMenuState::Deck}}) {
    engine::GameObject* icon = button ? button->Find("Icon") : nullptr;
    if (!icon) continue;
    const float to = s == state ? EnlargeRatio : 1.f;
    if (!animate) {
      SetScale(icon, to);
      continue;
    }
    // Starting from the present scale lets an icon caught in mid-animation carry on without a
    // jump.
    const float from = icon->GetTransform().LocalScale().x;
    engine::Weak<engine::GameObject> iconW(icon);
    tween::Stream(SwapSeconds, this).Subscribe([iconW, from, to](const float& p) { SetScale(iconW.Get(), tween::Lerp(from, to, p)); });
  }
}
