/*
 * Runs the carousel as a small state machine that Update advances. A drag enters SwipeMode, its
 * end enters SelectedMode, and that picks a card through SetSelectCharacter, which only sets
 * isSnapping; Update then slides the content until the card is within one unit of the marker and
 * calls Enlarge. A side tap goes through ForceMove, which joins the same path at the selection.
 * The four flags say which phase is running, and routine_ is raised at each new phase so that an
 * older growth animation sees it has been replaced and stops writing sizes.
 */
#include "client/lobby/lobby_deck_character_view.h"

#include <cmath>

#include "client/data/records.h"
#include "client/lobby/character_card_rect_scroll.h"
#include "client/lobby/character_deck_view.h"
#include "platform/engine/templates/resources.h"
#include "platform/task/waits.h"
#include "platform/tween/stream.h"

namespace {
void SetAlpha(engine::GameObject* o, float a) {
  if (auto* img = o ? o->GetComponent<engine::ui::Image>() : nullptr) img->SetAlpha(a);
}
float AlphaOf(engine::GameObject* o) {
  auto* img = o ? o->GetComponent<engine::ui::Image>() : nullptr;
  return img ? img->GetColor().a : 0.f;
}
}  // namespace

// A card's place in DeckList equals its character's index, which centerIndex and onSelect rely on.
// That is why the loop stops at the first card that can't be made instead of skipping it.
void LobbyDeckCharacterView::Init(const std::vector<const CharacterData*>& characters, int index) {
  for (size_t i = 0; i < characters.size(); ++i) {
    engine::GameObject* o = engine::Resources::Instantiate(CharacterDeckView::Template, parent.Get());
    CharacterDeckView* card = o ? o->GetComponent<CharacterDeckView>() : nullptr;
    if (!card) break;
    card->Init(static_cast<int>(i), *characters[i]);
    card->SetLayoutWidth(normalWidth);
    card->SetLayoutHeight(normalHeight);
    card->SetRect(normalsize);
    DeckList.emplace_back(card);
  }
  // Kept the same length as DeckList, since both are read with the same index; the zeros stand
  // until the first UpdateDistances.
  deckCenterDiffDistances.assign(DeckList.size(), 0.f);
  SetSelectCharacter(index);
  if (auto* h = Highlight.Get()) h->SetActive(true);
  if (auto* c = CenterCursor.Get()) c->SetActive(false);
  for (const auto& a : Arrows)
    if (auto* img = a.Get()) img->SetAlpha(0.f);
  ArrowShow(0.01f);
}

// Moves nothing itself: it records the choice and raises isSnapping, and the following Update
// calls do the glide and start the growth. An index outside the list leaves the current choice and
// flags as they are.
void LobbyDeckCharacterView::SetSelectCharacter(int index) {
  if (index < 0 || index >= static_cast<int>(DeckList.size())) return;
  centerIndex.SetValue(index);
  choiceCharacterView = DeckList[static_cast<size_t>(index)];
  StopScroll();
  isSelecting = false;
  isSnapping = true;
}

void LobbyDeckCharacterView::StopScroll() {
  if (auto* s = ScrollRectSnap.Get()) s->StopMovement();
}

void LobbyDeckCharacterView::RefreshInfo() {
  for (const auto& c : DeckList)
    if (CharacterDeckView* card = c.Get()) card->RefreshInfo();
}

void LobbyDeckCharacterView::LanguageUpdate() {
  for (const auto& c : DeckList)
    if (CharacterDeckView* card = c.Get()) card->LanguageUpdate();
}

// Raising routine_ makes a growth still in flight stop, and isSnapping lets Update run the glide
// and the growth again even if the card is already in the middle.
void LobbyDeckCharacterView::ResetForShow() {
  ++routine_;
  isSelecting = IsEnlarging = IsForceMoving = false;
  isSnapping = true;
  if (auto* c = CenterCursor.Get()) c->SetActive(false);
}

// Measures the visible rectangle when the card has one, otherwise the card's own object.
float LobbyDeckCharacterView::CardX(const CharacterDeckView& card) const {
  const engine::GameObject* visible = card.rectTf.Get() ? card.rectTf.Get() : card.Owner();
  return visible->GetTransform().WorldPosition().x;
}

// The distance is marker minus card, so a positive value means the card lies left of the marker
// and the content has to move right.
void LobbyDeckCharacterView::UpdateDistances() {
  const engine::GameObject* marker = RectSlideBound.Get();
  if (!marker) return;
  const float mx = marker->GetTransform().WorldPosition().x;
  for (size_t i = 0; i < DeckList.size() && i < deckCenterDiffDistances.size(); ++i)
    if (const CharacterDeckView* card = DeckList[i].Get()) deckCenterDiffDistances[i] = mx - CardX(*card);
}

