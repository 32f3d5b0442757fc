/*
 * Shows a firewall battle and turns clicks into calls on its BattleController. Row, device,
 * select-all, run and cancel clicks change the controller, and Refresh then redraws marks, costs
 * and button states from it, so the widgets hold no choice of their own. Init supplies the game;
 * the first Show of a battle sets up the controller and keeps the callbacks, and later ones change
 * just visibility and cameras until Close. The decision comes back through the controller's
 * callback, which calls ResultCallBack and then locks the inputs. Update follows the values that
 * change during the battle.
 */
#include "client/match/battle/creature_battle_view.h"

#include <algorithm>
#include <string>

#include "client/board/hand/board_art.h"
#include "client/board/presenter/field_view.h"
#include "client/data/card_meta_data.h"
#include "client/data/debugb.h"
#include "client/match/battle/access_cam_view.h"
#include "client/rules/board/runner_slot_model.h"
#include "client/rules/board/slot_data.h"
#include "client/rules/const_match.h"
#include "client/rules/skylatch_main.h"
#include "platform/task/waits.h"

namespace {
// Widget pointers may be null when a dialog has no such part; this helper and the next two skip
// those.
void SafeActive(engine::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}
void SafeText(engine::ui::Text* t, const std::string& s) {
  if (t) t->SetText(s);
}
void SafeInteractable(engine::widgets::Button* b, bool on) {
  if (b) b->SetInteractable(on);
}
// Starts the load and returns at once. The widget is held weakly because it may be gone when the
// sprite arrives, and a result without a texture leaves the old picture. The lambda captures
// nothing and takes its values as parameters: the coroutine keeps those in its own frame, while
// captures would die with the temporary lambda.
template <class I>
void LoadSprite(I* image, std::string name) {
  if (!image) return;
  [](engine::Weak<I> w, std::string n) -> task::Task<> {
    auto sprite = co_await BoardArt::Sprite(std::move(n));
    if (auto* i = w.Get(); i && sprite.texture) i->SetSprite(sprite);
  }(engine::Weak<I>(image), std::move(name))
                                              .Forget();
}
}  // namespace

// ---- AccessFirewallSubRoutine ----

void AccessFirewallSubRoutine::Start() {
  if (ClickButton) ClickButton->OnClick().Connect([this] { OnClickButton(); });
}

void AccessFirewallSubRoutine::Set(const BattleController::Row& row, std::function<void(int64_t)> selectAction) {
  Show(true);
  SafeActive(CrashObject, row.Crashed);
  SkillId = row.SkillId;
  ExtraCost = row.ExtraCost;
  // All three texts get the same description, because ShowOn and CrashSubroutine choose which of
  // them is visible.
  SafeText(DeActiveText, row.Desc);
  SafeText(ActiveText, row.Desc);
  SafeText(CrashText, row.Desc);
  m_SelectAction = std::move(selectAction);
  // Filling a row clears its lock, so a caller that wants it locked has to lock it after Set.
  Lock = false;
  ShowOn(row.On);
}

void AccessFirewallSubRoutine::Show(bool isShow) {
  Owner()->SetActive(isShow);
  if (ClickButton) ClickButton->Owner()->SetActive(isShow);
}

void AccessFirewallSubRoutine::ShowOn(bool on) {
  IsOn = on;
  SafeActive(ToggleObject, on);
  if (ActiveText) ActiveText->Owner()->SetActive(on);
  if (DeActiveText) DeActiveText->Owner()->SetActive(!on);
}

void AccessFirewallSubRoutine::CrashSubroutine() {
  // Only switches the mark on; CrashObject returns to the row's own state with the next Set.
  SafeActive(CrashObject, true);
  if (CrashText) CrashText->Owner()->SetActive(true);
}

void AccessFirewallSubRoutine::OnClickButton() {
  if (Lock) return;
  // The row does not flip itself: it reports its skill id, and the mark changes when the dialog
  // has updated the controller and Refresh calls ShowOn.
  if (m_SelectAction) m_SelectAction(SkillId);
}

// ---- AccessFirewallSlot ----

