#pragma once
// The Runner's hand: four cards from the play deck with the next one behind them, the Run
// button's states, the hand lock, and the kind of device a picked slot card goes into.
#include <memory>

#include "client/board/hand/hand_presenter.h"
#include "client/board/hand/runner_hand_view.h"

class DeviceSlotData;
class EaseSlotCardComponent;

class RunnerHandPresenter : public HandPresenter {
 public:
  const char* TypeName() const override { return "RunnerHandPresenter"; }

  engine::Weak<EaseSlotCardComponent> EaseSlotCard;  // a template setting; the hand never drives it
  engine::Weak<RunnerHandView> RunnerHand;
  rx::ReactiveProperty<StateRunButton> IsReadyPlayRun{StateRunButton::None};
  rx::ReactiveProperty<StateSelectDevice> SelectDevice{StateSelectDevice::None};
  std::shared_ptr<DeviceSlotData> m_SelectDeviceSlotData;

  void Init(SkylatchMain* mainGame, engine::WeakLink<HandBoardLink> board, engine::WeakLink<HandHudLink> hud) override;
  void InitObservable() override;
  void SetStateRun(StateRun state) override;
  void SelectedCard(const std::vector<PlayCardView*>& cardViews, int64_t id) override;
  void UnSelectedCard() override;
  void UseCard(int64_t selectCardId, int selectLine, int selectSlotLine, int64_t touchSlotID,
               std::function<void()> endAction) override;
  void UseCardAnimation(int64_t selectCardId) override;
  void SetAccessHand(engine::WeakLink<AccessHandPanelLink> accessHandView) override;
  void UpdateGainCredit(int ap) override;
  void ObservableCardView(const std::vector<PlayCardView*>& cardViews) override;

  void UpdateCard(int64_t cardID);
  void ActionRunButton();
  bool IsPushedRun() const;
  void UpdateRun();
  void UpdateSelectCard(int64_t id);
  void UpdatePlayRunButton(StateRunButton state);
  void UpdateDeviceSlot(int64_t slotId);

 protected:
  void Awake() override;
};
