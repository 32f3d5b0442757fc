// The match presenter's run-state reactions, the match end and every way out of the match.
#include "client/board/presenter/field_presenter.h"
#include "client/data/debugb.h"
#include "client/framework/assets/object_pool.h"
#include "client/framework/const_scene.h"
#include "client/framework/facade_manager.h"
#include "client/framework/intro_error_word.h"
#include "client/framework/sound_manager.h"
#include "client/match/flow/match_tables.h"
#include "client/match/flow/skylatch_presenter.h"
#include "client/match/hud/in_game_ui_presenter.h"
#include "client/net/backend/network_analytics.h"
#include "client/net/backend/network_be_manager.h"
#include "client/net/relay/match_link.h"
#include "client/net/relay/network_relay_manager.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/board/runner_slot_model.h"
#include "client/rules/const_match.h"
#include "client/rules/skylatch_main.h"
#include "platform/task/waits.h"

void SkylatchPresenter::SetStateRun(StateRun state) {
  if (state == prevStateRun) return;
  if (FieldPresenter* field = field_.Get()) field->SetStateRun(state);
  if (InGameUIPresenter* hud = ingameUI_.Get()) hud->SetStateRun(state);
  if (state == StateRun::End && mainGame) mainGame->SetStateRun(StateRun::None);
  prevStateRun = state;
}

void SkylatchPresenter::PlayRunRelay(const PlayRunPacket& p) {
  SkylatchMain* main = mainGame.get();
  if (!main) return;
  // One decision per match: a game over after the match was decided changes nothing.
  NetworkRelayManager* relay = Relay();
  if (p.stateRun == StateRun::GameOver && relay && relay->IsGameEnd) return;
  if (!main->SetStateRun(p.stateRun)) return;
  FieldPresenter* field = field_.Get();
  InGameUIPresenter* hud = ingameUI_.Get();
  switch (p.stateRun) {
    case StateRun::SelectLine:
      if (MatchGuideLink* guide = MatchGuide()) guide->ActionRun();
      main->GetPlayerData(RacesType::Runner).UseAP(static_cast<int>(main->Charts().ConfigNumber("RUNNER_NEED_RUN_AP")));
      main->BattleField().ReadyRun(p.lineIndex);
      break;
    case StateRun::EventSelectLine:
      if (MatchGuideLink* guide = MatchGuide()) guide->ActionRun();
      main->BattleField().ReadyRun(p.lineIndex);
      break;
    case StateRun::SelectAccessIndex:
      if (hud) {
        std::vector<int> hands(p.accessHands.begin(), p.accessHands.end());
        hud->OpenAccessHand(p.selectAccessHandIndex, hands, p.result == 1, p.itemId == 1);
      }
      break;
    case StateRun::OpenServer:
      if (field) field->OpenServer(p.creatureId);
      break;
    case StateRun::CrashFirewall:
      main->BattleField().CrashFirewall();
      main->RunnerSlot().CrashFirewall(p.itemId);
      break;
    case StateRun::BreakFirewall:
    case StateRun::GiveUpFirewall:
      if (field)
        field->BreakFirewall(hud ? hud->BattleDialog() : nullptr, p.lineIndex, p.stageIndex, p.crashSkills.Items(),
                             p.result == 1)
            .Forget();
      break;
    case StateRun::GameOver:
      if (p.result == static_cast<int>(RacesType::Runner) || p.result == static_cast<int>(RacesType::Demon))
        main->GameOver(static_cast<RacesType>(p.result));
      break;
    default: break;
  }
}