void AccessFirewallSlot::Start() {
  // Sends the wanted state, the opposite of the current one. IsPushed itself changes in Refresh,
  // from what the controller then holds.
  if (PushedButton) PushedButton->OnClick().Connect([this] {
    if (!IsLock && SelectAction) SelectAction(!IsPushed);
  });
}

void AccessFirewallSlot::Set(SkylatchMain* mainGame, const BattleController& battle, std::function<void(bool)> selectAction) {
  Owner()->SetActive(true);
  SelectAction = std::move(selectAction);
  const auto& device = battle.DeviceData();
  SafeActive(EmptyMark, device == nullptr);
  if (image) image->Owner()->SetActive(device != nullptr);
  if (device) {
    if (image) {
      engine::Weak<engine::ui::RawImage> w(image);
      [](engine::Weak<engine::ui::RawImage> img, std::string key) -> task::Task<> {
        auto tex = co_await BoardArt::Texture(std::move(key));
        if (auto* i = img.Get(); i && tex) i->SetTexture(tex);
      }(w, CardMetaData::GetSlotTexturePath(device->Card.num))
                                                                                                     .Forget();
    }
    const std::string icon = "ingame_runner_slot_element_" + device->PowerType;
    LoadSprite(DevicePower, icon);
    LoadSprite(DevicePowerUp, icon);
  }
  (void)mainGame;
  Refresh(battle);
}

void AccessFirewallSlot::Refresh(const BattleController& battle) {
  const auto& device = battle.DeviceData();
  const auto& cost = battle.Device();
  IsPushed = battle.IsDeviceSelected();
  SafeActive(PushedMark, IsPushed);
  // The boost counts towards the shown power only while the device is selected: power 3 with a
  // boost of 2 reads 3, then 5 once pushed, while the boost text reads "+2" in both cases.
  if (device)
    SafeText(PowerText, std::to_string(device->Power + (IsPushed ? cost.PowerUp : 0)));
  else
    SafeText(PowerText, "");
  SafeText(PowerUpText, device ? "+" + std::to_string(cost.PowerUp) : "");
  SafeText(PowerUpCreditText, device ? std::to_string(cost.PowerUpCredit) : "");
  SafeText(SubRoutineCreditText, cost.amountSubRoutine > 0 ? std::to_string(battle.SubRoutineCredit()) : "");
  if (PushedButton) PushedButton->SetInteractable(device != nullptr && !IsLock);
}

// ---- CreatureBattleView ----

std::shared_ptr<DeviceSlotData> CreatureBattleView::MatchingDevice(SkylatchMain& mainGame, const CreatureSlotData& creature) {
  // Slot order alone decides, so a Light slot that stands before one of the exact element is
  // taken. Empty slots are skipped.
  for (const auto& slot : mainGame.RunnerSlot().GetAllElementSlot()) {
    if (!slot) continue;
    const ElementType e = slot->Card.firewallType;
    if (e == creature.Card.firewallType || e == ElementType::Light) return slot;
  }
  return nullptr;
}

void CreatureBattleView::Awake() { Owner()->SetActive(false); }

void CreatureBattleView::Start() {
  // A second run would connect each handler twice, and one click on select-all would then switch
  // everything on and off again.
  if (started_) return;
  started_ = true;
  if (CloseButton) CloseButton->OnClick().Connect([this] { MinimalizedView(); });
  if (ActionButton) ActionButton->OnClick().Connect([this] { OnClickAction(); });
  if (CancelButton) CancelButton->OnClick().Connect([this] { OnClickCancel(); });
  if (SelectAllButton) SelectAllButton->OnClick().Connect([this] { OnClickSelectAll(); });
}

void CreatureBattleView::Init(SkylatchMain* mainGame) {
  m_MainGame = mainGame;
  battle_.Init(mainGame);
  // Leaves the dialog hidden and not set up, so the next Show does the full setup.
  Close();
}

