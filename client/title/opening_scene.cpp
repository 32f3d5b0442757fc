/*
 * Animates the two dissolving pictures by changing a material copy shared by their images. Init
 * stops any running dissolve and sets the resting value; Hide or Show then waits a frame and
 * starts a timed stream that feeds UpdateDissolve. Both runs are static coroutines with a weak
 * handle, so the picture can be destroyed while they wait.
 */
#include "client/title/opening_scene.h"

#include "platform/engine/ui/graphic.h"
#include "platform/task/waits.h"
#include "platform/tween/stream.h"

namespace {
// The engine's stand-in hides a graphic as its dissolve value rises; the pictures' own value
// runs the other way, so the drawn one is kept as its complement.
constexpr const char* kDrawnDissolve = "_Dissolve";
}  // namespace

float OpeningDissolveScene::Progress() const { return m_Material ? m_Material->GetFloat("_Progress", 0) : 0; }

// Needs DissolveMaterial to be set, which both callers check first. The clone keeps the animation
// from altering the designed material.
void OpeningDissolveScene::UseMaterialCopy() {
  m_Material = DissolveMaterial->Clone();
  m_Material->SetDissolveProperty(kDrawnDissolve);
  auto use = [this](engine::GameObject* o) {
    if (!o) return;
    for (auto* g : o->GetComponents<engine::ui::Graphic>()) g->SetMaterial(m_Material);
  };
  use(Background.Get());
  for (auto& w : openingObjects) use(w.Get());
}

// Blends from "from" to "to": 0.91 to 0 at ease 0.5 gives a progress of 0.455 and a drawn value of
// 0.545.
void OpeningDissolveScene::UpdateDissolve(float from, float to, float ease) {
  if (!m_Material) return;
  const float v = from + (to - from) * ease;
  m_Material->SetFloat("_Progress", v);
  m_Material->SetFloat(kDrawnDissolve, 1.f - v);
}

void OpeningDissolveScene::StopDissolve() {
  s_cts.Cancel();
  // Renewed at once so that a later run gets a token that is not already cancelled.
  s_cts = task::CancellationTokenSource();
  dispose.Dispose();
}

void OpeningScene4::Init() {
  StopDissolve();
  // Without a designed material this picture makes its own, so its dissolve can still run.
  if (!DissolveMaterial) DissolveMaterial = engine::ui::Material::Create("UI/Dissolve");
  UseMaterialCopy();
  // With equal ends the ease does not matter: the picture starts fully shown.
  UpdateDissolve(1, 1, 1);
}

void OpeningScene4::Hide(std::function<void()> endAction) { HideRun(engine::Weak<OpeningScene4>(this), std::move(endAction)).Forget(); }

task::Task<> OpeningScene4::HideRun(engine::Weak<OpeningScene4> self, std::function<void()> endAction) {
  try {
    co_await task::NextFrame(self);
  } catch (const task::OperationCanceled&) {
    co_return;  // the picture went before its dissolve began
  }
  OpeningScene4* s = self.Get();
  if (!s) co_return;
  s->s_cts = task::CancellationTokenSource();
  task::CancellationToken token = s->s_cts.Token();
  s->dispose.Dispose();
  s->dispose = tween::Stream(3.f, s).Subscribe([self](const float& p) {
    if (auto* scene = self.Get()) scene->UpdateDissolve(0.91f, 0.f, p);
  });
  try {
    co_await task::Delay(3.0, self, token);
  } catch (const task::OperationCanceled&) {
    // the end action runs also after a cancelled wait
  }
  // The action lives in the coroutine, not in the picture, so it can run even when the picture is
  // gone.
  if (endAction) endAction();
}

void OpeningScene5::Init() {
  StopDissolve();
  // Without a designed material there is no copy, and UpdateDissolve then does nothing: the
  // picture simply appears undissolved.
  if (!DissolveMaterial) return;
  UseMaterialCopy();
  // Starts dissolved away, ready for Show to bring it in.
  UpdateDissolve(0, 0, 1);
}

void OpeningScene5::Show() { ShowRun(engine::Weak<OpeningScene5>(this)).Forget(); }

task::Task<> OpeningScene5::ShowRun(engine::Weak<OpeningScene5> self) {
  try {
    co_await task::NextFrame(self);
  } catch (const task::OperationCanceled&) {
    co_return;
  }
  OpeningScene5* s = self.Get();
  if (!s) co_return;
  // Uses the source that Init renewed, so StopDissolve also ends this wait.
  task::CancellationToken token = s->s_cts.Token();
  s->dispose.Dispose();
  s->dispose = tween::Stream(2.f, s).Subscribe([self](const float& p) {
    if (auto* scene = self.Get()) scene->UpdateDissolve(0.f, 1.f, p);
  });
  try {
    co_await task::Delay(2.0, self, token);
  } catch (const task::OperationCanceled&) {
  }
}
