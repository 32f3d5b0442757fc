/*
 * Applies decoded match packets to the local rules model and asks the views for whatever belongs
 * to the screen. Card plays take the longest path: most wait in the action-card queue, pass
 * through the hand view and only then change the side's model. Run packets must first be accepted
 * by the root's run state, and their effect on the board, slots or views follows. CheckEnd does
 * not end the match itself but relays a GameOver packet, which OnPlayRun turns into the root's
 * GameOver.
 */
#include "client/rules/match_receivers.h"

#include <string>

#include "client/data/const.h"
#include "client/data/debugb.h"
#include "client/data/meta_data_manager.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/board/field_line_data.h"
#include "client/rules/board/runner_slot_model.h"
#include "client/rules/board/slot_data.h"
#include "client/rules/skylatch_main.h"

MatchReceivers::MatchReceivers(SkylatchMain& main, MatchReceiverViews& views) : main_(main), views_(views) {
  // The default FindBoardObject searches through this pointer; while it is null every lookup finds
  // nothing and OnUseSlot drops the action.
  views_.matchRoot = &main_;
}

CreatureSlotData* MatchReceiverViews::FindBoardObject(int64_t instantId, int stageIndex, int lineIndex) {
  return matchRoot ? MatchReceivers::BoardObject(*matchRoot, instantId, stageIndex, lineIndex) : nullptr;
}

MatchReceivers::~MatchReceivers() = default;

bool MatchReceivers::IsAuthority(const MatchSession& session) {
  return session.IsTraining() || session.IsSolo() || session.LocalRaces() == RacesType::Runner;
}

RacesType MatchReceivers::WinnerByPoints(int runnerPoints, int demonPoints, int maxPoints) {
  RacesType winner = RacesType::None;
  if (runnerPoints >= maxPoints) winner = RacesType::Runner;
  // Tested last so that it overwrites: at 7 to 8 with a maximum of 7, Runner is set first and
  // Demon replaces it.
  if (demonPoints >= maxPoints) winner = RacesType::Demon;
  return winner;
}

void MatchReceivers::OnUseCard(const UseCardPacket& p) {
  const CardData* card = main_.Charts().GetCardData(p.cardId);
  if (!card) {
    Debugb::Warn("[match] play of an unknown card " + std::to_string(p.cardId) + " dropped");
    return;
  }
  if (p.racesType != RacesType::Runner && p.racesType != RacesType::Demon) return;
  int64_t touched = p.itemId;
  // A tutorial potion goes onto the first element slot that holds a card.
  if (card->used == UsedState::TUTORIAL && card->cardCategory == CardCategory::Potion)
    for (const auto& slot : main_.RunnerSlot().GetAllElementSlot())
      if (slot && slot->IsSetCard()) {
        // Replaces the packet's itemId, which stays in force when no element slot holds a card.
        touched = slot->InstantId;
        break;
      }
  const RacesType local = main_.Session().LocalRaces();
  const bool own = p.racesType == local;
  if (own) views_.OwnCardPlayed(p.cardId);

  // The callbacks below can run long after this call returns. They therefore hold a copy of the
  // packet, since p is only a reference, and check this weak handle before touching any member.
  std::weak_ptr<bool> life = life_;
  const UseCardPacket play = p;
  auto apply = [this, life, play, touched, own] {
    if (life.expired()) return;
    PlayerModel& side = play.racesType == RacesType::Runner ? static_cast<PlayerModel&>(main_.Runner())
                                                            : static_cast<PlayerModel&>(main_.Demon());
    // The guide is told before the side's model changes, while OwnCardApplied comes after the
    // change.
    views_.GuideCardUsed(play.racesType, main_.Charts().GetCardData(play.cardId));
    side.UseCard(play.instantId, play.cardId, touched, play.lineIndex, play.lineSlotIndex);
    if (own) views_.OwnCardApplied();
  };
  // The view receives the model change as a callback, so a view that never calls it leaves the
  // play without effect on the match.
  auto use = [this, life, play, touched, apply] {
    if (!life.expired()) views_.HandUseCard(play, touched, apply);
  };
  // Board units skip the action-card queue, so their play also never asks for the hand's next
  // card.
  if (MetaDataManager::IsBattleFieldUnitCard(*card)) {
    use();
    return;
  }
  // Stays empty unless a Runner card is played on the Runner's own client; the queue is then given
  // no follow-up.
  std::function<void()> next;
  if (play.racesType == RacesType::Runner && local == RacesType::Runner)
    next = [this, life, cardId = play.cardId] {
      if (!life.expired()) views_.RunnerHandNextCard(cardId);
    };
  main_.ActionCard().AddActionCard(play.racesType, play.cardId, CardActionType::UseCardAction, play.lineIndex,
                                   play.lineSlotIndex, touched, use, next);
}