void SkylatchPresenter::CheckEnd() {
  SkylatchMain* main = mainGame.get();
  if (!main || main->GetStateRun() == StateRun::GameOver) return;
  // Only one client decides, so the two can never record opposite winners.
  if (!IsAuthority()) return;
  NetworkRelayManager* relay = Relay();
  if (relay && relay->IsGameEnd) return;
  const int max = static_cast<int>(main->Charts().ConfigNumber("MAX_WIN_POINT"));
  const RacesType winner = MatchTables::WinnerByPoints(main->GetPlayerData(RacesType::Runner).winPoint,
                                                       main->GetPlayerData(RacesType::Demon).winPoint, max);
  if (winner == RacesType::None) return;
  if (NetworkAnalytics* analytics = FacadeManager::NetAnalytics.Get())
    analytics->LogEvent("EndGameTimer", "elapseSecond", static_cast<int32_t>(main->time));
  PlayRunPacket p;
  p.stateRun = StateRun::GameOver;
  p.result = static_cast<int32_t>(winner);
  if (relay) relay->PlayRun(std::move(p), nullptr);
}

void SkylatchPresenter::EndGame(bool isEnd) {
  if (!isEnd) return;
  if (InGameUIPresenter* hud = ingameUI_.Get()) hud->EndGame();
  if (FieldPresenter* field = field_.Get()) field->EndGame();
  if (SkylatchMain* main = mainGame.get()) {
    main->Stop();
    main->BattleField().EndGame();
    main->SetStateRun(StateRun::None);
  }
  ended_ = true;
}

task::Task<> SkylatchPresenter::GotoSceneMain(bool isError) {
  if (leaving_) co_return;
  leaving_ = true;
  engine::Weak<SkylatchPresenter> self(this);
  if (ObjectPool* pool = ObjectPool::instance.Get()) pool->UnLoadObjectPool();
  if (!isError) {
    if (MatchingLink* overlay = FacadeManager::Matching.Get()) co_await overlay->GameEnd();
    if (!self.Alive()) co_return;
    co_await task::Delay(0.5, self);
    if (!self.Alive()) co_return;
  }
  Const::LoadScene("SceneMain");
}

void SkylatchPresenter::CloseInGame() {
  if (NetworkRelayManager* relay = Relay()) relay->Disconnect();
  EndGame(true);
  InGameUIPresenter* hud = ingameUI_.Get();
  const bool exitTaken = hud && hud->isTouch;
  if (mainGame && !mainGame->IsGameOver() && !exitTaken) GotoSceneMain(false).Forget();
}

void SkylatchPresenter::NetVictoryInGame() {
  NetworkRelayManager* relay = Relay();
  InGameUIPresenter* hud = ingameUI_.Get();
  if ((relay && relay->IsGameEnd) || (hud && hud->isTouch) || !mainGame) return;
  Debugb::Info("[match] network victory: the opponent left or stopped answering");
  mainGame->Message().AddCriticalMsg(mainGame->Charts().Text("MSG_NETWORK_GAME_OUT"));
  mainGame->IsNetworkWin = true;
  mainGame->GameOver(LocalRaces());
}

void SkylatchPresenter::ErrorExit(const std::string& msg) {
  if (leaving_) return;
  IntroErrorMsg() = msg;
  EndGame(true);
  if (NetworkRelayManager* relay = Relay()) {
    relay->GameOut(GameOutCause::Error);
    relay->Disconnect();
  }
  GotoSceneMain(true).Forget();
}

void SkylatchPresenter::OnApplicationFocus(bool focused) {
  if (!focused) {
    ++outCount;
    prevTick = SkylatchMain::UtcNowTicks();
    return;
  }
  NetworkRelayManager* relay = Relay();
  if (!relay || !relay->IsMatching) return;
  if (mainGame && mainGame->GetStateRun() == StateRun::GameOver) return;
  const int64_t seconds = (SkylatchMain::UtcNowTicks() - prevTick) / Const::TICK_SEC;
  if (seconds > 1 || outCount > 2) ErrorExit("Background");
}

void SkylatchPresenter::OnDestroy() {
  for (auto& w : watches_) w.Dispose();
  watches_.clear();
  link_.reset();
  if (NetworkRelayManager* relay = Relay()) relay->InitRelayView(nullptr);
}
