#pragma once
// What each match call does to this client's match: the match presenter's receivers hand every
// packet here (after decoding and checking it), and so does the headless test harness, so the
// rules of a call exist once. The parts that belong to the screen (the hand, the board's
// animations, the castle panel, the guide) are asked of `MatchReceiverViews`; a client without
// them (a test, a headless run) gets the defaults, which apply a play at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "client/data/enums.h"
#include "client/rules/packets/relay_packets.h"

class CreatureSlotData;
class MatchSession;
class SkylatchMain;
class CardData;

class MatchReceiverViews {
 public:
  virtual ~MatchReceiverViews() = default;
  // Set by the receivers: the match they apply to.
  SkylatchMain* matchRoot = nullptr;
  // The local player's own play: the hand's use animation starts.
  virtual void OwnCardPlayed(int64_t /*cardId*/) {}
  // The hand takes the played card out, then runs `apply`, which changes the match.
  virtual void HandUseCard(const UseCardPacket& /*play*/, int64_t /*touchedSlotId*/, std::function<void()> apply) {
    apply();
  }
  // The local player's own play has changed the match.
  virtual void OwnCardApplied() {}
  // A Runner card played on the Runner's client is done animating: the next card comes in.
  virtual void RunnerHandNextCard(int64_t /*cardId*/) {}
  // Guide hooks: a card took effect, a run started.
  virtual void GuideCardUsed(RacesType /*sender*/, const CardData* /*card*/) {}
  virtual void GuideRunStarted() {}
  // The castle pick's reveal (the HUD): `cardNumbers[selectIndex]` is the card picked.
  virtual void OpenAccessHand(int /*selectIndex*/, const std::vector<int>& /*cardNumbers*/, bool /*badPick*/,
                              bool /*extraChance*/) {}
  // The Demon board object a board-object action names (see MatchReceivers::BoardObject); none
  // when the board does not show it.
  virtual CreatureSlotData* FindBoardObject(int64_t instantId, int stageIndex, int lineIndex);
  // The board opens a lane's server, or breaks (or gives up on) a firewall.
  virtual void OpenServer(int64_t /*serverInstanceId*/) {}
  virtual void BreakFirewall(int /*lineIndex*/, int /*stageIndex*/, const std::vector<int64_t>& /*crashSkills*/,
                             bool /*runAway*/) {}
  // A run state this client's presenter sees (the board first, then the HUD).
  virtual void StateRunSeen(StateRun /*state*/) {}
  // This client has found a winner on points and is about to send the game over.
  virtual void DecidedOnPoints() {}
};

class MatchReceivers {
 public:
  // The Demon board object a packet names on `main`'s board: the lane's server by id, or the
  // firewall at the stage with that id.
  static CreatureSlotData* BoardObject(SkylatchMain& main, int64_t instantId, int stageIndex, int lineIndex);

  // Both outlive the receivers.
  MatchReceivers(SkylatchMain& main, MatchReceiverViews& views);
  ~MatchReceivers();
  MatchReceivers(const MatchReceivers&) = delete;
  MatchReceivers& operator=(const MatchReceivers&) = delete;

  // Whether this client decides shared outcomes (the match end, run follow-ups): the client of
  // a training or solo match, else the Runner's.
  static bool IsAuthority(const MatchSession& session);
  // The side that has won by win points (the Demon when both reach `maxPoints`), None when neither.
  static RacesType WinnerByPoints(int runnerPoints, int demonPoints, int maxPoints);

  // A card play: a board unit takes effect now, any other card is queued for its animation.
  void OnUseCard(const UseCardPacket& p);
  void OnUseSkill(const UseSkillPacket& p);
  void OnEndSkill();
  void OnPassCreature(const PassCreaturePacket& p);
  // A pass at a firewall or at the server; the Demon's client takes the Runner's SP and credit.
  void OnBattlePass(const BattlePassPacket& p);
  // A Demon board-object action; a Runner's, or one for an object not on the board, applies nothing.
  void OnUseSlot(const UseSlotPacket& p);
  void OnRemoveRunnerSlot(const RemoveRunnerSlotPacket& p);
  void OnReverseSpawn(const ReverseSpawnPacket& p);
  // A run-state change and its effect; nothing when the match refuses the state.
  void OnPlayRun(const PlayRunPacket& p);
  // The presenter's reaction to a run state it saw (once per state): the views, then End goes
  // back to None.
  void OnStateRunSeen(StateRun state);
  // Sends the game over when a side has enough win points and this client decides.
  void CheckEnd();
  // The match stops on this client (its end, a time over, a quit): both sides and their skills
  // stop, the board ends its run and the run state clears. From then on a run packet changes
  // nothing but the game over: one sent before the other client's stop may reach this one
  // after its own, and must not start there a run the other client never has.
  void EndMatch();

 private:
  SkylatchMain& main_;
  MatchReceiverViews& views_;
  // Queued plays outlive a call; they do nothing once the receivers are gone.
  std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
  bool stopped_ = false;
};
