/*
 * Connects a character model to its board holder and turns avatar or creature states into
 * animations. SetModel finds the CharacterView, initialises it and routes its action markers to
 * OnActionMarker. Avatars play a timeline by name, while creatures fire a trigger and may schedule
 * a return to an idle through DelayAnimation. A holder has at most one pending follow-up, and a
 * new animation that really starts cancels it.
 */
#include "client/match/battle/character_in_game_view.h"

#include <chrono>
#include <random>

#include "client/board/board_enums.h"
#include "client/data/enum_names.h"
#include "client/framework/assets/g_resource_manager.h"
#include "client/match/battle/character_view.h"
#include "platform/rx/timers.h"

std::string AvatarTimelineName(StateAvatar state, const std::string& extra) {
  switch (state) {
    case StateAvatar::Set:
    case StateAvatar::RunEnd:
    case StateAvatar::Avoid: return "Idle";
    case StateAvatar::Run:
    case StateAvatar::NextMove: return "Run";
    case StateAvatar::RunSkip: return "Summon";
    case StateAvatar::Access: return "Bat_Idle";
    // The extra text picks the variant: "Fire" gives "Bat_Dolpa_Fire".
    case StateAvatar::SuccessFirewall: return "Bat_Dolpa_" + extra;
    case StateAvatar::FailFirewall: return "Fail_End";
    case StateAvatar::AccessHand: return "Run_Out";
    case StateAvatar::AccessServer: return "Bomul_Chk";
    case StateAvatar::Treasure: return "Bomul_Gain";
    case StateAvatar::Trap: return "Bomul_Trap";
    // Other states use their enumerator name as the timeline name, so renaming one changes which
    // timeline is asked for.
    default: return std::string(EnumName(state));
  }
}

// ---- CharacterInGameView ----

void CharacterInGameView::SetModel() {
  // A model set explicitly wins; otherwise the first child already under ModelPlace is taken.
  if (!Model && ModelPlace) Model = ModelPlace->Child(0);
  if (!Model) return;
  if (ModelPlace && Model->Parent() != ModelPlace) GResourceManager::SetParent(Model, ModelPlace);
  if (!characterView) characterView = Model->GetComponent<CharacterView>();
  if (!characterView && ModelPlace) characterView = ModelPlace->GetComponentInChildren<CharacterView>();
  if (!characterView) return;
  if (ModelName.empty()) ModelName = characterView->Owner()->Name();
  // The marker callback is kept by the character view, so it holds this holder weakly and does
  // nothing once the holder is gone.
  engine::Weak<CharacterInGameView> self(this);
  characterView->Init(ModelName, [self](const std::string& name) {
    if (auto* v = self.Get()) v->OnActionMarker(name);
  });
  SetAnimation(StateCreature::NoAct_Idle, "");
}

void CharacterInGameView::SetModel(engine::GameObject* modelObject) {
  Model = modelObject;
  // Replaces the cached view, so the one of the previous model is not initialised again for the
  // new model.
  characterView = modelObject ? modelObject->GetComponent<CharacterView>() : nullptr;
  SetModel();
}

void CharacterInGameView::SetTarget(engine::GameObject* tfTarget) {
  if (characterView) characterView->SetTarget(tfTarget);
}

void CharacterInGameView::OnActionMarker(const std::string& /*actionName*/) {}

// Creature states do nothing in the base holder; CreatureCharacterView supplies the real version.
double CharacterInGameView::SetAnimation(StateCreature /*state*/, const std::string& /*extra*/) { return 0; }

void CharacterInGameView::SetAnimation(StateAvatar state, const std::string& extra) {
  if (!characterView) return;
  // Only a positive result cancels the waiting follow-up; otherwise the earlier chain goes on.
  if (characterView->Play(AvatarTimelineName(state, extra)) > 0) DelayReset();
}

void CharacterInGameView::SetTrigger(const std::string& trigger) {
  if (characterView) characterView->SetTrigger(trigger);
}

void CharacterInGameView::DelayAnimation(StateCreature state, double duration) {
  // A new delay replaces the old one, so two follow-ups never compete.
  DelayReset();
  pendingDelay_ = true;
  engine::Weak<CharacterInGameView> self(this);
  disposeDelay_ = rx::Timer(duration, this).Subscribe([self, state](const int64_t&) {
    if (auto* v = self.Get()) {
      // Cleared before SetAnimation, which may schedule another delay and set the flag again;
      // clearing it afterwards would hide that new delay.
      v->pendingDelay_ = false;
      v->SetAnimation(state, "");
    }
  });
}

void CharacterInGameView::DelayReset() {
  disposeDelay_.Dispose();
  pendingDelay_ = false;
}

// ---- CreatureCharacterView ----

void CreatureCharacterView::OnActionMarker(const std::string& actionName) {
  std::string rest = actionName;
  const std::string prefix = ModelName + "_";
  // Markers may carry the model's name in front: for a model "Orc", "Orc_Act_Idle" becomes
  // "Act_Idle". A name without the prefix is compared as it is.
  if (rest.rfind(prefix, 0) == 0) rest = rest.substr(prefix.size());
  StateCreature state = StateCreature::None;
  // The search ends at Run_Approach, so a state added after it would not be recognised. An
  // unmatched marker stays None and starts nothing.
  for (int i = 0; i <= static_cast<int>(StateCreature::Run_Approach); ++i)
    if (rest == StateCreatureName(static_cast<StateCreature>(i))) state = static_cast<StateCreature>(i);
  SetTimelineAction(state);
}

void CreatureCharacterView::SetTimelineAction(StateCreature state) {
  int r = 0;
  if (roll) {
    r = roll();
  } else {
    static std::mt19937 rng(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    r = std::uniform_int_distribution<int>(0, 99)(rng);
  }
  switch (state) {
    case StateCreature::NoAct_Idle:
    case StateCreature::NoAct_Idle2:
      // An even split: rolls 0 to 49 give the first idle and 50 to 99 the second. The choice stays
      // within the pair, so a resting creature does not slip into its active idles.
      SetAnimation(r >= 50 ? StateCreature::NoAct_Idle2 : StateCreature::NoAct_Idle, "");
      break;
    case StateCreature::Act_Idle:
    case StateCreature::Act_Idle2: SetAnimation(r >= 50 ? StateCreature::Act_Idle2 : StateCreature::Act_Idle, ""); break;
    default: break;
  }
}

double CreatureCharacterView::SetAnimation(StateCreature state, const std::string& /*extra*/) {
  if (!characterView) return 0;
  const double d = characterView->SetTrigger(StateCreatureName(state));
  // The old follow-up must go before the switch below schedules a new one, or the new one would be
  // cancelled as well.
  if (d > 0) DelayReset();
  switch (state) {
    case StateCreature::Summon:
    case StateCreature::NoAct_Bypass:
    case StateCreature::Grow:
      if (d > 0) DelayAnimation(StateCreature::NoAct_Idle, d);
      break;
    case StateCreature::Def_Succ:
    // Scheduled even when d is 0, so a defence without a playable animation still leads back to
    // the active idle; the other chained states wait for a positive length.
    case StateCreature::Def_Fail: DelayAnimation(StateCreature::Act_Idle, d); break;
    case StateCreature::Active:
    case StateCreature::Act_Bypass:
      if (d > 0) DelayAnimation(StateCreature::Act_Idle, d);
      break;
    default: break;
  }
  return d;
}
