/*
 * Collects the screen parts by walking from the match presenter to its HUD, on to the hand, and to
 * the asset bar below the hand's owner. A missing link leaves the fields behind it null and
 * setManaGuide empty, so callers must test before use.
 */
#include "client/tutorial/tutorial_screen.h"

#include "client/board/hand/enterprise_hand_presenter.h"
#include "client/board/hand/runner_hand_presenter.h"
#include "client/match/flow/skylatch_presenter.h"
#include "client/match/hud/asset_bar_presenter.h"
#include "client/match/hud/in_game_ui_presenter.h"
#include "platform/engine/game_object.h"

TutorialScreen TutorialScreen::Of(const SkylatchPresenter& presenter) {
  TutorialScreen s;
  s.field = presenter.Field();
  InGameUIPresenter* hud = presenter.IngameUI();
  HandPresenter* hand = hud ? hud->Hand() : nullptr;
  s.hand = hand;
  // A cast that does not fit, or a null hand, gives null.
  s.runnerHand = dynamic_cast<RunnerHandPresenter*>(hand);
  s.demonHand = dynamic_cast<EnterpriseHandPresenter*>(hand);
  if (AssetBarPresenter* bar = hand ? hand->Owner()->GetComponentInChildren<AssetBarPresenter>(true) : nullptr) {
    s.focusCredit = bar->FocusCredit;
    s.focusAP = bar->FocusAP;
    s.focusChangeAP = bar->FocusChangeAP;
    s.focusCost = bar->FocusCost;
    // Copies of the setter can outlive the bar, hence the weak reference.
    engine::Weak<AssetBarPresenter> barRef(bar);
    s.setManaGuide = [barRef](bool on) {
      if (AssetBarPresenter* b = barRef.Get()) b->SetGuide(on);
    };
  }
  if (hud) s.focusScore = hud->FocusScore();
  return s;
}
