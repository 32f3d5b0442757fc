#pragma once
// The picture that stands for a board object's model (a server, a creature or a cover): its
// animation states shown as tints and scale, with a length per state. The character visuals
// of the match flow may replace it with full animated models.
#include <string>

#include "client/board/board_enums.h"
#include "client/board/presenter/match_services.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"

class BoardModelView : public engine::Component, public CreatureViewLink {
 public:
  const char* TypeName() const override { return "BoardModelView"; }
  float SetAnimation(StateCreature state) override;
  void SetTrigger(const std::string& trigger) override { trigger_ = trigger; }

  StateCreature State() const { return state_; }
  const std::string& Trigger() const { return trigger_; }
  static float LengthOf(StateCreature state);

 private:
  void Awake() override;

  StateCreature state_ = StateCreature::None;
  engine::Color base_ = engine::Color::White();  // the model's own tint
  std::string trigger_;
};
