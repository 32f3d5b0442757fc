#pragma once
// The strip at the top of the match screen: the opponent's nickname and portrait, the match
// clock, both sides' win points in their colours, the exit button, the matching mini bar and the
// opponent's emoticons.
#include <cstdint>
#include <string>
#include <vector>

#include "client/data/enums.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/widgets/button.h"
#include "platform/task/task.h"

class InGameUITopView : public engine::Component {
 public:
  const char* TypeName() const override { return "InGameUITopView"; }
  // Seconds an opponent's emoticon stays.
  static constexpr double kEmoticonSeconds = 3.0;
  static constexpr double kEmoticonHalfPeriod = 0.5;
  static constexpr double kEmoticonFrame = 0.15;

  std::vector<engine::Weak<engine::GameObject>> MirrorTargets;
  engine::Weak<engine::ui::Text> NameText, GuildText, TimerText, RunnerScore, DemonScore;
  engine::Weak<engine::ui::Image> CharacterImage, Emoticon;
  engine::Weak<engine::GameObject> EmoticonHandler, FocusScore, go_MatchingMiniBar;
  engine::Weak<engine::widgets::Button> MenuButton, MenuExit;
  engine::Vec3 originPos{};
  int64_t prevTick = 0;
  bool isShowEmoticon = false;
  RacesType homeType = RacesType::None, awayType = RacesType::None;
  float emoticonMoveDistance = 15;
  // The configured win-point cap (the HUD sets it).
  int maxWinPoint = 5;

  void Init(RacesType influence, bool exitShown, bool matchingStandby);
  void SetColor(RacesType homeRacesType);
  void SetCharacter(const std::string& nickName, ThemaType themaCharacter);
  void UpdateTimer(float sec);
  void SetHomeScore(int point);
  void SetAwayScore(int point);
  int GetPoint(int point) const { return point < maxWinPoint ? point : maxWinPoint; }
  void SetMatchingStandbyUI(bool isShow);
  task::Task<> NetShowOtherEmoticon(std::string emoticonPath, int choiceIndex);
  // The opponent's emoticon sheet name ("UI/Ingame/emotion_{sprite}_sheet.png").
  std::string opponentSpriteName;

 private:
  task::Task<> ShakeEmotion(uint64_t showId);
  task::Task<> EmoticonAnimation(uint64_t showId, int index, std::string characterSpriteName);
  uint64_t showId_ = 0;
};
