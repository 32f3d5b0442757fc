#pragma once
// The core notice: the gaining side's small panel slides in, pops in one core picture per win
// point gained and slides out. Each panel keeps the cores it has shown.
#include <array>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifetime.h"
#include "platform/engine/math.h"
#include "platform/engine/ui/image.h"
#include "platform/task/task.h"

class PlayerData;
class MatchViewLink;
class SkylatchMain;

class CoreScoreView : public engine::Component {
 public:
  const char* TypeName() const override { return "CoreScoreView"; }
  engine::GameObject* tf_Window = nullptr;
  engine::ui::Image* img_Holder = nullptr;
  std::vector<engine::GameObject*> cores;
  int curGetCoreIndex = 0;
  int getCoreCount = 0;
  int currentCoreCount = 0;
  engine::Vec3 appearPos{};
  engine::Vec3 originPos{};

  void Init(int coreMax, bool isRunner, const std::string& path);
  task::Task<> Show();
  task::Task<> GetCore(int count);
  task::Task<> Hide();

 private:
  engine::LifetimeScope eases_;  // the running eases (disposableList)
};

class CoreNoticeView : public engine::Component {
 public:
  const char* TypeName() const override { return "CoreNoticeView"; }
  static constexpr const char* homeSpritePath = "ingame_core_back2";
  static constexpr const char* awaySpritePath = "ingame_core_back1";
  CoreScoreView* runnerScore = nullptr;
  CoreScoreView* demonScore = nullptr;

  // `homeIsRunner`: the local account plays the Runner.
  void Load(bool homeIsRunner);
};

class CoreNoticePresenter : public engine::Component {
 public:
  const char* TypeName() const override { return "CoreNoticePresenter"; }
  CoreNoticeView* coreNoticeView = nullptr;

  void Init(MatchViewLink* manager, SkylatchMain* mainGame);
  void Load();
  void GetCore(const PlayerData& playerData);
  bool IsPlaying(int sideIndex) const { return sideIndex >= 0 && sideIndex < 2 && isPlayings[sideIndex]; }

 private:
  task::Task<> PlayCoreAnimation(CoreScoreView* panel, int coreCount, int sideIndex);

  MatchViewLink* m_manager = nullptr;
  SkylatchMain* m_MainGame = nullptr;
  std::array<engine::LifetimeScope, 2> routines_;
  std::array<bool, 2> isPlayings{false, false};
};