// Moves the content a quarter of the remaining distance per call, with a faster finish near the
// end. A distance of 100 gives a step of 25; at 20 the quarter is only 5, so the step becomes 10;
// at 8 it is the whole 8, which lands on the marker without overshooting.
void LobbyDeckCharacterView::SnapStep() {
  const int c = centerIndex.Value();
  if (c < 0 || c >= static_cast<int>(deckCenterDiffDistances.size())) return;
  CharacterCardRectScroll* scroll = ScrollRectSnap.Get();
  engine::GameObject* content = scroll ? scroll->Content() : nullptr;
  if (!content) return;
  const float d = deckCenterDiffDistances[static_cast<size_t>(c)];
  float step = 0.25f * std::fabs(d);
  if (step <= 5.f) step = std::min(std::fabs(d), 10.f);
  engine::Transform& t = content->GetTransform();
  t.SetAnchoredPosition({t.AnchoredPosition().x + (d > 0 ? step : -step), t.AnchoredPosition().y});
}

// The inset is taken off both sides of the width but only once off the height. At 620 by 400 with
// an inset of 20 and highlightSize 20, the frame is 580 + 20 = 600 wide and 380 + 20 = 400 tall.
void LobbyDeckCharacterView::FitHighlight() {
  const CharacterDeckView* card = choiceCharacterView.Get();
  engine::GameObject* h = Highlight.Get();
  if (!card || !h) return;
  const float w = card->LayoutWidth() - 2.f * card->RectInset(), hgt = card->LayoutHeight() - card->RectInset();
  h->GetTransform().SetSizeDelta({w + highlightSize, hgt + highlightSize});
}

// Distances come first because the snap step and the arrival test both read them. The frame is
// fitted last, so it follows the card while its size is being animated.
void LobbyDeckCharacterView::Update() {
  UpdateDistances();
  if (!isSelecting) SnapStep();
  const int c = centerIndex.Value();
  // Enlarge clears isSnapping, so the growth starts once per selection and not on each frame the
  // card stays in the middle. IsForceMoving holds it back while the cards are still shrinking
  // after a side tap.
  if (isSnapping && !IsForceMoving && !IsEnlarging && c >= 0 && c < static_cast<int>(deckCenterDiffDistances.size()) &&
      std::fabs(deckCenterDiffDistances[static_cast<size_t>(c)]) <= 1.f)
    Enlarge();
  FitHighlight();
}

// Fades in the arrows that have a card to point at and hides the others at once. With three cards
// and the first one in the middle, only the right arrow shows; with a single card, neither does.
void LobbyDeckCharacterView::ArrowShow(float seconds) {
  const int c = centerIndex.Value(), last = static_cast<int>(DeckList.size()) - 1;
  const bool show[2] = {c > 0, c < last};
  for (size_t i = 0; i < Arrows.size() && i < 2; ++i) {
    engine::Weak<engine::ui::Image> arrow = Arrows[i];
    if (!show[i]) {
      if (auto* a = arrow.Get()) a->SetAlpha(0.f);
      continue;
    }
    tween::Stream(seconds, this).Subscribe([arrow](const float& p) {
      if (auto* a = arrow.Get()) a->SetAlpha(p);
    });
  }
}

// Refused while a snap or a growth is running, except when ForceMove has raised IsForceMoving to
// push it through.
void LobbyDeckCharacterView::SwipeMode() {
  if (!IsIdle() && !IsForceMoving) return;
  isSelecting = true;
  isSnapping = false;
  ++routine_;
  if (auto* h = Highlight.Get()) h->SetActive(false);
  engine::GameObject* cursor = CenterCursor.Get();
  if (cursor) cursor->SetActive(true);
  engine::Weak<engine::GameObject> cursorW(cursor);
  // Start values are captured once, so each tween step blends from where the arrows and cards
  // stood when the swipe began, even if a growth was cut off halfway.
  std::vector<float> arrowFrom;
  for (const auto& a : Arrows) arrowFrom.push_back(a.Get() ? a->GetColor().a : 0.f);
  struct From {
    engine::Weak<CharacterDeckView> card;
    float w, h, inset;
  };
  std::vector<From> from;
  for (const auto& c : DeckList)
    if (CharacterDeckView* card = c.Get()) {
      card->SetActiveTop(true);
      from.push_back({c, card->LayoutWidth(), card->LayoutHeight(), enlargeSize});
    }
  const float nw = normalWidth, nh = normalHeight, ns = normalsize;
  const std::vector<engine::Weak<engine::ui::Image>> arrows = Arrows;
  // The tween holds copies and weak references instead of reading the view, and a card destroyed
  // during the 0.1 seconds is skipped.
  tween::Stream(0.1f, this).Subscribe([cursorW, arrows, arrowFrom, from, nw, nh, ns](const float& p) {
    SetAlpha(cursorW.Get(), p);
    for (size_t i = 0; i < arrows.size(); ++i)
      if (auto* a = arrows[i].Get()) a->SetAlpha(tween::Lerp(arrowFrom[i], 0.f, p));
    for (const From& f : from)
      if (CharacterDeckView* card = f.card.Get()) {
        card->SetLayoutWidth(tween::Lerp(f.w, nw, p));
        card->SetLayoutHeight(tween::Lerp(f.h, nh, p));
        card->SetRect(tween::Lerp(f.inset, ns, p));
      }
  });
}

