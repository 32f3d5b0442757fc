/*
 * Plays queued notices one at a time. PopupSubAlarm hands a message to AlarmPresenter, which keeps
 * the notice on show at the front of list and waits for AlarmView to drop IsAnim before going on.
 * When the queue runs out, Hide closes the view and, through the flow manager, the popup.
 */
#include "client/framework/UI/alarm_popup.h"

#include "client/framework/UI/flow_manager.h"
#include "client/framework/UI/pointer_trigger.h"
#include "client/framework/facade_manager.h"
#include "platform/task/tasks.h"
#include "platform/tween/stream.h"

void AlarmView::SetBar(float v) {
  if (auto* bar = TfNotice.Get()) bar->GetTransform().SetLocalScale({1, v, 1});
}

void AlarmView::Show(const std::string& msg) {
  // Raised before the presenter starts waiting for it to fall; if it were still low, that wait
  // would end at once and skip the notice.
  IsAnim = true;
  if (auto* t = TxT_Notice.Get()) t->SetText(msg);
  routines_.Restart(this);
  [](engine::Lifetime life, engine::Weak<AlarmView> self) -> task::Task<> {
    // Parameters live in the frame; the tweens end with the view, the waits with the run.
    tween::Tween(0.05f, 0, 1, tween::Curve::InOutCubic, self).Subscribe([self](const float& v) { self->SetBar(v); });
    // Counts from the start of the 0.05 s opening, so a notice holds IsAnim for about 2.1 s with
    // the closing.
    co_await task::Delay(2.0, life);
    tween::Tween(0.1f, 1, 0, tween::Curve::Linear, self).Subscribe([self](const float& v) { self->SetBar(v); });
    co_await task::Delay(0.1, life);
    self->IsAnim = false;
  }(routines_, engine::Weak<AlarmView>(this)).Forget();
}

void AlarmView::Close() {
  IsAnim = false;
  SetBar(0);
  routines_.End();
  if (FacadeManager::Flow) FacadeManager::Flow->CloseSubPopup(m_popupStyle);
}

void AlarmPresenter::Init(PopupStyle style) {
  // Later calls keep the style and click handler of the first.
  if (isInitialized) return;
  isInitialized = true;
  if (auto* view = NoticeView.Get()) {
    view->m_popupStyle = style;
    auto* bg = view->Img_NoticeBackground.Get();
    OnClick(bg ? bg->Owner() : nullptr, this, [this] { ForcePlayAlarm(); });
  }
}

void AlarmPresenter::Show(const std::string& msg) {
  list.push_back(msg);
  // The front entry stays in list while it plays, so a size of 2 means one is already running.
  // Adding B during A gives A, B, and A's run starts B.
  if (list.size() < 2) PlayAlarm();
}

void AlarmPresenter::PlayAlarm() {
  routines_.EnsureOpen(this);
  [](engine::Lifetime life, engine::Weak<AlarmPresenter> self) -> task::Task<> {
    AlarmPresenter* p = self.Get();
    if (p->list.empty()) {
      p->Hide();
      co_return;
    }
    engine::Weak<AlarmView> view(p->NoticeView.Get());
    if (auto* v = view.Get()) v->Show(p->list.front());
    co_await task::WaitUntil([view] { auto* v = view.Get(); return !v || !v->IsAnim; }, life);
    p = self.Get();
    if (!p->list.empty()) p->list.erase(p->list.begin());
    if (p->list.empty())
      p->Hide();
    else
      p->PlayAlarm();
  }(routines_, engine::Weak<AlarmPresenter>(this)).Forget();
}

void AlarmPresenter::ForcePlayAlarm() {
  if (list.empty()) {
    Hide();
    return;
  }
  list.erase(list.begin());
  // Ends the waiting run first, or it would erase an entry too. From A, B a touch plays B; from A
  // alone the list is empty and PlayAlarm hides the toast.
  routines_.End();
  PlayAlarm();
}

void AlarmPresenter::Hide() {
  list.clear();
  if (auto* view = NoticeView.Get()) view->Close();
}

void PopupSubAlarm::Initialize() {
  if (auto* a = Alarm.Get()) a->Init(closeStyle);
}

void PopupSubAlarm::Show(const PopupData& data) {
  PopupBase::Show(data);
  // Either payload will do; with neither, nothing is queued.
  const IntroAlarmArgs* intro = data.Get<IntroAlarmArgs>();
  const LobbyAlarmArgs* lobby = data.Get<LobbyAlarmArgs>();
  if (intro || lobby)
    if (auto* a = Alarm.Get()) a->Show(intro ? intro->msg : lobby->msg);
}
