#pragma once
// The board presenter of a Runner client: runs from lane touches, run cards on a lane, device
// and element cards equipped on a slot, the lane boxes and run guides that follow the run
// button, and the firewall battle's result.
#include "client/board/presenter/field_presenter.h"

class RunnerFieldPresenter : public FieldPresenter {
 public:
  const char* TypeName() const override { return "RunnerFieldPresenter"; }

  void Init(FieldView* view, MatchPresenterLink* manager, SkylatchMain* mainGame) override;
  void InitHandPresenter(HandLink* hand) override;
  void ObservableAddFieldObject() override;
  void EndGame() override;
  void ObservableSelectCard() override;
  void ObservableRun() override;
  void ActionSelectCardShow(const CardData& card, int lineIndex, bool isHandPos) override;
  void ActionHideSelectCardInfo() override;
  void SetStateRun(StateRun state) override;
  void AvatarState(StateAvatar state) override;
  void OnClickServer(int lineIndex) override { ActionSelectLine(lineIndex); }
  void OnClickFirewall(int lineIndex) override { ActionSelectLine(lineIndex); }
  void ActionSelectLine(int lineIndex) override;
  bool ActionUseCard(int64_t cardId, int lineIndex, int lineSlotIndex) override;
  void SelectCard(int64_t cardId) override;
  TowerFieldView* GetTowerField() override { return towerField_; }
  void AccessResult(bool isWin) override;
  virtual void LoadAvatar(int /*lineIndex*/) {}

  bool ActionStartRun(int lineIndex);
  void UpdateSelectDevice(StateSelectDevice state);
  // The player touched a slot the guide offered.
  void PickSlot(int64_t slotInstantId);

 private:
  void LoadAvatarView();

  TowerFieldView* towerField_ = nullptr;
  RunnerHandLink* m_RunnerHand = nullptr;
};