void CreatureBattleView::Show(bool isShow, AccessCamLink* accessCam, ObjectCameraLink* camera, engine::GameObject* bgCamera,
                              StateRun stateRun, RacesType races, std::shared_ptr<CreatureSlotData> terminalData,
                              std::shared_ptr<DeviceSlotData> element, std::function<void(bool)> resultCallBack,
                              std::function<void()> closeCallBack) {
  objectCamera = camera;
  backgroundCamera = bgCamera;
  Owner()->SetActive(isShow);
  SafeActive(backgroundCamera, isShow);
  if (objectCamera) objectCamera->ShowCamera(isShow);
  const float s = isShow ? 1.f : 0.f;
  // Brings back a dialog that MinimalizedView or ActivateHidden had scaled to zero.
  Owner()->GetTransform().SetLocalScale({s, s, s});
  // A battle already set up is just shown or hidden again. The choices made so far survive, and
  // the new side, creature, device and callbacks are ignored until Close clears the flag.
  if (isSetting) return;
  isSetting = true;
  ResultCallBack = std::move(resultCallBack);
  CloseCallBack = std::move(closeCallBack);
  // Null when the link is of another type; Update then leaves the warning slider alone.
  accessCam_ = dynamic_cast<AccessCamView*>(accessCam);
  engine::Weak<CreatureBattleView> self(this);
  battle_.Setup(races, std::move(terminalData), std::move(element), [self](bool run) {
    auto* v = self.Get();
    if (!v) return;
    if (v->ResultCallBack) v->ResultCallBack(run);
    // Looked up a second time because the result callback may have destroyed the dialog.
    if ((v = self.Get())) v->LockButton(true);
  });
  // The close button is for a viewer who is not the Runner; the Runner gets the run and cancel
  // buttons instead.
  if (CloseButton) CloseButton->Owner()->SetActive(!battle_.IsRunner());
  ShowRunnerView(stateRun);
  ShowActionButton(battle_.IsRunner());
  // Has to follow ShowRunnerView, because filling the rows there clears each row's own lock.
  if (!battle_.IsRunner()) LockButton(true);
  if (battle_.IsRunner() && !battle_.DeviceData()) Debugb::Info("[battle] no matching device: the run stays disabled");
}

std::string CreatureBattleView::LevelText(int32_t level) {
  // The chart's level-0 row is the card before any level-up, which the card itself shows as
  // its first level.
  return "Lv " + std::to_string(std::max(level, 1));
}

void CreatureBattleView::ShowRunnerView(StateRun stateRun) {
  SafeActive(RunnerObject, true);
  // Choices are open only while the run is in the firewall battle state.
  LockButton(stateRun != StateRun::BattleFirewall);
  const auto& creature = battle_.Creature();
  if (creature) {
    SafeText(txt_CreatureName, BoardArt::DefaultCardName(creature->Card));
    const bool solo = m_MainGame && m_MainGame->Session().IsSolo();
    SafeText(txt_CreatureLevel, LevelText(solo ? 1 : creature->Card.level));
    LoadSprite(Power, "ingame_runner_slot_element_" + creature->PowerType);
  }
  const auto& rows = battle_.Rows();
  skillCount = 0;
  for (size_t i = 0; i < SubRoutines.size(); ++i) {
    AccessFirewallSubRoutine* row = SubRoutines[i];
    if (!row) continue;
    // Hidden first, so rows left from a battle with more subroutines do not stay on screen.
    row->Show(false);
    if (i < rows.size()) {
      row->Set(rows[i], [this](int64_t id) { OnSelectSubRoutine(id); });
      ++skillCount;
    }
  }
  // Fits the panel to the filled rows, taking the first row's height for all of them: 3 rows of
  // height 60 give 3 x 60 + 280 = 460.
  if (RunnerObject && !SubRoutines.empty() && SubRoutines[0]) {
    engine::Transform& t = RunnerObject->GetTransform();
    const float h = SubRoutines[0]->Owner()->GetTransform().Size().y;
    t.SetSize({t.Size().x, h * static_cast<float>(skillCount) + 280.f});
  }
  if (slotItem) {
    slotItem->Owner()->SetActive(false);
    slotItem->Set(m_MainGame, battle_, [this](bool on) {
      battle_.SelectDevice(on);
      Refresh();
    });
  }
  battle_.SetAllCheck(false);
  Refresh();
}

