/*
 * Shows a board object's state as a tint on its image and returns the length of that state. Awake
 * stores the image's own colour, and SetAnimation multiplies that stored colour and not the
 * current one, so tints don't build up from state to state.
 */
#include "client/board/lane/board_model_view.h"

#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"

float BoardModelView::LengthOf(StateCreature state) {
  switch (state) {
    case StateCreature::Summon:
    case StateCreature::Active: return 0.8f;
    case StateCreature::Act_Bypass:
    case StateCreature::NoAct_Bypass:
    case StateCreature::Def_Succ:
    case StateCreature::Run_Get:
    case StateCreature::Run_Approach: return 1.0f;
    case StateCreature::Def_Fail: return 1.2f;
    case StateCreature::Grow: return 0.6f;
    case StateCreature::None: return 0.f;
    // A state without a length of its own gets 0.5, while None takes no time.
    default: return 0.5f;
  }
}

void BoardModelView::Awake() {
  if (auto* image = Owner()->GetComponent<engine::ui::Image>()) base_ = image->GetColor();
}

float BoardModelView::SetAnimation(StateCreature state) {
  state_ = state;
  if (auto* image = Owner()->GetComponent<engine::ui::Image>()) {
    const bool asleep = state == StateCreature::NoAct_Idle || state == StateCreature::NoAct_Idle2 ||
                        state == StateCreature::NoAct_Bypass;
    const bool hurt = state == StateCreature::Def_Fail;
    // Hurt turns the picture reddish and the asleep states turn it a dim blue. Any other state
    // multiplies by white, which brings back the stored colour. The state and its length are
    // handled even when there is no image.
    const engine::Color tint = hurt ? engine::Color{1, 0.55f, 0.55f, 1} : asleep ? engine::Color{0.72f, 0.76f, 0.86f, 1} : engine::Color::White();
    image->SetColor(base_ * tint);
  }
  return LengthOf(state);
}
