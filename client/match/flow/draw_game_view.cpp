/*
 * Plays the mini-game window's animations for a presenter that makes the decisions: picks and the
 * opponent's picture name come in as arguments, and nothing here judges them. Init resets the
 * cards and hides the window; then either StartMiniGame fades it in and starts the countdown, or
 * ShowNow opens it without one; ShowReady plays the reveal and End hides the window. Fades and
 * moves are tween subscriptions that run beside the coroutines, which only wait out their length.
 * Since the view can go during a wait, a coroutine checks its weak reference before it touches
 * members again.
 */
#include "client/match/flow/draw_game_view.h"

#include "client/data/str_meta.h"
#include "client/framework/UI/ease_components.h"
#include "client/framework/UI/effect_components.h"
#include "client/framework/assets/object_pool.h"
#include "platform/engine/game_object.h"
#include "platform/task/waits.h"
#include "platform/tween/curves.h"
#include "platform/tween/stream.h"

namespace {
// A reference that is unset, or whose object is gone, is skipped.
void Show(const engine::Weak<engine::GameObject>& o, bool on) {
  if (engine::GameObject* g = o.Get()) g->SetActive(on);
}
}  // namespace

void DrawGameCardView::Init() {
  Show(true);
  if (engine::GameObject* mark = SelectMark.Get()) mark->SetActive(false);
  if (EaseBlinkComponent* blink = Blink.Get()) blink->SetTimer(0.5f);
}

// The leading :: is needed: a plain Show here would find this method and not the helper above.
void DrawGameCardView::Show(bool isOpen) {
  ::Show(go_On, isOpen);
  ::Show(go_Off, !isOpen);
}

// Both cards get a visible mark once a pick is made; only the colour and the blink's opacity range
// tell the chosen one apart. Init and the start of the reveal hide the marks.
void DrawGameCardView::ShowSelectMark(bool isChoice) {
  if (engine::GameObject* mark = SelectMark.Get()) {
    mark->SetActive(true);
    if (auto* img = mark->GetComponent<engine::ui::Image>())
      img->SetColor(isChoice ? engine::Color{1, 0.25f, 0.3f, 1} : engine::Color{1, 1, 1, 1});
  }
  if (EaseBlinkComponent* blink = Blink.Get()) {
    if (isChoice) blink->SetBlickOpacity(0.5f, 0.8f);
    else blink->SetBlickOpacity(0.1f, 0.3f);
  }
}

void DrawGameView::Init(bool localRunner, int64_t limitMs) {
  for (auto& c : DrawCards)
    if (DrawGameCardView* card = c.Get()) card->Init();
  // Whole seconds, rounded down: a limit of 15500 ms is labelled 15.
  if (CircleTimer* timer = Timer.Get()) timer->SetTime(0, 10, std::to_string(limitMs / 1000));
  Show(go_Window, false);
  if (auto* rule = txt_Rule.Get()) rule->SetText(StrMeta::Get(localRunner ? "DRAW_GAME_RUNNER_RULE" : "DRAW_GAME_DEMON_RULE"));
}

task::Task<> DrawGameView::StartMiniGame(int64_t timeMs) {
  engine::Weak<DrawGameView> self(this);
  // Background, groups and cards fade in together over one second; the background stops at 0.75 so
  // that the board stays visible behind it. ShowNow sets the same end values and has to change
  // with these.
  tween::Stream(1.0f, self).Subscribe([self](const float& p) {
    DrawGameView* v = self.Get();
    if (!v) return;
    if (auto* bg = v->BG.Get()) bg->SetColor({bg->GetColor().r, bg->GetColor().g, bg->GetColor().b, 0.75f * p});
    for (auto& g : v->Groups)
      if (auto* group = g.Get()) group->SetAlpha(p);
    for (auto& c : v->DrawCards)
      if (DrawGameCardView* card = c.Get())
        if (auto* group = card->Group.Get()) group->SetAlpha(p);
  });
  // The fade gets a moment to start before the window is shown, so the window need not open at its
  // old opacity.
  co_await task::Delay(0.01, self);
  if (!self.Alive()) co_return;
  Show(go_Window, true);
  co_await task::Delay(1.0, self);
  if (!self.Alive()) co_return;
  // The countdown starts about 1.01 s after the call, so the fade-in takes nothing from the
  // player's time.
  if (CircleTimer* timer = Timer.Get()) timer->StartTimer(timeMs);
}