// Copies the controller's state into the widgets, so it must follow every change made to the
// controller. Rows beyond the shorter of the two lists are left as they are.
void CreatureBattleView::Refresh() {
  const auto& rows = battle_.Rows();
  for (size_t i = 0; i < SubRoutines.size() && i < rows.size(); ++i)
    if (SubRoutines[i]) {
      SubRoutines[i]->ShowOn(rows[i].On);
      if (rows[i].Crashed) SubRoutines[i]->CrashSubroutine();
    }
  // Without subroutine rows, the select-all mark follows the device choice instead.
  SafeActive(SelectAllToggle, !rows.empty() ? battle_.IsAllOn() : battle_.IsDeviceSelected());
  if (slotItem) slotItem->Refresh(battle_);
  SafeText(TotalCreditText, Const::STR_DIGIT_00(battle_.TotalCredit()));
  SafeInteractable(ActionButton, battle_.CanRun());
  // Cancel ignores the lock: the Runner can still give up while the choices are locked, as long as
  // nothing is decided.
  SafeInteractable(CancelButton, battle_.IsRunner() && !battle_.IsDecided());
}

void CreatureBattleView::Update() {
  // Until Show has set up a battle there is nothing to follow. A minimalized dialog passes this
  // check, since it is still set up.
  if (!isSetting || !m_MainGame) return;
  const auto& creature = battle_.Creature();
  if (creature) SafeText(PowerCount, std::to_string(creature->Power));
  if (WarningSlider && accessCam_) {
    WarningSlider->SetMaxValue(static_cast<float>(accessCam_->TimerLimit));
    WarningSlider->SetValue(static_cast<float>(accessCam_->TimerCount));
  }
  const PlayerData& runner = m_MainGame->GetPlayerData(RacesType::Runner);
  if (RunnerActionPoint) {
    RunnerActionPoint->SetMaxValue(static_cast<float>(runner.actionPointMax));
    RunnerActionPoint->SetValue(static_cast<float>(runner.actionPoint));
  }
  SafeText(TxT_RunnerMana, Const::STR_DIGIT_00(runner.credit));
  SafeText(TxT_RunnerStamina, Const::STR_DIGIT_00(runner.actionPoint));
  UpdateResourceBars(runner);
}

// After the plain texts, so a bar that carries one of them (the credit's "15c") has the last word.
void CreatureBattleView::UpdateResourceBars(const PlayerData& runner) {
  if (RunnerStaminaBar) {
    RunnerStaminaBar->SetSlider(runner.actionPoint, runner.actionPointMax);
    // The regeneration only runs below the maximum; at it the progress bar stands empty.
    const bool regenerating = runner.actionPoint < runner.actionPointMax;
    RunnerStaminaBar->SetOverSlider(regenerating ? runner.overActionPoint : 0, runner.overActionPointMax);
  }
  const int32_t need = battle_.TotalCredit();
  if (RunnerCreditBar) RunnerCreditBar->SetSlider(runner.credit, need);
  // With nothing to pay there is no share to show, so the gauge is stopped. Otherwise it gets the
  // same pair as the credit bar, for example 12 of 15.
  if (TotalCreditScale) {
    if (need > 0)
      TotalCreditScale->SetSlider(runner.credit, need);
    else
      TotalCreditScale->Stop();
  }
}

void CreatureBattleView::ShowGuide(bool onceGuide) {
  // The pages sit switched off in the dialog until the tutorial's first battle asks for them
  // (their guide button would offer them in every match); a dialog without them shows none.
  if (!guideView && guideViewObject) {
    // Done until a guide view is found; it is then kept, and later calls just pass `onceGuide` on.
    guideViewObject->SetActive(true);
    guideView = FindLink<GuidePagesLink>(guideViewObject);
    if (guideView) guideView->Init();
  }
  if (guideView) guideView->SetGuide(onceGuide, [](int) {});
}

