// The castle pick: the Runner draws one of six face-down cards at the end of a lane; only the
// Runner's client (or the training client) picks and sends it, and both reveal the same card.
#include "client/board/hand/hand_presenter.h"
#include "client/board/presenter/field_presenter.h"
#include "client/data/const.h"
#include "client/match/battle/access_cam_view.h"
#include "client/match/flow/match_tables.h"
#include "client/match/flow/skylatch_presenter.h"
#include "client/match/hud/castle_card_view.h"
#include "client/match/hud/ease_credit_component.h"
#include "client/match/hud/in_game_ui_presenter.h"
#include "client/net/relay/network_relay_manager.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/board/runner_slot_model.h"
#include "client/rules/board/slot_data.h"
#include "client/rules/const_match.h"
#include "client/rules/skills/skill_base_model.h"
#include "client/rules/skills/skill_model.h"
#include "client/rules/skylatch_main.h"
#include "platform/rx/timers.h"
#include "platform/task/waits.h"

namespace {
constexpr int64_t kExtraPickDevice = 21000033;
}

// Runs the Runner's arrival at the cards as a detached coroutine: a short pause, the arrival
// message, the face-down cards, then a timer that picks if the player does not. SelectAccessHand
// cancels that timer.
void InGameUIPresenter::ShowAccessHand() {
  engine::Weak<InGameUIPresenter> self(this);
  // The weak reference is a parameter, not a capture: parameters are copied into the coroutine
  // frame, while captures would go with the temporary lambda, which is gone before the code
  // resumes.
  [](engine::Weak<InGameUIPresenter> me) -> task::Task<> {
    co_await task::Delay(0.1, me);
    InGameUIPresenter* h = me.Get();
    if (!h || !h->m_MainGame) co_return;
    SkylatchMain* main = h->m_MainGame;
    if (main->Message().InGameRunMsg.throwMsg.empty()) {
      const std::string text = main->Charts().Text("MSG_CASTLE_ARRIVAL");
      main->Message().ShowRunMsg(text, text, RacesType::Runner);
    }
    co_await task::Delay(Const::RUN_MSG_TIMER, me);
    h = me.Get();
    if (!h || !h->m_MainGame) co_return;
    CastleCardView* castle = h->CastleView.Get();
    if (HandPresenter* hand = h->hand_.Get(); hand && castle) hand->SetAccessHand(castle);
    if (castle) castle->ShowUnchosen();
    // In a match between two players, a client that does not play the Runner stops here: it shows
    // the face-down cards but starts no pick timer.
    if (h->m_MainGame->GetHomeInfluence() != RacesType::Runner && !h->IsTrainingOrSolo()) co_return;
    const double wait = static_cast<double>(h->m_MainGame->Charts().ConfigNumber("WAIT_SHOW_ACCESSHAND_TIME")) / 1000.0;
    h->disposableAccessHand.Dispose();
    const bool training = h->IsTrainingOrSolo();
    // Stored before the panel can be touched, so a touch always finds it to cancel.
    h->disposableAccessHand = rx::Timer(wait, h).Subscribe([me, training](int64_t) {
      InGameUIPresenter* hud = me.Get();
      CastleCardView* panel = hud ? hud->CastleView.Get() : nullptr;
      if (!hud || !panel) return;
      const int count = static_cast<int>(panel->SelectHandCards.size());
      // Out of time, a training or solo match picks at random among the cards; otherwise, or with
      // no cards in the view, index 0 is taken.
      hud->SelectAccessHand(training && count > 0 ? Const::RandomPick(0, count) : 0);
    });
  }(self).Forget();
}

// Turns a pick, made by touch or by the timer, into one packet. Nothing is gained or revealed
// here; OpenAccessHand does that from the same index, order and flags.
void InGameUIPresenter::SelectAccessHand(int index) {
  if (index < 0) return;  // the watch's "no pick"
  disposableAccessHand.Dispose();
  disposableAccessHand = rx::Disposable();
  SkylatchMain* main = m_MainGame;
  CastleCardView* castle = CastleView.Get();
  if (!main || !castle) return;
  if (!IsTrainingOrSolo() && main->GetHomeInfluence() == RacesType::Demon) return;
  if (main->GetStateRun() != StateRun::AccessHand) return;
  // A copy, so the swap below changes the order that is sent and not the view's own numbers.
  std::vector<int32_t> order = castle->CardNumbers;
  if (index >= static_cast<int>(order.size())) return;
  bool badPick = false;
  auto* skills = dynamic_cast<SkillModel*>(&main->Skill());
  if (skills && skills->IsBadPickCardChance()) {
    badPick = true;
    if (SkillBaseModel* skill = skills->GetBadCardChanceSkill()) {
      for (size_t j = 0; j < order.size(); ++j)
        if (order[j] == 5) {
          // The player's index stays and the card numbered 5 moves under it. With the order 0 1 5
          // 2 3 4 and index 0, a won roll sends 5 1 0 2 3 4.
          if (Const::GambleResult(skill->data.defaultDice)) std::swap(order[static_cast<size_t>(index)], order[j]);
          break;
        }
    }
  }
  // Rolled once, by the client that picks, and sent with the pick, so that two clients cannot roll
  // different results.
  const bool extra = skills && Const::GambleResult(skills->GetExtraPickChance());
  PlayRunPacket p;
  p.stateRun = StateRun::SelectAccessIndex;
  p.selectAccessHandIndex = index;
  p.accessHands = std::vector<int32_t>(order.begin(), order.end());
  // In this packet result and itemId are 0 or 1 flags, for the bad pick and for the extra pick.
  p.result = badPick ? 1 : 0;
  p.itemId = extra ? 1 : 0;
  main->Relay().PlayRun(p, nullptr);
}

