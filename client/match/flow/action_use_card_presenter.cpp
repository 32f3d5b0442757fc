/*
 * Plays queued card uses one at a time and then lets each card take effect. Adding an entry starts
 * the PlayAction loop unless it is already running; the loop takes the head entry, awaits its
 * animation and calls the entry's actions. The start and target places are looked up in the board
 * and hand views when an entry's turn comes, and a missing view gives null, which the animation
 * accepts as having no place.
 */
#include "client/match/flow/action_use_card_presenter.h"

#include "client/board/hand/enterprise_hand_presenter.h"
#include "client/board/hand/enterprise_sub_hand_view.h"
#include "client/board/hand/play_card_view.h"
#include "client/board/hand/runner_hand_presenter.h"
#include "client/board/hand/runner_hand_view.h"
#include "client/board/lane/field_line_ui_view.h"
#include "client/board/presenter/field_presenter.h"
#include "client/board/presenter/field_view.h"
#include "client/board/slot/element_view.h"
#include "client/board/slot/slot_view.h"
#include "client/data/card_meta_data.h"
#include "client/data/debugb.h"
#include "client/match/flow/action_card_use_view.h"
#include "client/match/flow/skylatch_presenter.h"
#include "client/match/hud/in_game_ui_presenter.h"
#include "client/rules/action_card_model.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/skylatch_main.h"

namespace {

SlotView* SlotStrip(SkylatchPresenter* manager) {
  FieldPresenter* field = manager ? manager->Field() : nullptr;
  FieldView* view = field ? field->GetFieldView() : nullptr;
  return view && view->SlotViewObject ? view->SlotViewObject->GetComponent<SlotView>() : nullptr;
}

// Board units and run cards show no card-use animation.
bool Animates(CardCategory c) {
  switch (c) {
    case CardCategory::Creature:
    case CardCategory::Core:
    case CardCategory::Trap:
    case CardCategory::Treasure:
    case CardCategory::Run: return false;
    default: return true;
  }
}

}  // namespace

void ActionUseCardPresenter::Init(SkylatchPresenter* manager, SkylatchMain* mainGame) {
  m_manager = manager;
  m_mainGame = mainGame;
  if (ActionCardUseView* view = ActionCardView.Get()) {
    view->Init();
    if (manager) view->localRaces = manager->LocalRaces();
  }
  if (!mainGame) return;
  engine::Weak<ActionUseCardPresenter> self(this);
  // The callback stays in the model, so it holds the presenter weakly and does nothing once that
  // is gone. While isPlaying is set, a new entry only waits in the queue for the running loop.
  mainGame->ActionCard().onAdd = [self](const ActionUseCardData&) {
    ActionUseCardPresenter* p = self.Get();
    if (p && !p->isPlaying) p->PlayAction().Forget();
  };
}

// A card that is not found gives 0, the same as the first card, so its animation starts from the
// first place. The list may also be empty, so callers must check what they get for the index.
int ActionUseCardPresenter::GetCardIndex(const std::vector<PlayCardView*>& cards, int64_t cardId) {
  for (size_t i = 0; i < cards.size(); ++i)
    if (cards[i] && cards[i]->CardId() == cardId) return static_cast<int>(i);
  return 0;
}

engine::GameObject* ActionUseCardPresenter::HandPlace(int64_t cardId) const {
  InGameUIPresenter* hud = m_manager ? m_manager->IngameUI() : nullptr;
  HandPresenter* hand = hud ? hud->Hand() : nullptr;
  // The concrete hand presenter decides the side: the Runner has a separate list of places, while
  // for the Demon the card view's own object is the place.
  if (auto* runner = dynamic_cast<RunnerHandPresenter*>(hand)) {
    RunnerHandView* view = runner->RunnerHand.Get();
    if (!view) return nullptr;
    std::vector<PlayCardView*> cards;
    // Empty views are kept as null so that the indices still match HandCardPlace.
    for (const auto& c : view->CardViews) cards.push_back(c.Get());
    const size_t i = static_cast<size_t>(GetCardIndex(cards, cardId));
    return i < view->HandCardPlace.size() ? view->HandCardPlace[i].Get() : nullptr;
  }
  if (auto* demon = dynamic_cast<EnterpriseHandPresenter*>(hand)) {
    EnterpriseHandView* view = demon->GetHandView();
    EnterpriseSubHandView* bar = view ? view->SubHandView.Get() : nullptr;
    if (!bar) return nullptr;
    PlayCardView* card = bar->GetCardViewByIndex(GetCardIndex(bar->GetAllCard(), cardId));
    return card ? card->Owner() : nullptr;
  }
  return nullptr;
}

