/*
 * Places, slides and darkens the three pages, for menu changes and for drags. Show settles
 * everything at once, while ChangePage runs a timed slide. In a drag, the pointer handlers feed
 * LobbyPageSwipe and apply its answers to the pages, and EndSwipe animates the release before
 * reporting a finished move through onSwipe. The flags changing_ and ending_ keep drags out while
 * an animation runs, and changeSerial_ retires a slide that has been overtaken.
 */
#include "client/lobby/lobby_page_presenter.h"

#include <cmath>

#include "client/framework/facade_manager.h"
#include "client/framework/sound_manager.h"
#include "platform/tween/stream.h"

namespace {
constexpr int kPages = 3;
}

// Runs its work once, from the first Show or ChangePage, so the page references must be set before
// then; a page missing at that time gets no surface or fade layer later.
void LobbyPagePresenter::Prepare() {
  if (prepared_) return;
  prepared_ = true;
  for (int i = 0; i < kPages; ++i) {
    engine::GameObject* page = Page(i);
    if (!page) continue;
    // An invisible surface behind the page's content, so a drag anywhere on the page reaches
    // the pager, and a darkening layer over it for the page being covered.
    if (!page->GetComponent<engine::ui::Image>()) page->AddComponent<engine::ui::Image>()->SetColor({0, 0, 0, 0});
    if (!page->Find("FadeBG")) {
      auto* fade = engine::GameObject::Create("FadeBG", page);
      engine::Transform& t = fade->GetTransform();
      t.SetIsRect(true);
      // Anchors at opposite corners with no extra size stretch the layer over the whole page,
      // whatever its size.
      t.SetAnchors({0, 0}, {1, 1});
      t.SetSizeDelta({0, 0});
      auto* img = fade->AddComponent<engine::ui::Image>();
      img->SetColor({0, 0, 0, 0});
      // The layer lies over the page's content and would otherwise catch the pointer events meant
      // for it.
      img->SetRaycastTarget(false);
      fade->SetActive(false);
    }
  }
}

engine::GameObject* LobbyPagePresenter::Page(int i) const {
  switch (i) {
    case 0: return page_Shop.Get();
    case 1: return page_Home.Get();
    case 2: return page_Deck.Get();
    default: return nullptr;
  }
}

engine::ui::Image* LobbyPagePresenter::Fade(int i) const {
  engine::GameObject* page = Page(i);
  engine::GameObject* fade = page ? page->Find("FadeBG") : nullptr;
  return fade ? fade->GetComponent<engine::ui::Image>() : nullptr;
}

void LobbyPagePresenter::SetX(int i, float x) const {
  if (engine::GameObject* page = Page(i)) {
    engine::Transform& t = page->GetTransform();
    t.SetAnchoredPosition({x, t.AnchoredPosition().y});
  }
}

float LobbyPagePresenter::X(int i) const {
  engine::GameObject* page = Page(i);
  return page ? page->GetTransform().AnchoredPosition().x : 0.f;
}

void LobbyPagePresenter::SetFade(int i, float alpha) const {
  engine::ui::Image* fade = Fade(i);
  if (!fade) return;
  fade->SetAlpha(alpha);
  fade->Owner()->SetActive(alpha > 0.f);
}

void LobbyPagePresenter::PlaySlide() const {
  if (FacadeManager::Sound) FacadeManager::Sound->PlaySFX(std::string(SlideSound));
}

int LobbyPagePresenter::ActivePage() const {
  // Takes the lowest active index. During a swipe two pages can be active, which is why the drag
  // handlers work from cur_ instead of asking again.
  for (int i = 0; i < kPages; ++i)
    if (engine::GameObject* page = Page(i); page && page->ActiveSelf()) return i;
  return -1;
}

void LobbyPagePresenter::Show(LobbyMenuState state) {
  Prepare();
  ++changeSerial_;  // a slide still running gives way
  changing_ = false;
  // None falls back to index 1, the home page.
  const int current = state == LobbyMenuState::None ? 1 : static_cast<int>(state);
  for (int i = 0; i < kPages; ++i) {
    SetX(i, 0.f);
    SetFade(i, 0.f);
    // Only the page on screen takes part in drawing and pointer events.
    if (engine::GameObject* page = Page(i)) page->SetActive(i == current);
  }
}

void LobbyPagePresenter::ChangePage(LobbyMenuState state) {
  Prepare();
  const int target = static_cast<int>(state);
  const int prior = ActivePage();
  // A slide needs a valid target and a different page to start from, and must not mix with a swipe
  // that is being dragged or is ending. In these cases the page is simply shown at once.
  if (target < 0 || target >= kPages || prior < 0 || target == prior || ending_ || swipe_.IsDragging()) {
    Show(state);
    return;
  }
  changing_ = true;
  const uint64_t serial = ++changeSerial_;
  PlaySlide();
  // A page with a higher index enters from the right, a lower one from the left: from shop (0) to
  // deck (2) it starts at +1080, and back again at -1080.
  const float from = prior < target ? PageWidth : -PageWidth;
  engine::GameObject* page = Page(target);
  page->SetActive(true);
  page->SetAsLastSibling();  // the new page slides over the old one
  SetX(target, from);
  SetFade(target, 0.f);
  engine::Weak<LobbyPagePresenter> self(this);
  tween::Stream(ChangeSeconds, this).Subscribe([self, serial, target, prior, from](const float& p) {
    // Show and ChangePage both raise changeSerial_, so an overtaken slide stops moving pages and
    // cannot hide one that has since become current.
    if (!self.Alive() || self->changeSerial_ != serial) return;
    self->SetX(target, tween::Lerp(from, 0.f, p));
    self->SetFade(prior, tween::Lerp(0.f, ChangeFade, p));
    if (p >= 1.f) {
      self->changing_ = false;
      self->SetFade(prior, 0.f);
      if (engine::GameObject* old = self->Page(prior)) old->SetActive(false);
    }
  });
}

