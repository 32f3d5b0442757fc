#pragma once
// The rules model's services bound to the process's managers: the charts and string table, the
// relay client's room flags, the sound manager, the backend's clock, the relay sends and the
// account's end-of-match records. One per match scene; every manager is looked up at the moment
// of use, so a manager that is gone makes its call do nothing instead of crashing.
#include <memory>

#include "client/rules/match_env.h"
#include "platform/engine/lifetime.h"

class MatchBindings final : public MatchCharts, public MatchSession, public MatchAudio, public MatchClock {
 public:
  // `relay` and `account` are owned by the bindings.
  MatchBindings(std::unique_ptr<MatchRelay> relay, std::unique_ptr<MatchAccount> account);
  ~MatchBindings() override;
  MatchEnv Env();

  // MatchCharts
  int64_t ConfigNumber(std::string_view key) const override;
  bool HasConfig(std::string_view key) const override;
  std::string Text(std::string_view id) const override;
  const CardData* GetCardData(int64_t id) const override;
  const CardData* GetDefaultCard(int64_t id) const override;
  const SkillData* GetSkillData(int64_t id) const override;
  IngameDialogueData DialogueRow(DialogueType type, int64_t characterId) override;
  // MatchSession
  RacesType LocalRaces() const override;
  bool IsTraining() const override;
  bool IsSolo() const override;
  bool IsMatching() const override;
  bool IsAIAutoMatch() const override;
  void SetGameEnd() override;
  bool IsGameEnd() const override;
  // MatchAudio
  void PlaySfx(std::string_view name) override;
  // MatchClock
  void RequestServerTicks(std::function<void(int64_t)> done) override;

 private:
  std::unique_ptr<MatchRelay> relay_;
  std::unique_ptr<MatchAccount> account_;
  engine::LifetimeScope life_;
};