void CreatureBattleView::MinimalizedView() {
  // Scaled to zero and not switched off, so the battle and its choices stay alive and Show can
  // bring the dialog back. CloseCallBack is called below but kept, which means that Close calls it
  // again.
  Owner()->GetTransform().SetLocalScale({0, 0, 0});
  if (objectCamera) objectCamera->ShowCamera(false);
  if (CloseCallBack) CloseCallBack();
}

void CreatureBattleView::Close() {
  Owner()->SetActive(false);
  SafeActive(backgroundCamera, false);
  if (objectCamera) objectCamera->ShowCamera(false);
  // Taken out before the call: a callback that closes the dialog again does not loop.
  auto close = std::move(CloseCallBack);
  CloseCallBack = nullptr;
  isSetting = false;
  battle_.SetActive(false);
  // Called last, when the dialog is already closed and ready for a new setup, so a callback that
  // opens the next battle is not undone by the lines above.
  if (close) close();
}

void CreatureBattleView::ShowActionButton(bool isShow) {
  if (ActionButton) ActionButton->Owner()->SetActive(isShow);
  if (CancelButton) CancelButton->Owner()->SetActive(isShow);
  // The parent is switched because Refresh turns the toggle object itself on and off as the
  // select-all mark.
  SafeActive(SelectAllToggle ? SelectAllToggle->Parent() : nullptr, isShow);
  if (SelectAllButton) SelectAllButton->Owner()->SetActive(isShow);
}

void CreatureBattleView::LockButton(bool isLock) {
  // After a decision the controller stays locked even when `isLock` is false.
  battle_.SetLocked(isLock || battle_.IsDecided());
  SafeInteractable(SelectAllButton, !isLock);
  if (slotItem) slotItem->IsLock = isLock;
  for (auto* row : SubRoutines)
    if (row) row->Lock = isLock;
  // Needed after the flags above, because the slot's button and the run and cancel buttons take
  // their enabled state in Refresh.
  Refresh();
}

void CreatureBattleView::OnClickSelectAll() {
  if (battle_.IsLocked()) return;
  // Switches everything off only when all is on; with 2 of 3 rows picked, a click picks all 3.
  SetAllCheck(!battle_.IsAllOn());
}

void CreatureBattleView::OnSelectSubRoutine(int64_t id) {
  const auto& rows = battle_.Rows();
  // The row widget knows just its skill id, so its index is searched here. The first match is
  // toggled, and an unknown id changes nothing.
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].SkillId == id) {
      battle_.ToggleRow(i);
      break;
    }
  Refresh();
}

void CreatureBattleView::OnClickAction() {
  // The controller answers with a text key for the charts, or with an empty string when there is
  // nothing to tell the player.
  const std::string notice = battle_.OnClickAction();
  if (!notice.empty() && m_MainGame) m_MainGame->Message().ShowFloatingText(m_MainGame->Charts().Text(notice));
  Refresh();
}

void CreatureBattleView::OnClickCancel() {
  battle_.OnClickCancel();
  Refresh();
}

void CreatureBattleView::CrashSubroutine(int64_t skillNumber) {
  // Redraws only when the controller reports that the crash changed something.
  if (battle_.CrashSubroutine(skillNumber)) Refresh();
}

// Reads the object's own switch and not its scale, so a dialog scaled to zero still counts as
// active.
bool CreatureBattleView::IsActive() const { return Owner()->ActiveSelf(); }

// Makes IsActive true with nothing to see, so the dialog can be driven through AIBattleDialog
// without appearing on screen.
void CreatureBattleView::ActivateHidden() {
  Owner()->GetTransform().SetLocalScale({0, 0, 0});
  Owner()->SetActive(true);
}

void CreatureBattleView::SetAllCheck(bool isAllCheck) {
  // The lock is tested in OnClickSelectAll and not here, so a call through AIBattleDialog goes
  // straight to the controller.
  battle_.SetAllCheck(isAllCheck);
  Refresh();
}

void CreatureBattleView::OnResult(bool run) {
  // Hands the decision over directly, without the run button's notice text.
  battle_.OnResult(run);
  Refresh();
}
