#pragma once
// The training match: the opponent is the built-in AI on this device, every match call goes
// through the scene's local view, and the match starts as soon as this client has loaded.
#include <memory>
#include <vector>

#include "client/match/flow/skylatch_presenter.h"

class TrainingAI;
class TrainingAIActions;
class AIBattleDialog;

class TrainingPresenter : public SkylatchPresenter {
 public:
  const char* TypeName() const override { return "TrainingPresenter"; }
  TrainingPresenter();
  ~TrainingPresenter() override;

  // The AI's default name when the player chose the training.
  static constexpr const char* kDefaultAIName = "Training Bot";
  // Seconds between the start call and the AI's first tick.
  static constexpr double kAIStartDelay = 2.0;

  void Init() override;
  void NetStart() override;
  void LoadGame() override;
  void EndGame(bool isEnd) override;
  void AfterLoaded() override;

  // False when no chart character fits the AI's side (the training then goes back to the lobby).
  bool CreateAI();
  // Creates the AI driver over the AI side's model; false when it cannot play.
  bool BindAI();
  std::vector<CardData> GetTrainingRunnerCards() const;
  std::vector<CardData> GetTrainingDemonCards() const;
  TrainingAI* AI() const { return TrainingAIModel.get(); }
  // Tests and the battle dialog: the dialog the Runner AI answers (the HUD's when null).
  AIBattleDialog* battleDialog = nullptr;

 protected:
  void OnDestroy() override;

 private:
  bool IsMatchSuccess() const;
  std::unique_ptr<TrainingAI> TrainingAIModel;
  std::unique_ptr<TrainingAIActions> actions_;
  bool aiMissing_ = false;
};
