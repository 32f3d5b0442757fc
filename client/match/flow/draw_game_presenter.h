#pragma once
// The draw mini-game that decides a match still level when time is over: each player picks one
// of two cards before the countdown ends; the same picture gives the Demon the win, different
// pictures the Runner. One client decides, the one that decides the match (the Runner's, or the
// training client): it compares the two picks, or wins when the opponent's pick does not come in
// time, and sends the winner. The other client only applies the winner it is sent, whenever that
// arrives, so the two can never name different winners, however far apart their clocks are.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/data/enums.h"
#include "client/rules/packets/relay_packets.h"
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
  // Whether this client decides the result; the other waits for the decider's.
  bool isAuthority = true;
  // Where this client's packets go (the relay when unset). The own copy must come back to
  // NetPickCard / NetShowResult, as the relay's own copy does.
  std::function<void(const MiniGamePacket&)> sendPacket;
  // Stops the match and starts the mini-game here when the decider's result comes before this
  // client's own time over (the HUD's time-over steps); StartMiniGame alone when unset.
  std::function<void()> startRequested;

  void Init(SkylatchMain* mainGame);
  void StartMiniGame();
  void Pick(int index);
  void TimeOver(bool isOn);
  void NetPickCard(RacesType races, const std::string& pickPath);
  void NetShowResult(const MiniGamePacket& result);
  bool ResultCheck();
  void ForceResult();
  void ShowResultAction();
  void Dispose();
  bool IsOfferedPicture(const std::string& name) const;
  // A result that came before the mini-game started here, kept until it starts.
  bool HasPendingResult() const { return pendingResult_; }

 private:
  RacesType Local() const;
  std::string SideName(RacesType side) const;
  void Decide(RacesType side);
  void ShowResult();
  void Send(MiniGamePacket packet);
  // The match ended another way while the mini-game ran: no result, and the window goes.
  void CloseDecidedElsewhere();
  SkylatchMain* m_MainGame = nullptr;
  std::vector<rx::Disposable> disposables;
  bool pendingResult_ = false;
};
