#pragma once
// The draw mini-game that decides a match still level when time is over: each player picks one
// of two cards before the countdown ends; the same picture gives the Demon the win, different
// pictures the Runner. Both clients compare the two picture names and agree. When the
// opponent's pick does not come, only the deciding client (the Runner's, or the training
// client) settles the match for itself; the other waits for its result call.
#include <cstdint>
#include <string>
#include <vector>

#include "client/data/enums.h"
#include "platform/engine/component.h"
#include "platform/rx/disposable.h"

class DrawGameView;
class SkylatchMain;

class DrawGamePresenter : public engine::Component {
 public:
  const char* TypeName() const override { return "DrawGamePresenter"; }
  static constexpr double kForceResultSeconds = 5.0;

  engine::Weak<DrawGameView> View;
  int64_t limitTime = 0;
  int32_t myChoiceCardIndex = -1;
  RacesType winnerType = RacesType::None;
  std::string winner;
  bool myEnd = false, otherEnd = false;
  std::string otherPickPath, myPickPath;
  bool isTimeOver = false, isEnd = false, isShowResult = false, isStarted = false;
  // Whether this client settles the match when the opponent's pick does not come.
  bool isAuthority = true;

  void Init(SkylatchMain* mainGame);
  void StartMiniGame();
  void Pick(int index);
  void TimeOver(bool isOn);
  void NetPickCard(RacesType races, const std::string& pickPath);
  void NetShowResult(RacesType sender);
  bool ResultCheck();
  void ForceResult();
  void ShowResultAction();
  void Dispose();
  bool IsOfferedPicture(const std::string& name) const;

 private:
  RacesType Local() const;
  std::string SideName(RacesType side) const;
  SkylatchMain* m_MainGame = nullptr;
  std::vector<rx::Disposable> disposables;
};
