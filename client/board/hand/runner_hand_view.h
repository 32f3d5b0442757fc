#pragma once
// The Runner hand's layout: four places bound from the play deck by order, the next card
// behind them with its flight into a freed place, the three faces of the Run button and the
// hand lock.
#include <cstdint>
#include <vector>

#include "client/board/board_enums.h"
#include "client/board/hand/hand_view.h"
#include "platform/engine/math.h"
#include "platform/task/task.h"

class PlayCardView;
class RunnerModel;
class MatchAudio;

class RunnerHandView : public HandView {
 public:
  const char* TypeName() const override { return "RunnerHandView"; }

  engine::Weak<PlayCardView> cardNextView;
  engine::Weak<engine::ui::Image> DisableRun;
  engine::Weak<engine::widgets::Button> PlayRun, WaitRun, StopRun;
  std::vector<engine::Weak<PlayCardView>> CardViews;
  engine::Weak<engine::GameObject> HandBackgroud, PlayHand, LockCards, FocusHand, NextCardPlace;
  std::vector<engine::Weak<engine::GameObject>> HandCardPlace;
  engine::Weak<engine::GameObject> go_GuideArrow;
  engine::Vec3 prevNextCardPosition;

  using HandView::Init;
  void Init(RunnerModel* player, MatchAudio* audio);
  void StartGame() override;
  void UpdateManaReduce() override;
  void UpdateCardHide(int64_t cardId);
  // Starts the next card's flight into the place that holds `cardId`; returns at once.
  void UpdateCardView(int64_t cardId);
  task::Task<bool> FlyNextCard(int index);
  void SetMoving(float ease, engine::Vec3 targetPosition);
  void updateHandCard();
  void UpdatePlayRunButton(StateRunButton state);
  void SetButton(bool enable);
  void SetLockCard(bool isShow);
  void SetGuide(bool flag);
  std::vector<PlayCardView*> Cards() const;
  // The place whose widget holds the card, -1 for none.
  int PlaceOf(int64_t cardId) const;

 private:
  task::Task<> Flight(int index);
  RunnerModel* m_Player = nullptr;
  MatchAudio* m_Audio = nullptr;
};