void LobbyPagePresenter::OnBeginDrag(engine::input::PointerEventData& e) {
  if (changing_ || ending_) return;
  const int p = ActivePage();
  // The first page has no prior and the last no next; with no active page (-1) both flags are
  // false.
  swipe_.Begin(e.position.x, e.position.y, p - 1 >= 0, p >= 0 && p + 1 < kPages);
  cur_ = p;
  prior_ = next_ = -1;
}

void LobbyPagePresenter::OnDrag(engine::input::PointerEventData& e) {
  // Without a page in view there is nothing to swipe, but the back gesture needs no page and must
  // still have its steps counted.
  if (ending_ || changing_ || (cur_ < 0 && !swipe_.IsBackGesture())) return;
  if (swipe_.Drag(e.position.x)) {
    // First movement: the neighbours wait one page away on either side, over the current page.
    if (onSwipeStart) onSwipeStart();
    prior_ = cur_ - 1 >= 0 ? cur_ - 1 : -1;
    next_ = cur_ + 1 < kPages ? cur_ + 1 : -1;
    if (engine::GameObject* c = Page(cur_)) c->SetAsLastSibling();
    for (const auto& [i, x] : {std::pair{prior_, -PageWidth}, std::pair{next_, PageWidth}}) {
      if (i < 0) continue;
      SetX(i, x);
      SetFade(i, 0.f);
      Page(i)->SetAsLastSibling();
    }
  }
  if (!swipe_.IsDragging()) return;
  // Only the neighbour on the finger's side shows; both move with the finger.
  const int dir = swipe_.Direction();
  if (prior_ >= 0) Page(prior_)->SetActive(dir < 0);
  if (next_ >= 0) Page(next_)->SetActive(dir > 0);
  // Steps add up on the neighbours' own positions. A finger 600 to the left of its starting point
  // brings the next page from 1080 to 480 and takes the prior one from -1080 to -1680.
  if (const float step = swipe_.NeighbourStep(); step != 0.f) {
    if (prior_ >= 0) SetX(prior_, X(prior_) + step);
    if (next_ >= 0) SetX(next_, X(next_) + step);
  }
  SetFade(cur_, swipe_.FadeAlpha());
}

void LobbyPagePresenter::OnEndDrag(engine::input::PointerEventData&) {
  if (ending_ || changing_) return;
  switch (swipe_.Finish()) {
    case LobbyPageSwipe::End::AskQuit:
      if (onAskQuit) onAskQuit();
      return;
    case LobbyPageSwipe::End::None: return;
    case LobbyPageSwipe::End::Move: EndSwipe(true); break;
    case LobbyPageSwipe::End::Revert: EndSwipe(false); break;
  }
  // Both a finished move and a spring back make the slide sound; the back gesture and a release
  // without a drag return earlier.
  PlaySlide();
}

void LobbyPagePresenter::EndSwipe(bool move) {
  ending_ = true;
  const float dist = swipe_.DragDistance();
  const int cur = cur_, prior = prior_, next = next_;
  // The animation starts from where the release left the pages. With the next page at 480, a move
  // takes it to 0 and a revert takes it back to 1080; a neighbour that is not chosen returns to
  // its waiting place.
  const float priorFrom = prior >= 0 ? X(prior) : 0.f, nextFrom = next >= 0 ? X(next) : 0.f;
  const float fadeFrom = Fade(cur) ? Fade(cur)->GetColor().a : 0.f;
  const float priorTo = move && dist < 0 ? 0.f : -PageWidth;
  const float nextTo = move && dist > 0 ? 0.f : PageWidth;
  const float fadeTo = move ? 1.f : 0.f;
  engine::Weak<LobbyPagePresenter> self(this);
  tween::Stream(SwipeEndSeconds, this).Subscribe([=](const float& p) {
    if (!self.Alive()) return;
    if (prior >= 0) self->SetX(prior, tween::Lerp(priorFrom, priorTo, p));
    if (next >= 0) self->SetX(next, tween::Lerp(nextFrom, nextTo, p));
    self->SetFade(cur, tween::Lerp(fadeFrom, fadeTo, p));
    if (p < 1.f) return;
    // The swipe's state is cleared before onSwipe runs, so the callback finds the pager idle and
    // may change the page itself.
    self->ending_ = false;
    self->cur_ = self->prior_ = self->next_ = -1;
    if (move) {
      // After a move the covered page is still active and fully darkened; Show is what hides it
      // and clears its fade.
      if (self->onSwipe) self->onSwipe(dist > 0 ? 1 : -1);
    } else {
      self->SetFade(cur, 0.f);
      for (int i : {prior, next})
        if (i >= 0) self->Page(i)->SetActive(false);
    }
  });
}
