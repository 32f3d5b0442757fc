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
  IsAnim = true;
  if (auto* t = TxT_Notice.Get()) t->SetText(msg);
  routines_.StopAll();
  routines_.Start([](task::CancellationToken token, engine::Weak<AlarmView> self) -> task::Task<> {
    // Parameters live in the frame; the tweens end with the view's object.
    tween::Tween(0.05f, 0, 1, tween::Curve::InOutCubic, rx::Owner(self.Get())).Subscribe([self](const float& v) {
      if (auto* s = self.Get()) s->SetBar(v);
    });
    co_await task::Delay(2.0, token);
    if (!self.Alive()) co_return;
    tween::Tween(0.1f, 1, 0, tween::Curve::Linear, rx::Owner(self.Get())).Subscribe([self](const float& v) {
      if (auto* s = self.Get()) s->SetBar(v);
    });
    co_await task::Delay(0.1, token);
    if (auto* s = self.Get()) s->IsAnim = false;
  }, engine::Weak<AlarmView>(this));
}

void AlarmView::Close() {
  IsAnim = false;
  SetBar(0);
  routines_.StopAll();
  if (FacadeManager::Flow) FacadeManager::Flow->CloseSubPopup(m_popupStyle);
}

void AlarmPresenter::Init(PopupStyle style) {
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
  if (list.size() < 2) PlayAlarm();
}

void AlarmPresenter::PlayAlarm() {
  routines_.Start([](task::CancellationToken token, engine::Weak<AlarmPresenter> self) -> task::Task<> {
    AlarmPresenter* p = self.Get();
    if (!p) co_return;
    if (p->list.empty()) {
      p->Hide();
      co_return;
    }
    engine::Weak<AlarmView> view(p->NoticeView.Get());
    if (auto* v = view.Get()) v->Show(p->list.front());
    co_await task::WaitUntil([view] { auto* v = view.Get(); return !v || !v->IsAnim; }, token);
    p = self.Get();
    if (!p || !self.Alive()) co_return;
    if (!p->list.empty()) p->list.erase(p->list.begin());
    if (p->list.empty())
      p->Hide();
    else
      p->PlayAlarm();
  }, engine::Weak<AlarmPresenter>(this));
}

void AlarmPresenter::ForcePlayAlarm() {
  if (list.empty()) {
    Hide();
    return;
  }
  list.erase(list.begin());
  routines_.StopAll();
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
  if (!data.empty())
    if (auto* a = Alarm.Get()) a->Show(PopupDataText(data[0]));
}