// Ends a swipe by choosing the card nearest the marker, and does nothing when no swipe is active.
void LobbyDeckCharacterView::SelectedMode() {
  if (!isSelecting) return;
  const engine::GameObject* marker = RectSlideBound.Get();
  if (!marker) return;
  const engine::Vec3 m = marker->GetTransform().WorldPosition();
  int best = -1;
  float bestDistance = 0;
  for (size_t i = 0; i < DeckList.size(); ++i) {
    const CharacterDeckView* card = DeckList[i].Get();
    if (!card) continue;
    const engine::Vec3 p = (card->rectTf.Get() ? card->rectTf.Get() : card->Owner())->GetTransform().WorldPosition();
    const float dx = p.x - m.x, dy = p.y - m.y, dz = p.z - m.z;
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    // On equal distances the later card wins.
    if (best < 0 || d <= bestDistance) {
      best = static_cast<int>(i);
      bestDistance = d;
    }
  }
  StopScroll();
  SetSelectCharacter(best);
}

// Corner 0 is taken as the lower left and corner 2 as the upper right; a touch exactly on an edge
// counts as inside.
bool LobbyDeckCharacterView::IsCenterTouch(engine::Vec2 at) const {
  const CharacterDeckView* card = choiceCharacterView.Get();
  if (!card) return false;
  engine::Vec3 corners[4];
  (card->rectTf.Get() ? card->rectTf.Get() : card->Owner())->GetTransform().WorldCorners(corners);
  return at.x >= corners[0].x && at.x <= corners[2].x && at.y >= corners[0].y && at.y <= corners[2].y;
}

// Compares the touch with the middle card's x position. With card 2 in the middle, a touch at or
// right of it moves to card 3 and one to the left moves to card 1; at either end of the list the
// outward tap does nothing.
void LobbyDeckCharacterView::TouchSideDeck() {
  if (IsEnlarging) return;
  const CharacterDeckView* middle = choiceCharacterView.Get();
  const CharacterCardRectScroll* scroll = ScrollRectSnap.Get();
  if (!middle || !scroll) return;
  const int c = centerIndex.Value(), last = static_cast<int>(DeckList.size()) - 1;
  if (scroll->GetTouchPos().x >= CardX(*middle)) {
    if (c < last) ForceMove(c + 1).Forget();
  } else if (c > 0) {
    ForceMove(c - 1).Forget();
  }
}

// The order matters: IsForceMoving must be set before SwipeMode, which would otherwise refuse
// while the carousel is busy, and the selection must follow it, because SwipeMode clears
// isSnapping and SetSelectCharacter raises it again.
task::Task<void> LobbyDeckCharacterView::ForceMove(int index) {
  ++routine_;
  IsEnlarging = false;
  IsForceMoving = true;
  SwipeMode();
  SetSelectCharacter(index);
  engine::Weak<LobbyDeckCharacterView> self(this);
  // Longer than the 0.1 second shrink in SwipeMode, so Update can't start the growth while the
  // cards are still shrinking.
  co_await task::Delay(0.2, self);
  if (self.Alive()) self->IsForceMoving = false;
}

