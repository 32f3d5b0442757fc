/*
 * Switches a lane's guides, lock overlay and touch boxes on and off and runs the fade that pulses
 * the boxes. Two coroutines share loopTouchLine_ and dispose_: FadeIn raises the alpha frame by
 * frame, then arms a timer whose callback starts FadeOut, which lowers it again. Both loops end
 * once the flag is false, so InitTouchLine has to raise it before a fade-in can get past its first
 * frame.
 */
#include "client/board/lane/field_line_ui_view.h"

#include <algorithm>
#include <string>

#include "client/data/debugb.h"
#include "platform/rx/timers.h"
#include "platform/task/waits.h"

namespace {
engine::Color Alpha(int step) { return engine::Color{1, 1, 1, static_cast<float>(step) / 255.f}; }
void SafeActive(engine::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

void FieldLineUIView::Start() {
  Init();
  InitTouchLine();
}

// Dropping the timer keeps its callback, which captures this, from running on a destroyed view;
// the cleared flag ends a running fade at its next check.
void FieldLineUIView::OnDestroy() {
  dispose_.Dispose();
  loopTouchLine_ = false;
}

void FieldLineUIView::Init() {
  SafeActive(LineLock, false);
  SafeActive(ServerGuide, false);
  for (auto* g : FirewallGuide) SafeActive(g, false);
  SafeActive(RunnerGuide, false);
}

void FieldLineUIView::InitTouchLine() {
  loopTouchLine_ = true;
  SetTouchColor(engine::Color::Clear(), engine::Color::Clear());
}

void FieldLineUIView::SetTouchColor(engine::Color color, engine::Color lineColor) {
  // One missing part skips the whole update, so boxes and labels are painted together or not at
  // all.
  if (!TouchServer || !TouchFirewall || !TouchServerText || !TouchFirewallText) return;
  TouchServer->SetColor(lineColor);
  TouchFirewall->SetColor(lineColor);
  TouchServerText->SetColor(color);
  TouchFirewallText->SetColor(color);
}

void FieldLineUIView::ShowTouchLineGuide(int lineIndex, bool isShow) {
  if (TouchServerText) TouchServerText->SetText(std::to_string(lineIndex));
  if (isShow)
    ShowTouchLine();
  else
    HideTouchLine(false);
}

void FieldLineUIView::ShowTouchLine() { FadeIn().Forget(); }
void FieldLineUIView::HideTouchLine(bool loop) { FadeOut(loop).Forget(); }

task::Task<> FieldLineUIView::FadeIn() {
  try {
    int step = 1;
    SetTouchColor(Alpha(step), Alpha(step));
    co_await task::NextFrame(this);
    for (;;) {
      step += 2;
      // The painted steps are 1, 3, 5 up to 253; at 255 the flag drops and the timer is armed, so
      // the coroutine returns without painting that step.
      if (step >= 255) {
        loopTouchLine_ = false;
        dispose_.Dispose();
        dispose_ = rx::Timer(2.0, this).Subscribe([this](int64_t) { HideTouchLine(true); });
      }
      if (!loopTouchLine_) co_return;
      SetTouchColor(Alpha(step), Alpha(step));
      co_await task::NextFrame(this);
    }
  } catch (const std::exception& e) {
    Debugb::Debug(std::string("[board] touch-line fade-in ended: ") + e.what());
  }
}

task::Task<> FieldLineUIView::FadeOut(bool loop) {
  try {
    dispose_.Dispose();
    int step = 255;
    const int lower = 1;
    // With loop false the while body is skipped and the alpha drops straight to 1/255; with true
    // it walks 251, 247 down to 3, then -1 is clamped to 1.
    loopTouchLine_ = loop;
    while (loopTouchLine_) {
      step -= 4;
      if (step <= 1) {
        step = 1;
        loopTouchLine_ = false;
      }
      SetTouchColor(Alpha(step), Alpha(std::max(step, lower)));
      co_await task::NextFrame(this);
    }
    SetTouchColor(Alpha(1), Alpha(lower));
  } catch (const std::exception& e) {
    Debugb::Debug(std::string("[board] touch-line fade-out ended: ") + e.what());
  }
}

void FieldLineUIView::SetLockLine(bool isLock) { SafeActive(LineLock, isLock); }

void FieldLineUIView::ShowLineBox(bool isShowServer, bool isShowFirewall) {
  if (TouchServer) TouchServer->Owner()->SetActive(isShowServer);
  if (TouchFirewall) TouchFirewall->Owner()->SetActive(isShowFirewall);
}
