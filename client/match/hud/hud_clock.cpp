// The match clock and its time phases: whole seconds since the start on the match clock (which
// both clients keep in step with the backend's time), shown on the top bar; in matches between
// two players the phases bring overtime and then the draw mini-game.
//
// Both clients count from one start: the tick the room master stamped on its start call. Had
// each counted from its own start, the client that got the call later would reach overtime and
// time over later by the call's latency, and the two could stop the match in different states.
// Carrying the start is the smaller change than announcing each phase: the phases stay local,
// no new call is needed, and a start call without a tick still starts the clock on arrival.
#include <algorithm>

#include "client/match/flow/draw_game_presenter.h"
#include "client/match/flow/match_tables.h"
#include "client/match/flow/skylatch_presenter.h"
#include "client/match/hud/in_game_ui_presenter.h"
#include "client/match/hud/in_game_ui_top_view.h"
#include "client/net/relay/network_relay_manager.h"
#include "client/rules/const_match.h"
#include "client/rules/skylatch_main.h"
#include "platform/rx/timers.h"
#include "platform/rx/watch.h"

void InGameUIPresenter::StartTimer(std::optional<int64_t> clockStart) {
  SkylatchMain* main = m_MainGame;
  if (!main) return;
  main->timeLines = MatchTables::ReadTimeLines(main->Charts());
  prevTick = clockStart.value_or(main->GetTick());
  engine::Weak<InGameUIPresenter> self(this);
  dispose.push_back(rx::Interval(kClockTick, this).Subscribe([self](const int64_t&) {
    if (InGameUIPresenter* h = self.Get()) h->ClockTick();
  }));
  if (main->Charts().ConfigNumber("TIME_LIMIT_ALLOW") == 1 && !IsTrainingOrSolo()) ObservableTimePhase();
}

void InGameUIPresenter::ClockTick() {
  SkylatchMain* main = m_MainGame;
  if (!main) return;
  // A shared start a little ahead of this client's clock reads as 0, never as negative time.
  const int64_t elapsed = std::max<int64_t>(0, (main->GetTick() - prevTick) / Const::TICK_SEC);
  main->time = static_cast<float>(elapsed);
  if (InGameUITopView* top = TopView.Get()) top->UpdateTimer(main->time);
  if (!IsTrainingOrSolo()) CheckNextPhase();
}

void InGameUIPresenter::CheckNextPhase() {
  SkylatchMain* main = m_MainGame;
  if (!main) return;
  const int p = main->TimePhase;
  if (p < static_cast<int>(main->timeLines.size()) && main->time >= main->timeLines[static_cast<size_t>(p)])
    main->TimePhase = p + 1;
}

void InGameUIPresenter::ObservableTimePhase() {
  SkylatchMain* main = m_MainGame;
  engine::Weak<InGameUIPresenter> self(this);
  Keep(rx::Watch(this, [main] { return main->TimePhase; }).Subscribe([self](const int& phase) {
    InGameUIPresenter* h = self.Get();
    if (!h) return;
    if (phase == 1) h->TimeLimit();
    else if (phase == 2) h->TimeOver();
  }));
}

void InGameUIPresenter::TimeLimit() {
  SkylatchMain* main = m_MainGame;
  if (!main) return;
  if (main->GetStateRun() == StateRun::End) {
    // Deferred, not lost: applied at the next run-state change.
    overtimeDeferred_ = true;
    return;
  }
  const float percent = static_cast<float>(main->Charts().ConfigNumber("TIME_PHASE_ACCEL_SP"));
  main->Runner().AdjustAPRegenBuff(percent);
  main->Demon().AdjustAPRegenBuff(percent);
  main->Audio().PlaySfx("ingame_time_limit");
  main->Message().AddSystemMsg(main->Charts().Text("MSG_OVERTIME_GIVE"));
  ++shownPhaseReactions;
}

void InGameUIPresenter::TimeOver() {
  SkylatchMain* main = m_MainGame;
  if (!main) return;
  if (main->GetPlayerData(RacesType::Runner).winPoint > kDrawPointLimit ||
      main->GetPlayerData(RacesType::Demon).winPoint > kDrawPointLimit)
    return;
  StartDrawGame();
  ++shownPhaseReactions;
}

void InGameUIPresenter::StartDrawGame() {
  SkylatchMain* main = m_MainGame;
  DrawGamePresenter* draw = DrawGame.Get();
  if (!main || (draw && draw->isStarted)) return;
  main->Audio().PlaySfx("ingame_time_over");
  if (m_Presenter) m_Presenter->EndGame(true);
  if (draw) draw->StartMiniGame();
}