void MatchReceivers::OnUseSkill(const UseSkillPacket& p) {
  main_.Skill().NetUseSkill(p.skillInstanceID, p.slotIndex, p.lineIndex, p.result == 1, p.amount);
}

void MatchReceivers::OnEndSkill() { main_.Skill().NetEndSkill(); }

void MatchReceivers::OnPassCreature(const PassCreaturePacket& p) {
  // Any other value leaves the run state as it was.
  if (p.isPass == 1) main_.SetStateRun(StateRun::NotActivePassFirewall);
}

void MatchReceivers::OnBattlePass(const BattlePassPacket& p) {
  // The Runner's client owns the Runner's resources; the Demon's copy follows it.
  if (main_.Session().LocalRaces() == RacesType::Demon) {
    PlayerData& runner = main_.GetPlayerData(RacesType::Runner);
    runner.SyncCredit(p.runnerMp);
    runner.SyncAP(p.runnerSp);
  }
  const MatchCharts& charts = main_.Charts();
  InGameMsgModel& msg = main_.Message();
  // With isCreature 0 and passResult 0 the state becomes AccessServer and no text is shown. With
  // isCreature 1, passResult 1 and isSkill 0 it becomes PassFirewall, and each side gets its own
  // text.
  const bool passed = p.passResult == 1;
  if (p.isCreature == 0) {
    if (passed) {
      if (FieldLineData* line = main_.BattleField().GetLine(-1)) line->EndAccessSlot();
      if (p.isSkill == 1)
        msg.ShowRunMsg(charts.Text("MSG_SKILL_PASSBY2"), charts.Text("MSG_SKILL_PASSBY2"), RacesType::Runner);
    }
    main_.SetStateRun(passed ? StateRun::PassServer : StateRun::AccessServer);
    return;
  }
  main_.SetStateRun(passed ? StateRun::PassFirewall : StateRun::BattleFirewall);
  if (!passed) return;
  if (p.isSkill == 1)
    msg.ShowRunMsg(charts.Text("MSG_SKILL_PASSBY"), charts.Text("MSG_SKILL_PASSBY"), RacesType::Runner);
  else
    msg.ShowRunMsg(charts.Text("MSG_PASSBY_RUNNER"), charts.Text("MSG_PASSBY_DEMON"), RacesType::Runner);
}

CreatureSlotData* MatchReceivers::BoardObject(SkylatchMain& main, int64_t instantId, int stageIndex, int lineIndex) {
  // The index comes from a packet, so it is checked before it reaches the board.
  if (lineIndex < 0 || lineIndex >= Const::MAX_BATTLEFIELD_LINE) return nullptr;
  const FieldLineData* line = main.BattleField().GetLine(lineIndex);
  if (!line) return nullptr;
  // The server is matched by id alone, whatever stageIndex says; a firewall below must match both.
  // The pointer returned is still owned by the line.
  if (line->Treasure && line->Treasure->InstantId == instantId) return line->Treasure.get();
  for (const auto& c : line->Creatures)
    if (c && c->StageIndex == stageIndex && c->InstantId == instantId) return c.get();
  return nullptr;
}

void MatchReceivers::OnUseSlot(const UseSlotPacket& p) {
  if (p.racesType != RacesType::Demon) return;
  if (CreatureSlotData* object = views_.FindBoardObject(p.instantId, p.stageIndex, p.lineIndex))
    main_.Demon().UseFieldObject(p.actionSlotType, object);
  else
    Debugb::Warn("[match] board-object action for an object not on the board dropped");
}

