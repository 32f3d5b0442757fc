// The match presenter's run-state reactions, the match end and every way out of the match.
#include "client/board/presenter/field_presenter.h"
#include "client/data/debugb.h"
#include "client/framework/assets/object_pool.h"
#include "client/framework/const_scene.h"
#include "client/framework/facade_manager.h"
#include "client/framework/intro_error_word.h"
#include "client/framework/sound_manager.h"
#include "client/match/flow/skylatch_presenter.h"
#include "client/match/hud/in_game_ui_presenter.h"
#include "client/net/backend/network_be_manager.h"
#include "client/net/relay/match_link.h"
#include "client/net/relay/network_relay_manager.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/const_match.h"
#include "client/rules/match_receivers.h"
#include "client/rules/skylatch_main.h"
#include "platform/task/waits.h"

// OnStateRunSeen runs while prevStateRun still holds the state being left, so the order of these
// two lines matters to anything that compares old and new. A state reported twice in a row is
// passed on once.
void SkylatchPresenter::SetStateRun(StateRun state) {
  if (state == prevStateRun) return;
  if (receivers_) receivers_->OnStateRunSeen(state);
  prevStateRun = state;
}

void SkylatchPresenter::PlayRunRelay(const PlayRunPacket& p) {
  if (receivers_) receivers_->OnPlayRun(p);
}

void SkylatchPresenter::CheckEnd() {
  if (receivers_) receivers_->CheckEnd();
}

void SkylatchPresenter::EndGame(bool isEnd) {
  if (!isEnd) return;
  if (InGameUIPresenter* hud = ingameUI_.Get()) hud->EndGame();
  if (FieldPresenter* field = field_.Get()) field->EndGame();
  if (receivers_) receivers_->EndMatch();
  ended_ = true;
}

task::Task<> SkylatchPresenter::GotoSceneMain(bool isError) {
  if (leaving_) co_return;
  // Set before the first wait, so a second exit asked for while this one is suspended returns at
  // once and does not load the scene again.
  leaving_ = true;
  engine::Weak<SkylatchPresenter> self(this);
  if (ObjectPool* pool = ObjectPool::instance.Get()) pool->UnLoadObjectPool();
  if (!isError) {
    if (MatchingLink* overlay = FacadeManager::Matching.Get()) co_await overlay->GameEnd();
    // The presenter can be destroyed while the coroutine is suspended, so the weak handle is
    // checked after each wait. An error exit skips both the overlay and the half-second pause.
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
  // With the HUD's isTouch set, or the game already over, this call only disconnects and ends the
  // match; it does not change the scene.
  const bool exitTaken = hud && hud->isTouch;
  if (mainGame && !mainGame->IsGameOver() && !exitTaken) GotoSceneMain(false).Forget();
}

void SkylatchPresenter::NetVictoryInGame() {
  NetworkRelayManager* relay = Relay();
  InGameUIPresenter* hud = ingameUI_.Get();
  if ((relay && relay->IsGameEnd) || (hud && hud->isTouch) || !mainGame) return;
  Debugb::Info("[match] network victory: the opponent left or stopped answering");
  mainGame->Message().AddCriticalMsg(mainGame->Charts().Text("MSG_NETWORK_GAME_OUT"));
  // Set before GameOver, so whatever reacts to the game's end already finds it marked as a network
  // win.
  mainGame->IsNetworkWin = true;
  mainGame->GameOver(LocalRaces());
}

void SkylatchPresenter::ErrorExit(const std::string& msg) {
  // The first exit wins: once one is under way, a later error neither replaces the stored word nor
  // ends the match again.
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
  // Integer division gives whole seconds: 1.9 seconds away counts as 1 and the match goes on, 2.0
  // counts as 2 and leaves it. outCount grows with each loss of focus, so the third return leaves
  // however short the absence was.
  const int64_t seconds = (SkylatchMain::UtcNowTicks() - prevTick) / Const::TICK_SEC;
  if (seconds > 1 || outCount > 2) ErrorExit("Background");
}

void SkylatchPresenter::OnDestroy() {
  // The watches go first so that none fires into a presenter being torn down. The relay manager is
  // told last to let go of the view, which this presenter may own.
  for (auto& w : watches_) w.Dispose();
  watches_.clear();
  link_.reset();
  if (NetworkRelayManager* relay = Relay()) relay->InitRelayView(nullptr);
}
