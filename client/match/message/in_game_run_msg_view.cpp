/*
 * Slides a text and a wave behind it across a given place, from one edge to the other. ShowMsg
 * restarts the shared lifetime routine_, lines the window up with the place and starts RunMsg,
 * which performs the timed phases and finally empties the run message in the match's model.
 * Because waits and movements hang on routine_, a newer banner ends the older one as a whole.
 */
#include "client/match/message/in_game_run_msg_view.h"

#include <cmath>

#include "client/framework/assets/g_resource_manager.h"
#include "client/rules/skylatch_main.h"
#include "platform/task/waits.h"
#include "platform/tween/stream.h"

namespace {
// Only x is animated; y and z are read afresh at each step, so other changes to them survive. The
// weak handle lets the object die in mid-movement.
void MoveX(engine::GameObject* o, float from, float to, float seconds, tween::Curve curve, engine::Lifetime life) {
  if (!o) return;
  engine::Weak<engine::GameObject> w(o);
  tween::Tween(seconds, from, to, curve, life).Subscribe([w](const float& x) {
    if (auto* g = w.Get()) {
      engine::Vec3 p = g->GetTransform().LocalPosition();
      g->GetTransform().SetLocalPosition({x, p.y, p.z});
    }
  });
}
float X(engine::GameObject* o) { return o ? o->GetTransform().LocalPosition().x : 0.f; }
}  // namespace

void InGameRunMsgView::Start() {
  // A width set beforehand wins over the measured one. RunMsg measures again if this still gives
  // zero.
  if (go_Window && rectSizeX <= 0) rectSizeX = go_Window->GetTransform().Size().x;
}

void InGameRunMsgView::Init(SkylatchMain* mainGame) {
  m_MainGame = mainGame;
  if (go_Window) go_Window->SetActive(false);
}

void InGameRunMsgView::ShowMsg(const RunMsgData& runMsgData, engine::GameObject* place) {
  if (!place || !go_Window) return;
  routine_.Restart(this);  // stops the banner on screen with all its movements
  const engine::Vec2 size = go_Window->GetTransform().SizeDelta();
  GResourceManager::SetParent(go_Window, place);
  // The size delta read before the move is written back, so re-parenting cannot change the
  // window's size.
  go_Window->GetTransform().SetSizeDelta(size);
  go_Window->SetParent(Owner(), true);
  RunMsg(runMsgData).Forget();
}

// Takes the data by value because it is read again after the wait, when the caller's reference may
// be gone.
task::Task<> InGameRunMsgView::RunMsg(RunMsgData data) {
  const engine::Lifetime life = routine_.Get();
  showing_ = true;
  SkylatchMain* main = m_MainGame;
  // Holds the banner back until no character line is queued; without a match it starts at once.
  if (main) co_await task::WaitUntil([main] { return main->Message().InGameDialogueMsg.empty(); }, life);
  if (rectSizeX <= 0 && go_Window) rectSizeX = go_Window->GetTransform().Size().x;
  const bool mine = main && main->GetHomeInfluence() == data.throwRaces;
  const bool fromRunner = data.throwRaces == RacesType::Runner;
  // With a width of 1080 a Runner banner goes from 1080 to -1080, any other from -1080 to 1080.
  const float startX = fromRunner ? rectSizeX : -rectSizeX, endX = -startX;
  if (tf_WaveHolder) {
    engine::Vec3 s = tf_WaveHolder->GetTransform().LocalScale();
    // Taking abs first makes the sign depend on the side alone, not on how the last banner left
    // it.
    tf_WaveHolder->GetTransform().SetLocalScale({fromRunner ? -std::abs(s.x) : std::abs(s.x), s.y, s.z});
    tf_WaveHolder->GetTransform().SetLocalPosition({startX, 0, 0});
  }
  if (img_Wave) img_Wave->SetColor(mine ? myColor : otherColer);
  if (txt_Msg) txt_Msg->SetText(mine ? data.throwMsg : data.receiveMsg);
  if (tf_MsgHolder) tf_MsgHolder->GetTransform().SetLocalPosition({startX, 0, 0});
  if (go_Window) go_Window->SetActive(true);

  MoveX(tf_WaveHolder, startX, endX, backAppearTime, tween::Curve::Linear, life);
  MoveX(tf_MsgHolder, startX, fromRunner ? centerIntervalX : -centerIntervalX, txtAppearTime, tween::Curve::OutCubic, life);
  co_await task::Delay(txtAppearTime, life);

  // The drift aims at the far edge over `slow` seconds but is cut after txtFastMovingTimer. With
  // the defaults and a width of 1080 it covers 320 units per second, from 200 to about -120.
  // Ending its own scope keeps it from writing x against the exit movement, which starts from
  // wherever the text now is.
  engine::LifetimeScope drift(life);
  MoveX(tf_MsgHolder, X(tf_MsgHolder), endX, slow, tween::Curve::Linear, drift.Get());
  co_await task::Delay(txtFastMovingTimer, life);
  drift.End();

  MoveX(tf_MsgHolder, X(tf_MsgHolder), endX, txtDisappearTimer, tween::Curve::InQuart, life);
  co_await task::Delay(txtDisappearTimer, life);

  if (main) main->Message().InGameRunMsg = RunMsgData();
  if (go_Window) go_Window->SetActive(false);
  showing_ = false;
}
