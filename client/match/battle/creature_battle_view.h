#pragma once
// The firewall battle dialog: the creature (name, level, power), the Runner's matching device
// with the boost it needs, one row per subroutine and the total credit; run or give up. The
// choices and costs live in a BattleController; the dialog shows it and reports the one
// decision to whoever opened it. Opened for the Demon it is a locked, read-only view.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/ai/ai_actions.h"
#include "client/board/presenter/match_services.h"
#include "client/match/hud/in_game_slider_views.h"
#include "client/match/hud/match_view_links.h"
#include "client/data/enums.h"
#include "client/match/battle/battle_controller.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/widgets/button.h"
#include "platform/engine/widgets/slider.h"

class AccessCamView;
class CreatureSlotData;
class DeviceSlotData;
class ObjectCameraLink;
class PlayerData;
class SkylatchMain;

// One subroutine row.
class AccessFirewallSubRoutine : public engine::Component {
 public:
  const char* TypeName() const override { return "AccessFirewallSubRoutine"; }
  engine::widgets::Button* ClickButton = nullptr;
  engine::ui::Text* DeActiveText = nullptr;
  engine::ui::Text* ActiveText = nullptr;
  engine::ui::Text* CrashText = nullptr;
  engine::GameObject* ToggleObject = nullptr;  // the on mark
  engine::GameObject* CrashObject = nullptr;
  std::function<void(int64_t)> m_SelectAction;
  int64_t SkillId = 0;
  int32_t ExtraCost = 0;
  bool Lock = false;
  bool IsOn = false;

  void Set(const BattleController::Row& row, std::function<void(int64_t)> selectAction);
  void Show(bool isShow);
  void ShowOn(bool on);
  void CrashSubroutine();
  void OnClickButton();

 protected:
  void Start() override;
};

// The device slot item.
class AccessFirewallSlot : public engine::Component {
 public:
  const char* TypeName() const override { return "AccessFirewallSlot"; }
  engine::ui::RawImage* image = nullptr;
  engine::ui::Image* DevicePower = nullptr;
  engine::ui::Text* PowerText = nullptr;
  engine::ui::Image* DevicePowerUp = nullptr;
  engine::ui::Text* PowerUpText = nullptr;
  engine::ui::Text* PowerUpCreditText = nullptr;
  engine::ui::Text* SubRoutineCreditText = nullptr;
  engine::widgets::Button* PushedButton = nullptr;
  engine::GameObject* PushedMark = nullptr;
  engine::GameObject* EmptyMark = nullptr;  // shown when there is no device
  std::function<void(bool)> SelectAction;
  bool IsLock = false;
  bool IsPushed = false;

  // Shows the controller's device (or the empty slot) and its costs.
  void Set(SkylatchMain* mainGame, const BattleController& battle, std::function<void(bool)> selectAction);
  void Refresh(const BattleController& battle);

 protected:
  void Start() override;
};

class CreatureBattleView : public engine::Component, public BattleDialogLink, public AIBattleDialog {
 public:
  const char* TypeName() const override { return "CreatureBattleView"; }
  engine::widgets::Button* CloseButton = nullptr;
  engine::widgets::Button* ActionButton = nullptr;
  engine::widgets::Button* CancelButton = nullptr;
  std::vector<AccessFirewallSubRoutine*> SubRoutines;
  AccessFirewallSlot* slotItem = nullptr;
  engine::GameObject* SelectAllToggle = nullptr;  // the select-all on mark
  engine::widgets::Button* SelectAllButton = nullptr;
  engine::GameObject* RunnerObject = nullptr;
  engine::ui::Image* Power = nullptr;
  engine::ui::Text* PowerCount = nullptr;
  engine::ui::Text* txt_CreatureName = nullptr;
  engine::ui::Text* txt_CreatureLevel = nullptr;
  engine::widgets::Slider* WarningSlider = nullptr;
  engine::widgets::Slider* RunnerActionPoint = nullptr;
  engine::ui::Text* TotalCreditText = nullptr;
  engine::ui::Text* TxT_RunnerMana = nullptr;
  engine::ui::Text* TxT_RunnerStamina = nullptr;
  // Optional bars of the template: the Runner's SP (with its regeneration), the Runner's credit
  // against the credit the run needs, and a gauge of how much of that need the credit covers.
  InGameSliderView* RunnerStaminaBar = nullptr;
  InGameSliderView* RunnerCreditBar = nullptr;
  CreditScaleSliderView* TotalCreditScale = nullptr;
  engine::GameObject* backgroundCamera = nullptr;
  ObjectCameraLink* objectCamera = nullptr;
  // The tutorial's guide pages over the dialog: the template's object, and its guide view.
  engine::GameObject* guideViewObject = nullptr;
  GuidePagesLink* guideView = nullptr;
  std::function<void()> CloseCallBack;
  std::function<void(bool)> ResultCallBack;
  int32_t skillCount = 0;
  bool isSetting = false;

  void Init(SkylatchMain* mainGame);
  void Show(bool isShow, AccessCamLink* accessCam, ObjectCameraLink* camera, engine::GameObject* bgCamera,
            StateRun stateRun, RacesType races, std::shared_ptr<CreatureSlotData> terminalData,
            std::shared_ptr<DeviceSlotData> element, std::function<void(bool)> resultCallBack,
            std::function<void()> closeCallBack);
  void ShowGuide(bool onceGuide);
  // "Lv N" of the creature's card, a level-0 card at level 1.
  static std::string LevelText(int32_t level);
  void MinimalizedView();
  void Close();
  void ShowActionButton(bool isShow);
  void LockButton(bool isLock);
  void OnClickSelectAll();
  void OnClickAction();
  void OnClickCancel();

  // BattleDialogLink.
  void CrashSubroutine(int64_t skillNumber) override;
  // AIBattleDialog.
  bool IsActive() const override;
  void ActivateHidden() override;
  void SetAllCheck(bool isAllCheck) override;
  void OnResult(bool run) override;

  BattleController& Battle() { return battle_; }
  const BattleController& Battle() const { return battle_; }
  int32_t TotalCredit() const { return battle_.TotalCredit(); }
  const std::vector<int64_t>& SelectCrashSkills() const { return battle_.SelectCrashSkills(); }
  int64_t SelectedDeviceInstantId() const { return battle_.SelectedDeviceInstantId(); }
  // The device for a battle with that creature: the first element slot, in slot order, of the
  // creature card's element or of Light (none when there is no such slot).
  static std::shared_ptr<DeviceSlotData> MatchingDevice(SkylatchMain& mainGame, const CreatureSlotData& creature);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void ShowRunnerView(StateRun stateRun);
  void Refresh();
  void UpdateResourceBars(const PlayerData& runner);
  void OnSelectSubRoutine(int64_t id);

  SkylatchMain* m_MainGame = nullptr;
  BattleController battle_;
  AccessCamView* accessCam_ = nullptr;
  bool started_ = false;
};
