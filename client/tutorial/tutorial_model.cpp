/*
 * Plays a tutorial script one step at a time: a start loads the cursor, stores the skip id and
 * hands the current step to the handler with a completion action. That action starts a timer, the
 * timer calls Next, and Next moves the cursor and hands out the following step. When the cursor
 * cannot advance, IsEndTutorial turns true. Init has to come before a start, as without a handler
 * no step is delivered.
 */
#include "client/tutorial/tutorial_model.h"

#include "client/data/debugb.h"
#include "client/framework/facade_manager.h"
#include "client/rules/skylatch_main.h"
#include "client/tutorial/tutorial_data_manager.h"
#include "platform/rx/timers.h"

TutorialDataManager* TutorialModel::Cursor() const { return cursor_ ? cursor_ : FacadeManager::Tuto.Get(); }

void TutorialModel::Init(SkylatchMain* main, StepHandler handler) {
  m_MainGame = main;
  m_Action = std::move(handler);
}

void TutorialModel::Dispose() {
  m_MainGame = nullptr;
  m_Action = nullptr;
  life_->End();
}

void TutorialModel::StartTutorial(int64_t skipId) {
  TutorialDataManager* cursor = Cursor();
  if (!cursor || !m_MainGame) {
    Debugb::LogWarning("[tutorial] no step cursor or match root; nothing to play");
    return;
  }
  cursor->LoadTutorial(m_MainGame->GetHomeInfluence());
  Begin(skipId);
}

void TutorialModel::StartTutorial(const std::vector<TutorialData>& steps, int64_t skipId) {
  TutorialDataManager* cursor = Cursor();
  if (!cursor) return;
  cursor->LoadSteps(steps);
  Begin(skipId);
}

void TutorialModel::Begin(int64_t skipId) {
  IsEndTutorial.SetValue(false);
  m_SkipId = skipId;
  SequenceTutorial();
}

void TutorialModel::Next() {
  TutorialDataManager* cursor = Cursor();
  if (!cursor) return;
  if (!cursor->Next()) IsEndTutorial.SetValue(true);
  SequenceTutorial();
}

void TutorialModel::SequenceTutorial() {
  TutorialDataManager* cursor = Cursor();
  TutorialData* step = cursor ? cursor->Current() : nullptr;
  if (!step) {
    Debugb::Log("[tutorial] no step left");
    return;
  }
  // Skipped steps are still handed out, only marked: with a skip id of 5, step 4 gets true and
  // step 5 gets false.
  step->skip = step->num < m_SkipId;
  if (!m_Action) return;
  // A step may be completed from two places (its box and its focus, or a tap and the automatic
  // completion); only the first completion moves the script on, so no step is skipped.
  auto done = std::make_shared<bool>(false);
  const double wait = WaitSeconds(*step);
  const int64_t num = step->num;
  engine::Lifetime life(*life_);
  auto complete = [this, done, wait, num, life] {
    if (*done) {
      Debugb::Log("[tutorial] step ", num, " completed again; ignored");
      return;
    }
    *done = true;
    // The lifetime is captured by value and tested before the model is touched, so a completion
    // that arrives after Dispose starts no timer.
    if (life.Ended()) return;
    rx::Timer(wait, life).Subscribe([this](const int64_t&) { Next(); });
  };
  // Runs a copy, because a handler that calls Dispose clears m_Action while it is still executing.
  StepHandler handler = m_Action;
  handler(*step, std::move(complete));
}