// Gives the card to the model first, then plays the reveal and the flights, and after a wait
// either ends the run or returns it to AccessHand for one more pick.
void InGameUIPresenter::OpenAccessHand(int selectIndex, const std::vector<int>& cardNumbers, bool badPickResult,
                                       bool isExtraChance) {
  SkylatchMain* main = m_MainGame;
  CastleCardView* castle = CastleView.Get();
  if (selectIndex < 0 || !main || static_cast<size_t>(selectIndex) >= cardNumbers.size()) return;
  const int card = cardNumbers[static_cast<size_t>(selectIndex)];
  main->Runner().GainAccessHand(card, badPickResult);
  const std::vector<int32_t> order(cardNumbers.begin(), cardNumbers.end());
  if (castle) {
    castle->Show(true, selectIndex, &order, badPickResult);
    castle->Open();
  }
  const MatchTables::CastleGain gain = MatchTables::CastleCardGain(card);
  AccessHandCardView* picked = castle && static_cast<size_t>(selectIndex) < castle->SelectHandCards.size()
                                   ? castle->SelectHandCards[static_cast<size_t>(selectIndex)]
                                   : nullptr;
  engine::GameObject* from = picked ? picked->Owner() : nullptr;
  if (gain.coreFlight && EaseCore) EaseCore->Play(from, FocusScore(), 1, nullptr).Forget();
  if (gain.creditFlight > 0 && main->GetHomeInfluence() == RacesType::Runner && EaseMana)
    if (HandPresenter* hand = hand_.Get()) EaseMana->Play(from, CreditTargetOf(hand), gain.creditFlight, nullptr).Forget();
  main->BattleField().avatar.SelectHand();
  const double wait = static_cast<double>(main->Charts().ConfigNumber("WAIT_OPEN_ACCESSHAND_TIME")) / 1000.0;
  engine::Weak<InGameUIPresenter> self(this);
  const DialogueType dialogue = gain.dialogue;
  // onceExtraPick is set while a second pick is due, so extra chances cannot chain: a first pick
  // with the chance leads to a second, and that one ends the run even if it carries the chance
  // too.
  if (!isExtraChance || onceExtraPick) {
    onceExtraPick = false;
    Keep(rx::Timer(wait, this).Subscribe([self, dialogue](int64_t) {
      InGameUIPresenter* h = self.Get();
      if (!h || !h->m_MainGame) return;
      if (CastleCardView* c = h->CastleView.Get()) c->Show(false, -1, nullptr, false);
      h->m_MainGame->Message().AddDialogue(dialogue, h->m_MainGame->Demon().characterId);
      h->m_MainGame->SetStateRun(StateRun::End);
    }));
    return;
  }
  onceExtraPick = true;
  // The device that granted the extra pick is used up.
  for (const auto& slot : main->RunnerSlot().SlotDatas)
    if (slot && slot->DefaultCard.num == kExtraPickDevice) {
      // Leaving the loop at once keeps the range-for from walking SlotDatas after a slot was
      // destroyed, and makes one extra pick cost one device even if two are installed.
      main->RunnerSlot().DestroySlot(*slot);
      break;
    }
  Keep(rx::Timer(wait, this).Subscribe([self](int64_t) {
    InGameUIPresenter* h = self.Get();
    if (!h || !h->m_MainGame) return;
    if (CastleCardView* c = h->CastleView.Get()) c->Show(false, -1, nullptr, false);
    const std::string text = h->m_MainGame->Charts().Text("MSG_TWICE_CARD_PICK");
    h->m_MainGame->Message().ShowRunMsg(text, text, RacesType::Runner);
    // A second wait gives the message time on screen before the state returns to AccessHand, the
    // state for which the HUD calls ShowAccessHand again.
    h->Keep(rx::Timer(Const::RUN_MSG_TIMER, h).Subscribe([self](int64_t) {
      InGameUIPresenter* hud = self.Get();
      if (hud && hud->m_MainGame) hud->m_MainGame->SetStateRun(StateRun::AccessHand);
    }));
  }));
}