// The card's category picks the place first, and a touched slot then overrides it. laneNumber is
// -1 except for a Fortify card whose lane was found.
engine::GameObject* ActionUseCardPresenter::TargetPlace(const ActionUseCardData& entry, int* laneNumber) const {
  if (laneNumber) *laneNumber = -1;
  const CardData* card = m_mainGame ? m_mainGame->Charts().GetCardData(entry.cardID) : nullptr;
  if (!card) return nullptr;
  SlotView* slots = SlotStrip(m_manager);
  FieldPresenter* field = m_manager ? m_manager->Field() : nullptr;
  FieldView* view = field ? field->GetFieldView() : nullptr;
  FieldLineUIView* lane = view && entry.selectLine >= 0 ? view->UILine(entry.selectLine) : nullptr;
  engine::GameObject* target = nullptr;
  switch (card->cardCategory) {
    case CardCategory::Element:
      if (slots) target = slots->GetElementPlace(card->firewallType);
      break;
    case CardCategory::Tool:
    case CardCategory::Food:
      if (slots) {
        // A card that already has a slot goes there, otherwise to the next slot place.
        target = slots->GetSlotPlace(entry.cardID, false);
        if (!target) target = slots->GetNextSlotPlace();
      }
      break;
    case CardCategory::Fortify:
      if (lane) {
        target = lane->ServerUIPlace;
        if (laneNumber) *laneNumber = entry.selectLine;
      }
      break;
    case CardCategory::Spell:
    case CardCategory::Dominent:
    case CardCategory::ReinForce:
      if (lane) {
        // A negative selectSlot counts as the first place, and an index past the end gives no
        // target.
        const size_t i = entry.selectSlot < 0 ? 0 : static_cast<size_t>(entry.selectSlot);
        target = i < lane->FirewallUIPlaces.size() ? lane->FirewallUIPlaces[i] : nullptr;
      }
      break;
    default: break;
  }
  // The touched id is tried as an element and then as a slot. The result replaces the category's
  // target even when both lookups return null.
  if (entry.touchSlotID > 0 && slots) {
    target = slots->GetElementPlaceById(entry.touchSlotID);
    if (!target) target = slots->GetSlotPlace(entry.touchSlotID, true);
  }
  return target;
}

// Runs until the queue is empty and only then clears isPlaying. An animation that fails is logged
// and the entry's actions are still called, so a display problem does not hold up the match.
task::Task<> ActionUseCardPresenter::PlayAction() {
  engine::Weak<ActionUseCardPresenter> self(this);
  while (true) {
    // The presenter is fetched again on every turn, because it may have been destroyed during an
    // animation or by an action.
    ActionUseCardPresenter* p = self.Get();
    if (!p || !p->m_mainGame) co_return;
    ActionCardModel& queue = p->m_mainGame->ActionCard();
    ActionUseCardData* head = queue.GetFirstAction();
    if (!head) {
      p->isPlaying = false;
      co_return;
    }
    p->isPlaying = true;
    // The entry is moved out before it is removed from the queue. The local copy then stays valid
    // across the wait, where the animation coroutines hold it by reference.
    ActionUseCardData entry = std::move(*head);
    queue.RemoveFirstAction();
    try {
      if (entry.actionType == CardActionType::UseCardAction)
        co_await p->PlayUseCardAction(p->HandPlace(entry.cardID), entry);
      else if (entry.actionType == CardActionType::TrapAction)
        co_await p->PlayTrapCardAction(entry);
    } catch (const task::OperationCanceled&) {
      // The animation was cut short (its view went). The card still takes effect, as it does on
      // the opponent's client, unless this presenter is going too (the board with its scene).
      if (!self.Alive()) co_return;
    } catch (const std::exception& e) {
      // The card still takes effect and the queue goes on.
      Debugb::Error(std::string("[match] card-use animation failed: ") + e.what());
    }
    p = self.Get();
    if (!p) co_return;
    ++p->played_;
    try {
      // endAction comes before cardNextAction, and if it throws, the second is skipped while the
      // loop goes on. Entries added by these actions find isPlaying still set and are played by
      // this same loop.
      if (entry.endAction) entry.endAction();
      if (entry.cardNextAction) entry.cardNextAction();
    } catch (const std::exception& e) {
      Debugb::Error(std::string("[match] card-use action failed: ") + e.what());
    }
  }
}

task::Task<> ActionUseCardPresenter::PlayUseCardAction(engine::GameObject* cardPlace, const ActionUseCardData& entry) {
  const CardData* card = m_mainGame ? m_mainGame->Charts().GetCardData(entry.cardID) : nullptr;
  ActionCardUseView* view = ActionCardView.Get();
  // Returning here ends only the animation; PlayAction goes on to the entry's actions.
  if (!card || !view || !Animates(card->cardCategory)) co_return;
  int lane = -1;
  engine::GameObject* target = TargetPlace(entry, &lane);
  co_await view->PlayUseCardAction(entry.useRaces, *card, CardMetaData::GetCardSpritePath(entry.cardID, true), target,
                                   cardPlace, lane);
}

// Animates is not asked here, because it would turn away cards of the Trap category. The card
// starts at the guide object of the lane being run, or where the holder stands if that lane has no
// view.
task::Task<> ActionUseCardPresenter::PlayTrapCardAction(const ActionUseCardData& entry) {
  const CardData* card = m_mainGame ? m_mainGame->Charts().GetCardData(entry.cardID) : nullptr;
  ActionCardUseView* view = ActionCardView.Get();
  if (!card || !view) co_return;
  FieldPresenter* field = m_manager ? m_manager->Field() : nullptr;
  FieldView* board = field ? field->GetFieldView() : nullptr;
  FieldLineUIView* lane = board ? board->UILine(m_mainGame->BattleField().GetRunLineIndex()) : nullptr;
  engine::GameObject* start = lane ? lane->ServerGuide : nullptr;
  engine::GameObject* dest = nullptr;
  // Only a touchSlotID of 1 sends the card to the first element slot. With another value or no
  // slot view, dest stays null and the card spins away in the middle.
  if (entry.touchSlotID == 1)
    if (SlotView* slots = SlotStrip(m_manager))
      if (ElementView* elements = slots->Elements(); elements && !elements->ElementSlotViews.empty())
        if (auto* first = elements->ElementSlotViews.front().Get()) dest = first->Owner();
  co_await view->PlayTrapCardAction(*card, CardMetaData::GetCardSpritePath(entry.cardID, true), start, dest);
}
