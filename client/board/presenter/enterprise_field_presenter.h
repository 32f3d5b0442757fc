#pragma once
// The board presenter of a Demon client: the lane's card list from a touch on its server or
// firewall area, placement guides for the selected hand card, the reverse spawn of a placed
// creature, the tooltip of the Runner's slots, and the lanes a run blocks.
#include <vector>

#include "client/board/presenter/field_presenter.h"

class EnterpriseFieldPresenter : public FieldPresenter {
 public:
  const char* TypeName() const override { return "EnterpriseFieldPresenter"; }

  void Init(FieldView* view, MatchPresenterLink* manager, SkylatchMain* mainGame) override;
  void EndGame() override;
  void ObservableSelectCard() override;
  void ObservableSelectLine() override;
  void ObservableRun() override;
  void ActionSelectCardShow(const CardData& card, int lineIndex, bool isHandPos) override;
  void ActionHideSelectCardInfo() override;
  void ActionReverseSelectCard(const std::shared_ptr<CreatureSlotData>& creature) override;
  void AvatarState(StateAvatar state) override;
  void OnClickServer(int lineIndex) override;
  void OnClickFirewall(int lineIndex) override;
  bool ActionUseCard(int64_t cardId, int lineIndex, int lineSlotIndex) override;
  void SelectCard(int64_t cardId) override;
  TowerFieldView* GetTowerField() override { return towerField_; }
  void AccessResult(bool isWin) override;
  void HideSubWindow(bool fieldCard, bool handCard) override;

  void OnClickLine(FieldType type, int lineIndex);
  void ActionLongSelectCard(const CardData& card, int lineIndex);
  void ActionPointerUp();
  void CloseSubHandView();
  void ShowTouchGuide(bool isShow);
  void ShowSubHandView(int lineIndex, const std::vector<FieldType>& kinds);
  void ActionCreatureReverseSpawn(const std::shared_ptr<CreatureSlotData>& creature);
  std::vector<std::shared_ptr<DeviceSlotData>> GetActiveSlots() const;

  SubHandLink* SubHandView = nullptr;

 private:
  void RefreshTooltip();
  void LoadAvatarView();
  engine::GameObject* LaneUiObject(int lineIndex) const;

  TowerFieldView* towerField_ = nullptr;
};