void DrawGameView::ShowNow() {
  if (auto* bg = BG.Get()) bg->SetColor({bg->GetColor().r, bg->GetColor().g, bg->GetColor().b, 0.75f});
  for (auto& g : Groups)
    if (auto* group = g.Get()) group->SetAlpha(1);
  for (auto& c : DrawCards)
    if (DrawGameCardView* card = c.Get())
      if (auto* group = card->Group.Get()) group->SetAlpha(1);
  Show(go_Window, true);
}

// The picture name is taken by value because the coroutine still needs it after waits during which
// the caller's string may be gone.
task::Task<> DrawGameView::ShowReady(int choiceMyIndex, std::string otherPickPath) {
  engine::Weak<DrawGameView> self(this);
  // Anything but 1 counts as card 0, including the -1 of a player who has not picked; the reveal
  // therefore works on exactly cards 0 and 1.
  const size_t mine = choiceMyIndex == 1 ? 1 : 0;
  const size_t other = mine == 0 ? 1 : 0;
  DrawGameCardView* myCard = Card(mine);
  DrawGameCardView* otherCard = Card(other);
  if (!myCard || !otherCard) co_return;
  engine::Weak<DrawGameCardView> myRef(myCard), otherRef(otherCard);
  for (auto& c : DrawCards)
    if (DrawGameCardView* card = c.Get())
      if (engine::GameObject* mark = card->SelectMark.Get()) mark->SetActive(false);
  // The player's own card is left out of this fade and stays on screen while the rest disappears.
  tween::Stream(fadeTime, self).Subscribe([self, otherRef](const float& p) {
    DrawGameView* v = self.Get();
    if (!v) return;
    for (auto& g : v->Groups)
      if (auto* group = g.Get()) group->SetAlpha(1 - p);
    if (DrawGameCardView* o = otherRef.Get())
      if (auto* group = o->Group.Get()) group->SetAlpha(1 - p);
  });
  co_await task::Delay(fadeTime + waitTime, self);
  if (!self.Alive() || !otherRef.Get()) co_return;
  // The card that was not picked now plays the opponent's card. With equal picks both cards carry
  // the same name from here on.
  otherCard->pickName = otherPickPath;
  // The texture may arrive after the card is gone, so the callback holds a weak reference to the
  // image.
  engine::Weak<engine::ui::RawImage> picture = otherCard->Img_On;
  if (ObjectPool* pool = ObjectPool::instance.Get())
    pool->GetTexture("Cards/" + otherPickPath + ".png", [picture](engine::render::TexturePtr t) {
      if (auto* img = picture.Get()) img->SetTexture(std::move(t));
    });
  // Face down for the move, which also gives the picture time to load before the card is turned.
  otherCard->Show(false);
  const engine::Vec3 myFrom = myCard->GetTransform().LocalPosition();
  // A missing anchor leaves the card where it is. Positions are local, so the anchors must share
  // the cards' parent space.
  const engine::Vec3 myTo = tf_MyDestPos.Get() ? tf_MyDestPos->GetTransform().LocalPosition() : myFrom;
  const engine::Vec3 otherFrom = tf_OtherStartPos.Get() ? tf_OtherStartPos->GetTransform().LocalPosition()
                                                        : otherCard->GetTransform().LocalPosition();
  const engine::Vec3 otherTo = tf_OtherDestPos.Get() ? tf_OtherDestPos->GetTransform().LocalPosition() : otherFrom;
  tween::Stream(moveTime, self).Subscribe([self, myRef, otherRef, myFrom, myTo, otherFrom, otherTo](const float& p) {
    DrawGameView* v = self.Get();
    // The move starts slowly: halfway through, at p = 0.5, e is 0.125, while the card's opacity,
    // driven by p, is already 0.5.
    const float e = tween::InCubic(p);
    if (auto* line = v ? v->DiagonalLine.Get() : nullptr) {
      auto c = line->GetColor();
      line->SetColor({c.r, c.g, c.b, e});
    }
    if (DrawGameCardView* m = myRef.Get()) m->GetTransform().SetLocalPosition(tween::Lerp(myFrom, myTo, e));
    if (DrawGameCardView* o = otherRef.Get()) {
      o->GetTransform().SetLocalPosition(tween::Lerp(otherFrom, otherTo, e));
      if (auto* group = o->Group.Get()) group->SetAlpha(p);
    }
  });
  co_await task::Delay(moveTime + waitTime, self);
  if (!self.Alive()) co_return;
  if (DrawGameCardView* o = otherRef.Get()) o->Show(true);
  // Keeps both open cards in view before the caller closes the window. With the default times the
  // whole reveal lasts 1.5 + 1.5 + 1 = 4 s.
  co_await task::Delay(waitTime, self);
}

void DrawGameView::End() { Show(go_Window, false); }
