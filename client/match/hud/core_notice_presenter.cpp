/*
 * Plays a short notice on the panel of the side that gained win points. The presenter picks the
 * panel and starts its Show, GetCore and Hide at fixed times without awaiting them, while each
 * panel runs its own eases. Load must come before the first GetCore, since it records the
 * positions the panel slides between. Each side has its own lifetime scope, so the two notices can
 * run at the same time.
 */
#include "client/match/hud/core_notice_presenter.h"

#include <algorithm>

#include "client/board/hand/board_art.h"
#include "client/rules/player_data.h"
#include "client/rules/skylatch_main.h"
#include "platform/task/waits.h"
#include "platform/tween/stream.h"

namespace {
void EaseLocalPosition(engine::GameObject* o, engine::Vec3 from, engine::Vec3 to, float seconds, tween::Curve curve,
                       engine::Lifetime life) {
  // The ease may outlast the object, so each step looks it up again through the weak reference.
  engine::Weak<engine::GameObject> w(o);
  tween::Tween(seconds, 0, 1, curve, life).Subscribe([w, from, to](const float& p) {
    if (auto* g = w.Get()) g->GetTransform().SetLocalPosition(from + (to - from) * p);
  });
}
}  // namespace

// ---- CoreScoreView ----

void CoreScoreView::Init(int /*coreMax*/, bool isRunner, const std::string& path) {
  if (tf_Window) tf_Window->SetActive(false);
  for (auto* c : cores)
    if (c) c->SetActive(false);
  curGetCoreIndex = 0;
  getCoreCount = 0;
  if (tf_Window) {
    // The present position is taken as the hidden one, so Init must run while the window is at
    // rest. With x at 100 and a width of 300, the Runner's panel appears at -200 and the Demon's
    // at 400.
    originPos = tf_Window->GetTransform().LocalPosition();
    const float width = tf_Window->GetTransform().Size().x;
    appearPos = originPos;
    appearPos.x += isRunner ? -width : width;
  }
  if (img_Holder && !path.empty()) {
    engine::Weak<engine::ui::Image> holder(img_Holder);
    // The lambda captures nothing and takes its values as parameters, because those are kept in
    // the coroutine while it waits and captures would be lost with the lambda object.
    [](engine::Weak<engine::ui::Image> h, std::string name) -> task::Task<> {
      auto sprite = co_await BoardArt::Sprite(std::move(name));
      if (auto* i = h.Get(); i && sprite.texture) i->SetSprite(sprite);
    }(holder, path)
                                                        .Forget();
  }
}

task::Task<> CoreScoreView::Show() {
  // Eases left from an earlier notice are dropped first, or an old slide could pull against the
  // new one.
  eases_.Restart(this);
  if (tf_Window) tf_Window->SetActive(true);
  // Cores from earlier notices are shown again at once; GetCore then adds the new ones after them.
  for (size_t k = 0; k < cores.size(); ++k)
    if (cores[k]) cores[k]->SetActive(static_cast<int>(k) < curGetCoreIndex);
  if (tf_Window) EaseLocalPosition(tf_Window, originPos, appearPos, 0.2f, tween::Curve::InQuad, eases_.Get());
  co_await task::Delay(0.2, this);
}

task::Task<> CoreScoreView::GetCore(int count) {
  eases_.EnsureOpen(this);
  currentCoreCount = count;
  getCoreCount = std::min(getCoreCount + count, static_cast<int>(cores.size()));
  for (int n = 0; n < count; ++n) {
    // Gains beyond the last picture slot are not drawn.
    if (curGetCoreIndex >= static_cast<int>(cores.size())) break;
    engine::GameObject* core = cores[static_cast<size_t>(curGetCoreIndex)];
    if (core) {
      core->SetActive(true);
      engine::Weak<engine::GameObject> w(core);
      tween::Tween(0.15f, 5, 1, tween::Curve::OutQuad, eases_.Get()).Subscribe([w](const float& s) {
        if (auto* g = w.Get()) g->GetTransform().SetLocalScale({s, s, s});
      });
    }
    // Each core takes 0.15 s to shrink from five times its size plus a 0.05 s pause, so three
    // cores take about 0.61 s with the closing wait.
    co_await task::Delay(0.15, this);
    // The final scale is set outright, so it doesn't depend on the ease's last step.
    if (core) core->GetTransform().SetLocalScale({1, 1, 1});
    ++curGetCoreIndex;
    co_await task::Delay(0.05, this);
  }
  co_await task::Delay(0.01, this);
}

task::Task<> CoreScoreView::Hide() {
  eases_.EnsureOpen(this);
  if (tf_Window) EaseLocalPosition(tf_Window, appearPos, originPos, 0.2f, tween::Curve::InQuad, eases_.Get());
  co_await task::Delay(0.2, this);
  // The window is switched off only after the slide's 0.2 s, or the slide would not be seen.
  if (tf_Window) tf_Window->SetActive(false);
}

// ---- CoreNoticeView ----

void CoreNoticeView::Load(bool homeIsRunner) {
  if (runnerScore) runnerScore->Init(0, true, homeIsRunner ? homeSpritePath : awaySpritePath);
  if (demonScore) demonScore->Init(0, false, homeIsRunner ? awaySpritePath : homeSpritePath);
}

// ---- CoreNoticePresenter ----

void CoreNoticePresenter::Init(MatchViewLink* manager, SkylatchMain* mainGame) {
  m_manager = manager;
  m_MainGame = mainGame;
  isPlayings = {false, false};
  for (auto& r : routines_) r.End();
}

void CoreNoticePresenter::Load() {
  if (coreNoticeView) coreNoticeView->Load(m_MainGame && m_MainGame->GetHomeInfluence() == RacesType::Runner);
}

void CoreNoticePresenter::GetCore(const PlayerData& playerData) {
  // Enum values 1 and 2 become slots 0 and 1; a side with another value has no panel and is
  // ignored.
  const int i = static_cast<int>(playerData.racesType) - 1;
  if (i < 0 || i > 1 || !coreNoticeView) return;
  CoreScoreView* panel = playerData.racesType == RacesType::Demon ? coreNoticeView->demonScore : coreNoticeView->runnerScore;
  if (!panel) return;
  // A new gain of the side restarts its notice; the earlier one's remaining steps are dropped.
  routines_[static_cast<size_t>(i)].Restart(this);
  isPlayings[static_cast<size_t>(i)] = true;
  PlayCoreAnimation(panel, playerData.getWinPoint, i).Forget();
}

task::Task<> CoreNoticePresenter::PlayCoreAnimation(CoreScoreView* panel, int coreCount, int sideIndex) {
  // The lifetime is the one GetCore has just restarted, so the next gain of this side ends the
  // waits below.
  const engine::Lifetime life = routines_[static_cast<size_t>(sideIndex)].Get();
  engine::Weak<CoreScoreView> p(panel);
  panel->Show().Forget();
  co_await task::NextFrame(life);
  co_await task::Delay(0.4, life);
  if (auto* v = p.Get()) v->GetCore(coreCount).Forget();
  co_await task::NextFrame(life);
  co_await task::Delay(1.5, life);
  if (auto* v = p.Get()) v->Hide().Forget();
  co_await task::NextFrame(life);
  // A run dropped by a newer gain doesn't get here, so the flag stays set for its successor. It
  // clears about one frame after Hide starts, while the panel is still sliding out.
  isPlayings[static_cast<size_t>(sideIndex)] = false;
}
