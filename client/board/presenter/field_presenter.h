#pragma once
// The presenter of the battle board on one client: binds the rules model's board to the
// field view and its lanes, turns touches on the board into rules-model requests, follows
// runs (avatar, access, servers, firewalls), keeps the drawn board in step with the model's
// servers, creatures and Runner slots, and holds the board's selection, shared with the hand.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/board/board_parts.h"
#include "client/board/presenter/match_services.h"
#include "client/data/enums.h"
#include "client/framework/assets/g_resource_manager.h"
#include "platform/engine/component.h"
#include "platform/engine/lifetime.h"
#include "platform/rx/disposable.h"
#include "platform/rx/reactive_property.h"
#include "platform/task/task.h"

class CardData;
class CreatureSlotData;
class DeviceSlotData;
class FieldView;
class SkylatchMain;
class TowerFieldView;
class BoardLinks;
class HandAdapter;
class HandPresenter;

class FieldPresenter : public engine::Component {
 public:
  FieldPresenter();
  const char* TypeName() const override { return "FieldPresenter"; }

  // Selection shared with the hand and the HUD (-1: none).
  rx::ReactiveProperty<int64_t> SelectTerminalInstantId{-1};
  rx::ReactiveProperty<int64_t> SelectDeviceInstantId{-1};
  rx::ReactiveProperty<int64_t> SelectCardId{-1};

  // The board's templates, in the match presenter's order of loading: the side's tower field
  // view, the card-use view on its canvas, then (after Init) the theme map at the view's map
  // location. The card-use view's presenter belongs to the match, which names its type.
  static task::Task<TowerFieldView*> CreateFieldView(RacesType race, engine::GameObject* parent);
  template <class CardUsePresenter>
  static task::Task<CardUsePresenter*> CreateActionCardUseView(engine::GameObject* parent) {
    return GResourceManager::LoadPrefab<CardUsePresenter>("InGame/ActionCardUseView.prefab", parent);
  }
  static task::Task<engine::GameObject*> CreateThemaMap(std::string themaPath, engine::GameObject* parent);

  // Set-up, in the match presenter's order: Init, then InitHandPresenter once the hand exists.
  virtual void Init(FieldView* view, MatchPresenterLink* manager, SkylatchMain* mainGame);
  virtual void InitHandPresenter(HandLink* hand);
  // The hand component of the match: the board follows it through an adapter.
  void InitHandPresenter(HandPresenter* hand);
  // The board as the hand and the slot strip call it, shared so that a holder outliving the
  // presenter finds it inert rather than freed.
  const std::shared_ptr<BoardLinks>& SlotLinks();
  virtual void ObservableAddFieldObject();
  virtual void EndGame();
  virtual void ObservableSelectCard() {}
  virtual void ObservableSelectLine();
  virtual void ObservableRun();
  // The emoticon picker's buttons: an emoticon plays it, the lock mutes or unmutes them, the
  // balloon opens or closes the picker.
  void ObservableEmoticon();
  virtual void ActionSelectCardShow(const CardData& /*card*/, int /*lineIndex*/, bool /*isHandPos*/) {}
  virtual void ActionHideSelectCardInfo() {}
  virtual void ActionReverseSelectCard(const std::shared_ptr<CreatureSlotData>& /*creature*/) {}
  virtual void SetStateRun(StateRun state);
  virtual void OnClickAccessCam();
  virtual void OnCloseAccessFirewallView();
  virtual void AvatarState(StateAvatar state);
  virtual void MoveStartAvatar();
  virtual void OnClickServer(int /*lineIndex*/) {}
  virtual void OnClickFirewall(int /*lineIndex*/) {}
  virtual void OnClickEventLine(int lineIndex);
  virtual void OnClickEventSlot(int lineIndex, int slotIndex);
  virtual void ActionSelectLine(int /*lineIndex*/) {}
  virtual bool ActionUseCard(int64_t /*cardId*/, int /*lineIndex*/, int /*lineSlotIndex*/) { return false; }
  virtual void SelectCard(int64_t cardId);
  virtual void OpenServer(int64_t instantId);
  virtual TowerFieldView* GetTowerField() { return nullptr; }
  virtual void AccessResult(bool /*isWin*/) {}
  virtual void HideSubWindow(bool /*fieldCard*/, bool /*handCard*/) {}

  // Runs, access, servers and firewalls.
  void ShowAccessCamView();
  void EndRun();
  // The local player's own emoticon on the board's picker.
  void NetShowEmoticon();
  task::Task<> BreakFirewall(BattleDialogLink* dialog, int lineIndex, int stageIndex, std::vector<int64_t> crashSkills,
                             bool isRunnerGiveUp);
  // Whether this client sends the run follow-up requests.
  bool IsSpeakingClient() const;

  // Board objects and Runner slots.
  void UpdateServer(const std::shared_ptr<CreatureSlotData>& server, int lineIndex);
  void AddFirewall(const std::shared_ptr<CreatureSlotData>& creature, int lineIndex);
  void RemoveFirewall(const std::shared_ptr<CreatureSlotData>& creature, int lineIndex);
  void AddSlot(const std::shared_ptr<DeviceSlotData>& slot);
  void RemoveSlot(const std::shared_ptr<DeviceSlotData>& slot);
  void ElementSlotDataUpdate(const std::shared_ptr<DeviceSlotData>& slot, bool isSet);
  void RunnerSlotLockCover(bool isShow);
  bool ActionActiveObject(CreatureSlotData& object);
  bool RaiseUpFieldObject(CreatureSlotData& object);
  bool CompleteFieldObject(CreatureSlotData& object);
  bool DestroyFieldObject(CreatureSlotData& object);
  bool UseFieldObject(CreatureSlotData& object);
  bool IsProductBar(int64_t skillId) const;

  FieldView* GetFieldView() const { return fieldView_; }
  SkylatchMain* MainGame() const { return m_MainGame; }
  MatchPresenterLink* Manager() const { return m_Manager; }
  HudLink* Hud() const;
  HandLink* Hand() const { return hand_; }
  RacesType HomeRace() const;
  class InGameBattleGround* battleGround = nullptr;
  ObjectCameraLink* ObjectCamera = nullptr;
  engine::GameObject* BackgroundCamera = nullptr;
  // "Modeling/Character/" + the model path of the card's chart row, empty without one.
  std::string CardModelPath(int64_t cardId) const;
  // Creature-hide timers, ended together when the avatar restarts.
  std::vector<rx::Disposable> disposeList;
  // Openings of servers whose end already ran (each runs once).
  size_t PendingOpenings() const { return openings_.size(); }

 protected:
  void Keep(rx::Disposable d) { keep_.push_back(std::move(d)); }
  task::Task<> AvatarStateStep(StateAvatar state);
  task::Task<> CreatureState(StateAvatar state);
  void ShowRunMsgRestart();

  FieldView* fieldView_ = nullptr;
  SkylatchMain* m_MainGame = nullptr;
  MatchPresenterLink* m_Manager = nullptr;
  HandLink* hand_ = nullptr;

 private:
  struct Opening {
    uint64_t id;
    std::weak_ptr<CreatureSlotData> server;
    bool done = false;
  };
  void FinishOpening(uint64_t id);
  void FollowLane(int lineIndex);

  std::vector<rx::Disposable> keep_;
  std::shared_ptr<BoardLinks> links_;
  std::shared_ptr<HandAdapter> handAdapter_;
  std::vector<Opening> openings_;
  uint64_t nextOpening_ = 1;
};

// The board presenter's object commands and selection reach the board objects through it.
FieldPresenter* BoardPresenterOf(const engine::Component* component);
