/*
 * Shows the captions of a cut-scene one after another. OpeningTextView spreads the rows over the
 * caption components and starts the first; a component eases its text in, waits its delay and
 * calls back to OnNextText, which starts the next or reports the last row's id. Init must come
 * before Play, as it sets the rows, the index and the end actions. Skip takes the same callback
 * path, only sooner.
 */
#include "client/title/opening_text_view.h"

#include "platform/task/waits.h"
#include "platform/tween/stream.h"

void OpeningTextComponent::TakeDesignedAlpha() {
  // Read once, because SetAlpha overwrites these colours: a second reading after a fade began
  // would take a partial or zero opacity as the full one.
  if (designTaken_) return;
  designTaken_ = true;
  if (auto* s = shadow.Get()) maxShadowAlpha = s->GetColor().a;
  if (auto* t = text.Get()) maxTextAlpha = t->GetColor().a;
}

// If Init came first, the flag is already set and a late Start leaves the caption alone instead of
// hiding it.
void OpeningTextComponent::Start() {
  // Before any caption was set: the designed opacities are the full ones; then hide.
  if (!designTaken_) {
    TakeDesignedAlpha();
    Hide();
  }
}

void OpeningTextComponent::Hide() {
  if (auto* b = TextBox.Get()) b->SetActive(false);
  Cancel();
}

bool OpeningTextComponent::IsShown() const {
  auto* b = TextBox.Get();
  return b && b->ActiveInHierarchy();
}

void OpeningTextComponent::Init(const OpeningData& row, std::function<void()> endAction) {
  TakeDesignedAlpha();
  Hide();
  // Hide stops the ease but not the wait in Run; this keeps an earlier run from calling the new
  // end action.
  routine_.Cancel();
  if (auto* t = text.Get()) {
    t->SetRichText(false);  // chart text is shown as written
    t->SetText(row.text);
  }
  m_EndAction = std::move(endAction);
  speedSec = row.speed / 1000.f;
  delaySec = row.delay / 1000.f;
  SetAlpha(0);
}

void OpeningTextComponent::SetAlpha(float ease) {
  if (auto* s = shadow.Get()) {
    engine::Color c = s->GetColor();
    // Scales the designed opacity: a shadow designed at 0.5 has 0.25 at ease 0.5.
    c.a = maxShadowAlpha * ease;
    s->SetColor(c);
  }
  if (auto* t = text.Get()) {
    engine::Color c = t->GetColor();
    c.a = maxTextAlpha * ease;
    t->SetColor(c);
  }
}

void OpeningTextComponent::Play() {
  routine_.Cancel();
  routine_ = task::CancellationTokenSource();
  Run(engine::Weak<OpeningTextComponent>(this), routine_.Token()).Forget();
}

task::Task<> OpeningTextComponent::Run(engine::Weak<OpeningTextComponent> self, task::CancellationToken token) {
  try {
    co_await task::NextFrame(self, token);
    OpeningTextComponent* c = self.Get();
    if (!c) co_return;
    if (auto* s = c->shadow.Get(); s && c->text.Get()) {
      engine::Vec2 size = s->GetTransform().SizeDelta();
      // The shadow follows the text's width: a preferred width of 1000 gives 600.
      size.x = c->text->PreferredWidth() - 400.f;
      s->GetTransform().SetSizeDelta(size);
    }
    if (auto* b = c->TextBox.Get()) b->SetActive(true);
    c->s_cts = task::CancellationTokenSource();
    c->disposable.Dispose();
    c->disposable = tween::Tween(c->speedSec, 0, 1, tween::Curve::InOutQuad, c).Subscribe([self](const float& e) {
      if (auto* comp = self.Get()) comp->SetAlpha(e);
    });
    // The wait covers the ease and the delay: a speed of 1000 and a delay of 500 make 1.5 seconds.
    co_await task::Delay(c->speedSec + c->delaySec, self, token);
    // Fetched again, since the component may have been destroyed during the wait.
    c = self.Get();
    if (!c) co_return;
    if (auto end = c->m_EndAction) end();
  } catch (const task::OperationCanceled&) {
  }
}

void OpeningTextComponent::Skip() {
  SetAlpha(1);
  Cancel();
  // Cancelled before the end action runs, so the pending wait cannot end the same caption a second
  // time.
  routine_.Cancel();
  if (auto* b = TextBox.Get()) b->SetActive(true);  // a skipped caption shows in full
  if (auto end = m_EndAction) end();
}

// Stops the running ease only; the wait in Run hangs on routine_, which callers cancel separately.
void OpeningTextComponent::Cancel() {
  disposable.Dispose();
  s_cts.Cancel();
}

void OpeningTextComponent::OnDestroy() {
  Cancel();
  routine_.Cancel();
}

void OpeningTextView::Gather() {
  // The caption components in screen order: the caption area's children.
  if (!openingTextComponentList.empty()) return;
  if (engine::GameObject* area = Text.Get())
    for (engine::GameObject* child : area->Children())
      if (auto* c = child->GetComponent<OpeningTextComponent>()) openingTextComponentList.emplace_back(c);
}

// Null both for an index outside the list and for a component that is gone.
OpeningTextComponent* OpeningTextView::At(int32_t i) const {
  if (i < 0 || i >= static_cast<int32_t>(openingTextComponentList.size())) return nullptr;
  return openingTextComponentList[i].Get();
}

bool OpeningTextView::IsActiveAt(int32_t i) const {
  OpeningTextComponent* c = At(i);
  return c && c->Owner()->ActiveSelf();
}

void OpeningTextView::Init(const std::vector<OpeningData>& talkRows, std::function<void(int64_t)> endAction) {
  Gather();
  if (auto* t = Text.Get()) t->SetActive(true);
  m_EndAction = std::move(endAction);
  openingIndex = 0;
  IsPlay = false;
  // Kept for the end action, which tells the presenter where to resume; 0 when there are no rows.
  lastOpeningDataId = talkRows.empty() ? 0 : talkRows.back().num;
  for (size_t i = 0; i < openingTextComponentList.size(); ++i) {
    OpeningTextComponent* c = openingTextComponentList[i].Get();
    if (!c) continue;
    const bool active = i < talkRows.size();
    // Components beyond the last row are switched off, and OnNextText takes the first inactive one
    // as the end.
    c->Owner()->SetActive(active);
    if (active) c->Init(talkRows[i], [this] { OnNextText(); });
  }
}

void OpeningTextView::Play() {
  IsPlay = true;
  if (OpeningTextComponent* c = At(openingIndex); c && IsActiveAt(openingIndex))
    c->Play();
  else
    OnNextText();
}

void OpeningTextView::OnNextText() {
  // With three captions the index goes 0, 1, 2 and then 3, where nothing is active and the end
  // action runs.
  ++openingIndex;
  if (IsPlay && IsActiveAt(openingIndex)) {
    At(openingIndex)->Play();
    return;
  }
  // Cleared before the end action, so a Skip pressed after the last caption does nothing.
  IsPlay = false;
  if (auto end = m_EndAction) end(lastOpeningDataId);
}

void OpeningTextView::Skip() {
  if (!IsPlay) return;
  // Completes the current caption, whose end action starts the next, so one press advances by one
  // caption.
  if (OpeningTextComponent* c = At(openingIndex)) c->Skip();
}

void OpeningTextView::Hide() {
  IsPlay = false;
  if (auto* t = Text.Get()) t->SetActive(false);
  if (OpeningTextComponent* c = At(openingIndex)) c->Hide();
}
