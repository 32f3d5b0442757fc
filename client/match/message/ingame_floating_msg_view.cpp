/*
 * Pops up a notice near a touch, lets it rise and grow, then fades it out. ShowMsg does the layout
 * in one go, with the text first, then the plate's width, then the clamped position, and hands the
 * end point to Routine for the animation. Both rely on routine_, restarted for each notice so that
 * an older animation cannot move or hide the newer one.
 */
#include "client/match/message/ingame_floating_msg_view.h"

#include "platform/task/waits.h"
#include "platform/tween/stream.h"

void IngameFloatingMsgView::Start() {
  // Captured before ShowMsg first sets the scale to zero; Routine grows the notice back to this
  // value.
  if (tf_FloatingText) originScale = tf_FloatingText->GetTransform().LocalScale();
}

void IngameFloatingMsgView::Init() {
  if (go_Windows) go_Windows->SetActive(false);
}

// Shifts x by the amount the text overhangs an edge. With width 1080, half 200 and sx 1000, the
// right end would be at 1200, so x drops by 120 and the end lands on 1080.
float IngameFloatingMsgView::KeepOnScreen(float x, float sx, float half, float width) {
  if (sx + half > width) x -= half - (width - sx);
  if (sx - half < 0) x += half - sx;
  return x;
}

void IngameFloatingMsgView::ShowMsg(const std::string& data, engine::Vec3 lastTouchPos) {
  if (!tf_FloatingText) return;
  routine_.Restart(this);
  // The previous notice may have faded the group to zero.
  if (group) group->SetAlpha(1);
  engine::Transform& t = tf_FloatingText->GetTransform();
  t.SetLocalScale({0, 0, 0});
  const float y = lastTouchPos.y + startPosY;
  t.SetLocalPosition({lastTouchPos.x, y, t.LocalPosition().z});
  // The text has to be set before its preferred width is measured below.
  if (txt_Msg) txt_Msg->SetText(data);
  // The notice's plate fits its text; the screen x is the touch from the left edge.
  const float width = txt_Msg ? txt_Msg->PreferredWidth() + 2 * kPadding : 0.f;
  if (txt_Msg) {
    t.SetSizeDelta({width, t.SizeDelta().y});
    engine::Transform& tt = txt_Msg->Owner()->GetTransform();
    // If the text object is the plate itself, it already has its size and must not be narrowed.
    if (txt_Msg->Owner() != tf_FloatingText) tt.SetSizeDelta({width - kPadding, tt.SizeDelta().y});
  }
  const float half = width * 0.5f;
  // Touch x counts from the middle: 460 on a 1080 wide screen is 1000 from the left edge.
  const float sx = lastTouchPos.x + screenWidth * 0.5f;
  const float x = KeepOnScreen(lastTouchPos.x, sx, half, screenWidth);
  t.SetLocalPosition({x, y, t.LocalPosition().z});
  if (go_Windows) go_Windows->SetActive(true);
  Routine({x, y + movePosY, t.LocalPosition().z}).Forget();
}

task::Task<> IngameFloatingMsgView::Routine(engine::Vec3 destPos) {
  const engine::Lifetime life = routine_.Get();
  showing_ = true;
  engine::Weak<engine::GameObject> text(tf_FloatingText);
  const engine::Vec3 from = tf_FloatingText->GetTransform().LocalPosition(), scale = originScale;
  // The rise lasts three times as long as the growth, so with the defaults it runs 0.2 s into the
  // 0.5 s wait.
  tween::Tween(3 * appearTimer, 0, 1, tween::Curve::InOutQuad, life).Subscribe([text, from, destPos](const float& p) {
    if (auto* o = text.Get()) o->GetTransform().SetLocalPosition(from + (destPos - from) * p);
  });
  tween::Tween(appearTimer, 0, 1, tween::Curve::OutBack, life).Subscribe([text, scale](const float& p) {
    if (auto* o = text.Get()) o->GetTransform().SetLocalScale(scale * p);
  });
  co_await task::Delay(appearTimer, life);
  co_await task::Delay(waitTimer, life);
  engine::Weak<engine::ui::CanvasGroup> g(group);
  tween::Tween(disappearTimer, 1, 0, tween::Curve::Linear, life).Subscribe([g](const float& a) {
    if (auto* c = g.Get()) c->SetAlpha(a);
  });
  co_await task::Delay(disappearTimer, life);
  if (go_Windows) go_Windows->SetActive(false);
  showing_ = false;
}
