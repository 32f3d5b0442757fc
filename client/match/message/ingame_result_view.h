#pragma once
// The result screen: dim, the victory or defeat banner, both players' parts (name, winner
// mark, one ruby per win point, the local rating change) and, after a rated victory, the
// coin, experience and reward box that the end of the match granted; then OK.
#include <string>
#include <vector>

#include "client/data/enums.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/widgets/button.h"
#include "platform/rx/disposable.h"
#include "platform/task/task.h"

class PlayerData;
class ResultAnim;
class SkylatchMain;

class ResultPartView : public engine::Component {
 public:
  const char* TypeName() const override { return "ResultPartView"; }
  engine::ui::Text* txt_Name = nullptr;
  engine::GameObject* str_victory = nullptr;
  std::vector<engine::GameObject*> rubyList;
  engine::GameObject* go_Trophy = nullptr;
  engine::ui::Text* txt_TrophyScore = nullptr;
  float screenWidth = 1080;
  SkylatchMain* m_MainGame = nullptr;  // its sounds

  // "+ 12" or "- 12".
  static std::string TrophyText(int score);
  void Init();
  task::Task<> ShowPart(bool isCounterPart, const PlayerData& partData, RacesType winnerRacesType, int myGetRankScore,
                        std::string name);
  int RubiesShown() const;
};

class RewardSlotView : public engine::Component {
 public:
  const char* TypeName() const override { return "RewardSlotView"; }
  engine::ui::Text* TxT_Desc = nullptr;
  engine::ui::RawImage* Img_Reward = nullptr;
  engine::GameObject* EmphysisEffect = nullptr;
  float rotSpeed = 90;

  void ShowCoin(int coin);
  void ShowExp(int exp);
  void ShowBox(RacesType winnerRacesType);
  void HideReward();

 private:
  void Load(const std::string& key);
  rx::Disposable dispose_;
};

class IngameResultView : public engine::Component {
 public:
  const char* TypeName() const override { return "IngameResultView"; }
  engine::GameObject* tf_ResultHolder = nullptr;
  engine::GameObject* go_Window = nullptr;
  ResultAnim* ResultAnimation = nullptr;
  engine::ui::Image* Img_BG_Black = nullptr;
  engine::GameObject* Str_GameOver = nullptr;
  std::vector<engine::GameObject*> go_effects;
  ResultPartView* myPartResult = nullptr;
  ResultPartView* counterPartResult = nullptr;
  engine::GameObject* strVS = nullptr;
  engine::ui::CanvasGroup* rewardGroup = nullptr;
  engine::GameObject* rewardTitle = nullptr;
  engine::widgets::Button* btnOK = nullptr;
  std::vector<RewardSlotView*> rewardSlots;  // 0 coin, 1 experience, 2 box
  engine::Vec2 originResultPos{};
  // The players' names (the HUD sets them before the result shows).
  std::string homeName, awayName;

  void Init(SkylatchMain* p_mainGame);
  task::Task<> ShowResult(RacesType winRaceType, const PlayerData& homeData, const PlayerData& awayData,
                          int myGetRatingScore, bool isCoreWin);
  void EndResult();

 private:
  SkylatchMain* m_mainGame = nullptr;
  std::vector<rx::Disposable> disposable;
};
