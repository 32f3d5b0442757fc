/*
 * Passes the effects of received match calls on to the hand, board, panel and guide of one match
 * presenter. The presenter is held weakly and each call walks from it to its target, testing the
 * links on the way, so nothing is cached between calls. Most steps simply drop out when a target
 * is gone; a card play still has to reach the rules model, so its continuation runs even without a
 * hand.
 */
#include "client/match/flow/presenter_receiver_views.h"

#include "client/board/hand/hand_presenter.h"
#include "client/board/hand/runner_hand_presenter.h"
#include "client/board/presenter/field_presenter.h"
#include "client/board/presenter/field_view.h"
#include "client/framework/facade_manager.h"
#include "client/match/flow/skylatch_presenter.h"
#include "client/match/hud/in_game_ui_presenter.h"
#include "client/net/backend/network_analytics.h"
#include "client/rules/board/slot_data.h"
#include "client/rules/skylatch_main.h"
#include "platform/rx/timers.h"

namespace {
HandPresenter* HandOf(SkylatchPresenter* p) {
  InGameUIPresenter* hud = p ? p->IngameUI() : nullptr;
  return hud ? hud->Hand() : nullptr;
}
}  // namespace

PresenterReceiverViews::PresenterReceiverViews(SkylatchPresenter& presenter) : presenter_(&presenter) {}

void PresenterReceiverViews::OwnCardPlayed(int64_t cardId) {
  if (HandPresenter* hand = HandOf(presenter_.Get())) hand->UseCardAnimation(cardId);
}

void PresenterReceiverViews::HandUseCard(const UseCardPacket& play, int64_t touchedSlotId, std::function<void()> apply) {
  // The hand receives apply along with the play and takes over running it. Without a hand it runs
  // at once, since otherwise the play would be missing from this client's model.
  if (HandPresenter* hand = HandOf(presenter_.Get()))
    hand->UseCard(play.cardId, play.lineIndex, play.lineSlotIndex, touchedSlotId, std::move(apply));
  else
    apply();
}

void PresenterReceiverViews::OwnCardApplied() {
  SkylatchPresenter* p = presenter_.Get();
  if (!p) return;
  // The hand takes a new pick a second after the own play took effect.
  engine::Weak<SkylatchPresenter> self = presenter_;
  // The hand is looked up again when the timer fires, because the presenter or its hand may have
  // gone during that second.
  rx::Timer(1.0, p).Subscribe([self](int64_t) {
    if (HandPresenter* hand = HandOf(self.Get())) hand->ShowDisableCardPick(false);
  });
}

void PresenterReceiverViews::RunnerHandNextCard(int64_t cardId) {
  // The cast gives null for a Demon's hand as well as for a missing one, so only a Runner's hand
  // is updated.
  if (auto* runner = dynamic_cast<RunnerHandPresenter*>(HandOf(presenter_.Get()))) runner->UpdateCard(cardId);
}

void PresenterReceiverViews::GuideCardUsed(RacesType sender, const CardData* card) {
  SkylatchPresenter* p = presenter_.Get();
  MatchGuideLink* guide = p ? p->MatchGuide() : nullptr;
  if (!guide) return;
  // Whatever is not the Runner counts as the Demon here.
  if (sender == RacesType::Runner)
    guide->ActionUseCardRunner(card);
  else
    guide->ActionUseCardDemon(card);
}

void PresenterReceiverViews::GuideRunStarted() {
  SkylatchPresenter* p = presenter_.Get();
  if (MatchGuideLink* guide = p ? p->MatchGuide() : nullptr) guide->ActionRun();
}

void PresenterReceiverViews::OpenAccessHand(int selectIndex, const std::vector<int>& cardNumbers, bool badPick,
                                            bool extraChance) {
  SkylatchPresenter* p = presenter_.Get();
  if (InGameUIPresenter* hud = p ? p->IngameUI() : nullptr) hud->OpenAccessHand(selectIndex, cardNumbers, badPick, extraChance);
}

CreatureSlotData* PresenterReceiverViews::FindBoardObject(int64_t instantId, int stageIndex, int lineIndex) {
  // The object the board shows: a player acts on what is on the screen.
  SkylatchPresenter* p = presenter_.Get();
  FieldPresenter* field = p ? p->Field() : nullptr;
  FieldView* view = field ? field->GetFieldView() : nullptr;
  // The result is null when the board or its view is gone, when the view finds no such object, or
  // when the object is not a creature slot, so callers must test it.
  return dynamic_cast<CreatureSlotData*>(view ? view->GetFieldSlotData(instantId, stageIndex, lineIndex) : nullptr);
}

void PresenterReceiverViews::OpenServer(int64_t serverInstanceId) {
  SkylatchPresenter* p = presenter_.Get();
  if (FieldPresenter* field = p ? p->Field() : nullptr) field->OpenServer(serverInstanceId);
}

void PresenterReceiverViews::BreakFirewall(int lineIndex, int stageIndex, const std::vector<int64_t>& crashSkills,
                                           bool runAway) {
  SkylatchPresenter* p = presenter_.Get();
  FieldPresenter* field = p ? p->Field() : nullptr;
  if (!field) return;
  // The board is required but the HUD is not: without it the firewall still breaks, with a null
  // dialog. The task is not awaited, so this returns before the break has played out.
  InGameUIPresenter* hud = p->IngameUI();
  field->BreakFirewall(hud ? hud->BattleDialog() : nullptr, lineIndex, stageIndex, crashSkills, runAway).Forget();
}

void PresenterReceiverViews::StateRunSeen(StateRun state) {
  SkylatchPresenter* p = presenter_.Get();
  if (!p) return;
  // Board and HUD are told independently, so one still follows the run state when the other is
  // missing.
  if (FieldPresenter* field = p->Field()) field->SetStateRun(state);
  if (InGameUIPresenter* hud = p->IngameUI()) hud->SetStateRun(state);
}

void PresenterReceiverViews::DecidedOnPoints() {
  SkylatchPresenter* p = presenter_.Get();
  SkylatchMain* main = p ? p->MainGame() : nullptr;
  if (NetworkAnalytics* analytics = FacadeManager::NetAnalytics.Get(); analytics && main)
    analytics->LogEvent("EndGameTimer", "elapseSecond", static_cast<int32_t>(main->time));
}