void LobbyDeckCharacterView::Enlarge() {
  CharacterDeckView* card = choiceCharacterView.Get();
  if (!card) return;
  isSnapping = false;
  IsEnlarging = true;
  // This growth's own number; once routine_ has moved on, its remaining tween steps leave the card
  // alone.
  const uint64_t serial = ++routine_;
  StopScroll();
  if (auto* h = Highlight.Get()) h->SetActive(true);
  ArrowShow(0.15f);
  card->SetActiveTop(false);
  engine::Weak<LobbyDeckCharacterView> self(this);
  engine::Weak<CharacterDeckView> cardW(card);
  const float w0 = card->LayoutWidth(), h0 = card->LayoutHeight(), i0 = card->RectInset();
  const float ew = enlargeWidth, eh = enlargeHeight, es = enlargeSize;
  engine::Weak<engine::GameObject> cursor(CenterCursor.Get());
  const float cursorFrom = AlphaOf(cursor.Get());
  // The coroutine takes everything as parameters and captures nothing: parameters are copied into
  // its frame, while captures would live in the temporary lambda, which is gone after the first
  // suspension.
  [](engine::Weak<LobbyDeckCharacterView> me, engine::Weak<CharacterDeckView> grow, engine::Weak<engine::GameObject> mark,
     uint64_t id, float fw, float fh, float fi, float tw, float th, float ti, float markFrom) -> task::Task<void> {
    auto live = [&] { return me.Alive() && me->routine_ == id; };
    // The width overshoots and then settles: with enlargeWidth 620 it grows to 775 in 0.15 seconds
    // and returns to 620 in 0.05. Height and inset go straight to their final values.
    tween::Tween(0.15f, 0.f, 1.f, tween::Curve::OutQuad, me).Subscribe([=](const float& p) {
      if (!me.Alive() || me->routine_ != id) return;
      if (CharacterDeckView* c = grow.Get()) {
        c->SetLayoutWidth(tween::Lerp(fw, 1.25f * tw, p));
        c->SetLayoutHeight(tween::Lerp(fh, th, p));
        c->SetRect(tween::Lerp(fi, ti, p));
      }
      SetAlpha(mark.Get(), tween::Lerp(markFrom, 0.f, p));
    });
    co_await task::Delay(0.15, me);
    if (live()) {
      tween::Tween(0.05f, 1.25f * tw, tw, tween::Curve::OutQuad, me).Subscribe([=](const float& w) {
        if (!me.Alive() || me->routine_ != id) return;
        if (CharacterDeckView* c = grow.Get()) c->SetLayoutWidth(w);
      });
      co_await task::Delay(0.05, me);
    }
    // Finished or replaced by another routine: the growth ends the same way.
    if (!me.Alive()) co_return;
    // A replaced growth must not clear the flag, since it may by then belong to a newer one.
    if (me->routine_ == id) me->IsEnlarging = false;
    if (auto* c = mark.Get()) c->SetActive(false);
  }(self, cardW, cursor, serial, w0, h0, i0, ew, eh, es, cursorFrom)
                                                                .Forget();
}

// ---- LobbyDeckCharacterPresenter --------------------------------------------------------

void LobbyDeckCharacterPresenter::Init(const std::vector<const CharacterData*>& characters, int index,
                                       LobbyPagePresenter* pager) {
  // The cards are built before anything is wired. Without a scroll they still appear, but drags,
  // taps and selection changes are not connected.
  LobbyDeckCharacterView* view = View.Get();
  if (!view) return;
  view->Init(characters, index);
  CharacterCardRectScroll* scroll = view->ScrollRectSnap.Get();
  if (!scroll) return;
  scroll->Init(view, pager);
  engine::Weak<LobbyDeckCharacterPresenter> self(this);
  // The end of a drag counts only if that drag really started a swipe, so one that was ignored
  // because the carousel was busy chooses nothing when the finger lifts.
  scroll->isDrag.AsObservable().Subscribe([self](const bool& drag) {
    LobbyDeckCharacterView* v = self.Alive() ? self->View.Get() : nullptr;
    if (!v) return;
    if (drag) {
      if (v->IsIdle()) v->SwipeMode();
    } else if (v->isSelecting) {
      v->SelectedMode();
    }
  }).AddTo(static_cast<engine::Component*>(this));
  scroll->isTouch.AsObservable().Subscribe([self](const bool& touch) {
    if (self.Alive()) self->TouchCharacterDeckRect(touch);
  }).AddTo(static_cast<engine::Component*>(this));
  // onSelect is looked up on each change, so it may be assigned after Init.
  view->GetCenterIndexObservable().Subscribe([self](const int& i) {
    if (self.Alive() && self->onSelect) self->onSelect(i);
  }).AddTo(static_cast<engine::Component*>(this));
}

// Acts on the press and not on its release, and ignores taps during a growth. The middle card is
// tested first; whatever misses it counts as a side tap.
void LobbyDeckCharacterPresenter::TouchCharacterDeckRect(bool isTouch) {
  LobbyDeckCharacterView* view = View.Get();
  if (!isTouch || !view || view->IsEnlarging) return;
  const CharacterCardRectScroll* scroll = view->ScrollRectSnap.Get();
  if (scroll && view->IsCenterTouch(scroll->GetTouchPos())) {
    if (onCenterTouch) onCenterTouch(view->centerIndex.Value());
    return;
  }
  view->TouchSideDeck();
}

void LobbyDeckCharacterPresenter::RefreshInfo() {
  if (LobbyDeckCharacterView* v = View.Get()) v->RefreshInfo();
}

void LobbyDeckCharacterPresenter::LanguageUpdate() {
  if (LobbyDeckCharacterView* v = View.Get()) v->LanguageUpdate();
}
