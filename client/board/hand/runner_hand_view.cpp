/*
 * Binds the play deck to the hand's places and animates the card that replaces a used one.
 * updateHandCard gives each place the deck card whose indexOrder equals the place's index;
 * UpdateCardView hides the used card's place, flies the next card into it and then binds all
 * places again. StartGame has to run before the first flight, because it records the rest position
 * from which flights start. The Run button's faces and the hand lock are switched separately from
 * the cards.
 */
#include "client/board/hand/runner_hand_view.h"

#include "client/board/hand/play_card_view.h"
#include "client/rules/const_match.h"
#include "client/rules/match_audio.h"
#include "client/rules/runner_model.h"
#include "platform/engine/game_object.h"
#include "platform/task/waits.h"
#include "platform/tween/curves.h"
#include "platform/tween/stream.h"

void RunnerHandView::Init(RunnerModel* player, MatchAudio* audio) {
  m_Player = player;
  m_Audio = audio;
  ShowDisableCardPick(false);
  SetLockCard(false);
}

// Missing widgets stay in the list as null, so an index here is still a place number and callers
// have to test each entry.
std::vector<PlayCardView*> RunnerHandView::Cards() const {
  std::vector<PlayCardView*> out;
  for (auto& w : CardViews) out.push_back(w.Get());
  return out;
}

// Looks at what the widgets hold, not at the deck. A used card is therefore still found after it
// has left the deck, until updateHandCard binds the places again.
int RunnerHandView::PlaceOf(int64_t cardId) const {
  for (size_t i = 0; i < CardViews.size(); ++i)
    if (auto* v = CardViews[i].Get(); v && v->Card && v->Card->num == cardId) return static_cast<int>(i);
  return -1;
}

void RunnerHandView::StartGame() {
  updateHandCard();
  // Taken while the widget is at rest; later flights move it away from here.
  if (cardNextView) prevNextCardPosition = cardNextView->GetTransform().WorldPosition();
}

namespace {
// Cards are found by indexOrder and not by their position in the vector. Null means that no card
// has that order.
std::shared_ptr<const CardData> CardAtOrder(const RunnerModel* player, int order) {
  if (!player) return nullptr;
  for (const auto& c : player->Data().playDeck.deckCards)
    if (c && c->indexOrder == order) return c;
  return nullptr;
}
}  // namespace

void RunnerHandView::updateHandCard() {
  const size_t count = m_Player ? m_Player->Data().playDeck.deckCards.size() : 0;
  for (size_t i = 0; i < CardViews.size(); ++i) {
    PlayCardView* v = CardViews[i].Get();
    if (!v) continue;
    // With 3 cards in the deck and 4 places, places 0 to 2 are bound and place 3 is hidden.
    // Without a player the count is 0 and every place is hidden.
    if (i < count) v->SetCard(CardAtOrder(m_Player, static_cast<int>(i)), true);
    else v->Owner()->SetActive(false);
  }
  if (cardNextView) cardNextView->SetCard(CardAtOrder(m_Player, Const::RUNNER_NEXT_CARD_INDEX), false);
}

void RunnerHandView::UpdateManaReduce() {
  if (!m_Player) return;
  for (size_t i = 0; i < CardViews.size(); ++i) {
    PlayCardView* v = CardViews[i].Get();
    auto card = CardAtOrder(m_Player, static_cast<int>(i));
    if (v && card) v->SetReduceMana(m_Player->Data().GetCreditReduce(card->cardCategory));
  }
}

void RunnerHandView::UpdateCardHide(int64_t cardId) {
  const int place = PlaceOf(cardId);
  if (place >= 0) CardViews[place]->Owner()->SetActive(false);
}

// The used card disappears at once and the flight runs on its own. An id that no place holds
// starts nothing, so the hand isn't bound again either.
void RunnerHandView::UpdateCardView(int64_t cardId) {
  const int place = PlaceOf(cardId);
  if (place < 0) return;
  CardViews[place]->Owner()->SetActive(false);
  if (cardNextView) cardNextView->Owner()->SetActive(true);
  Flight(place).Forget();
}

// The places are bound again only after the flight, so the new card appears where the flying one
// landed. The view may be destroyed during the wait, hence the weak link.
task::Task<> RunnerHandView::Flight(int index) {
  engine::Weak<RunnerHandView> self(this);
  co_await FlyNextCard(index);
  RunnerHandView* v = self.Get();
  if (!v) co_return;
  if (v->m_Audio) v->m_Audio->PlaySfx("ingame_card_get");
  v->updateHandCard();
}

void RunnerHandView::SetMoving(float ease, engine::Vec3 targetPosition) {
  if (!cardNextView) return;
  const engine::Vec3 from = prevNextCardPosition;
  // An ease above 1 goes past the target: from 0 to 100, an ease of 1.1 gives 110.
  cardNextView->GetTransform().SetWorldPosition(from + (targetPosition - from) * ease);
}

task::Task<bool> RunnerHandView::FlyNextCard(int index) {
  engine::Weak<RunnerHandView> self(this);
  PlayCardView* next = cardNextView.Get();
  if (!next || index < 0 || index >= static_cast<int>(CardViews.size()) || !CardViews[index]) co_return true;
  const engine::Vec3 target = CardViews[index]->GetTransform().WorldPosition();
  // The last flight left this widget at its target, so it is put back at the rest position, at
  // zero size and fully transparent, before it moves again.
  next->GetTransform().SetWorldPosition(prevNextCardPosition);
  next->SetScale(0);
  next->SetAlpha(0);
  co_await task::Delay(0.02, self);
  engine::Weak<PlayCardView> card(next);
  tween::Tween(0.3f, 0, 1, tween::Curve::OutQuad, self).Subscribe([card](const float& e) {
    if (auto* c = card.Get()) c->SetAlpha(e);
  });
  tween::Tween(0.3f, 0, 1, tween::Curve::OutQuad, self).Subscribe([card](const float& e) {
    if (auto* c = card.Get()) c->SetScale(e);
  });
  // Out-back overshoots past the target and returns: the curve is applied unclamped.
  tween::Stream(0.6f, self).Subscribe([self, target](const float& p) {
    if (auto* v = self.Get()) v->SetMoving(tween::Evaluate(tween::Curve::OutBack, p), target);
  });
  // Waits slightly longer than the 0.6 s movement, so the caller doesn't rebind the cards in
  // mid-flight.
  co_await task::Delay(0.7, self);
  co_return true;
}

// The faces shown depend on the state alone. None looks the same as Wait, and both armed states
// show the stop face.
void RunnerHandView::UpdatePlayRunButton(StateRunButton state) {
  auto show = [](auto& w, bool on) {
    if (w) w->Owner()->SetActive(on);
  };
  show(DisableRun, state == StateRunButton::Pause || state == StateRunButton::Playing);
  show(PlayRun, state == StateRunButton::Ready);
  show(WaitRun, state == StateRunButton::None || state == StateRunButton::Wait);
  show(StopRun, state == StateRunButton::Pushed || state == StateRunButton::CardPushed);
}

// DisableRun is also switched by UpdatePlayRunButton, so whichever of the two ran last decides
// whether it is visible.
void RunnerHandView::SetButton(bool enable) {
  if (PlayRun) PlayRun->SetInteractable(enable);
  if (DisableRun) DisableRun->Owner()->SetActive(!enable);
}

void RunnerHandView::SetLockCard(bool isShow) {
  SetButton(!isShow);
  if (LockCards) LockCards->SetActive(isShow);
}

void RunnerHandView::SetGuide(bool flag) {
  if (go_GuideArrow) go_GuideArrow->SetActive(flag);
}