void MatchReceivers::OnRemoveRunnerSlot(const RemoveRunnerSlotPacket& p) {
  // An absent list reads as an empty one here, because Items() returns the plain vector either
  // way.
  main_.RunnerSlot().NetDestroySlot(p.crashSkills.Items());
}

void MatchReceivers::OnReverseSpawn(const ReverseSpawnPacket& p) {
  main_.BattleField().NetCreatureReverseSpawn(p.lineIndex, p.stageIndex);
}

void MatchReceivers::OnPlayRun(const PlayRunPacket& p) {
  // One decision per match: a game over after the match was decided changes nothing.
  if (p.stateRun == StateRun::GameOver && main_.Session().IsGameEnd()) return;
  if (stopped_ && p.stateRun != StateRun::GameOver) return;
  // The state changes before its effect is applied, and a refused state must leave the board, the
  // slots and the Runner's AP untouched.
  if (!main_.SetStateRun(p.stateRun)) return;
  switch (p.stateRun) {
    case StateRun::SelectLine:
      views_.GuideRunStarted();
      main_.GetPlayerData(RacesType::Runner).UseAP(static_cast<int>(main_.Charts().ConfigNumber("RUNNER_NEED_RUN_AP")));
      main_.BattleField().ReadyRun(p.lineIndex, p.creatureId);
      break;
    // Starts the same run as SelectLine but without charging the Runner any AP.
    case StateRun::EventSelectLine:
      views_.GuideRunStarted();
      main_.BattleField().ReadyRun(p.lineIndex, p.creatureId);
      break;
    case StateRun::SelectAccessIndex:
      // In this state result and itemId act as flags: 1 means a bad pick and an extra chance
      // respectively.
      views_.OpenAccessHand(p.selectAccessHandIndex, std::vector<int>(p.accessHands.begin(), p.accessHands.end()),
                            p.result == 1, p.itemId == 1);
      break;
    case StateRun::OpenServer: views_.OpenServer(p.creatureId); break;
    case StateRun::CrashFirewall:
      main_.BattleField().CrashFirewall();
      main_.RunnerSlot().CrashFirewall(p.itemId);
      break;
    case StateRun::BreakFirewall:
    case StateRun::GiveUpFirewall:
      // Both states share this call; the view tells them apart by the flag taken from result.
      views_.BreakFirewall(p.lineIndex, p.stageIndex, p.crashSkills.Items(), p.result == 1);
      break;
    case StateRun::GameOver:
      // For a game over, result carries the winner's RacesType as a number, as CheckEnd writes it.
      if (p.result == static_cast<int>(RacesType::Runner) || p.result == static_cast<int>(RacesType::Demon))
        main_.GameOver(static_cast<RacesType>(p.result));
      else
        Debugb::Warn("[match] game over without a winner dropped");
      break;
    default: break;
  }
}

void MatchReceivers::OnStateRunSeen(StateRun state) {
  views_.StateRunSeen(state);
  if (state == StateRun::End) main_.SetStateRun(StateRun::None);
}

void MatchReceivers::EndMatch() {
  // Set first, so a run packet handled while the steps below execute is already refused. Nothing
  // in this class clears it again.
  stopped_ = true;
  main_.Stop();
  main_.BattleField().EndGame();
  main_.SetStateRun(StateRun::None);
}

void MatchReceivers::CheckEnd() {
  if (main_.GetStateRun() == StateRun::GameOver) return;
  // Only one client decides, so the two can never record opposite winners.
  if (!IsAuthority(main_.Session()) || main_.Session().IsGameEnd()) return;
  const int max = static_cast<int>(main_.Charts().ConfigNumber("MAX_WIN_POINT"));
  const RacesType winner = WinnerByPoints(main_.GetPlayerData(RacesType::Runner).winPoint,
                                          main_.GetPlayerData(RacesType::Demon).winPoint, max);
  if (winner == RacesType::None) return;
  // Must come before the relay call, since the local receiver runs inside that call and the views
  // would otherwise hear of the decision after the game over.
  views_.DecidedOnPoints();
  PlayRunPacket p;
  p.racesType = main_.Session().LocalRaces();
  p.stateRun = StateRun::GameOver;
  p.result = static_cast<int32_t>(winner);
  main_.Relay().PlayRun(p, nullptr);
}
