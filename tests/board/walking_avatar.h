/*
 * Turns an avatar move into a timer of the same length, whose end calls the board's Access if the
 * avatar is still running. HideShadow clears the board's shadow line, and the other calls do
 * nothing.
 */
#pragma once
// The avatar mover of headless board matches: arrival at the target is the model's access step.
#include <cstdint>
#include <string>

#include "client/board/presenter/match_services.h"
#include "client/rules/board/battle_field_model.h"
#include "platform/engine/lifetime.h"
#include "platform/rx/timers.h"
#include "tests/support/match_harness.h"

class WalkingAvatar : public AvatarLink {
 public:
  explicit WalkingAvatar(MatchHarness& h) : h_(h) {}
  void MoveAvatar(engine::GameObject*, engine::GameObject*, int64_t durationMs) override {
    rx::Timer(static_cast<double>(durationMs) / 1000.0, life_.Get()).Subscribe([this](int64_t) {
      // Read when the timer fires, not when the move starts, so an avatar that stopped meanwhile
      // gets no Access.
      const StateAvatar s = h_.Board().avatar.state();
      if (s == StateAvatar::Run || s == StateAvatar::Running) h_.Board().Access();
    });
  }
  void HideShadow() override { h_.Board().SetShadowLine(BattleFieldModel::kNoLine); }
  void End() override {}
  void SetState(StateAvatar, const std::string&) override {}
  void SetAvatarTarget(engine::GameObject*) override {}
  void LoadAvatar(RacesType, const std::string&, engine::GameObject*, engine::GameObject*) override {}
  void ForcePlayAnimation(CreatureViewLink*, StateCreature) override {}

 private:
  // Not owned: the harness must outlive this object.
  MatchHarness& h_;
  engine::LifetimeScope life_;
};
