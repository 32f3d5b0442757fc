#pragma once
// The screen's part of the match calls: the match presenter's hand, board, castle panel and
// guide as the receivers ask for them. Each looks its target up at the moment of use, so a
// view that is gone (a match that never finished loading) makes its step do nothing.
#include "client/rules/match_receivers.h"
#include "platform/engine/object.h"

class SkylatchPresenter;

class PresenterReceiverViews final : public MatchReceiverViews {
 public:
  explicit PresenterReceiverViews(SkylatchPresenter& presenter);

  void OwnCardPlayed(int64_t cardId) override;
  void HandUseCard(const UseCardPacket& play, int64_t touchedSlotId, std::function<void()> apply) override;
  void OwnCardApplied() override;
  void RunnerHandNextCard(int64_t cardId) override;
  void GuideCardUsed(RacesType sender, const CardData* card) override;
  void GuideRunStarted() override;
  void OpenAccessHand(int selectIndex, const std::vector<int>& cardNumbers, bool badPick, bool extraChance) override;
  CreatureSlotData* FindBoardObject(int64_t instantId, int stageIndex, int lineIndex) override;
  void OpenServer(int64_t serverInstanceId) override;
  void BreakFirewall(int lineIndex, int stageIndex, const std::vector<int64_t>& crashSkills, bool runAway) override;
  void StateRunSeen(StateRun state) override;
  void DecidedOnPoints() override;

 private:
  engine::Weak<SkylatchPresenter> presenter_;
};
