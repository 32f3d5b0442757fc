/*
 * Fills the component registry with the lane, field object, view and presenter classes of the
 * board, and gives creature states their text names. Each registration pairs a class name with a
 * list of field names and the members they fill. Lists shared by several classes or long enough to
 * stand apart are template helpers that add to a builder passed by reference, and a class then
 * appends its own fields to the same builder. The strings are the lookup keys, so renaming a
 * member is free while changing a string breaks the match with the data that uses it.
 */
#include "client/board/presenter/board_components.h"

#include "client/board/hand/hand_components.h"

#include "client/board/lane/enterprise_field_dummy.h"
#include "client/board/lane/field_event_line_view.h"
#include "client/board/lane/field_line_object_view.h"
#include "client/board/lane/field_line_ui_view.h"
#include "client/board/lane/runner_field_dummy.h"
#include "client/board/presenter/enterprise_field_presenter.h"
#include "client/board/presenter/in_game_battle_ground.h"
#include "client/board/presenter/field_view.h"
#include "client/board/presenter/runner_field_presenter.h"
#include "client/board/slot/slot_components.h"
#include "client/framework/UI/effect_components.h"
#include "platform/engine/templates/component_registry.h"

// The lookup goes by position, so the table must keep the order of StateCreature: value 4 gives
// "Act_Idle". A state inserted in the middle of the enum needs its name at the same place here, or
// the later names shift by one.
const char* StateCreatureName(StateCreature state) {
  static const char* const names[] = {"None",   "Summon",     "NoAct_Idle", "NoAct_Idle2",  "Act_Idle", "Act_Idle2",
                                      "Bat_Idle", "Active",   "Def_Succ",   "Def_Run",      "Def_Fail", "Act_Bypass",
                                      "NoAct_Bypass", "Grow", "Run_Get",    "Ma_Get",       "Run_Approach"};
  const int i = static_cast<int>(state);
  // The table has 17 names, so 0 to 16 are valid; a negative value or 17 and above falls back to
  // "None" instead of reading outside the array.
  return i >= 0 && i < static_cast<int>(std::size(names)) ? names[i] : "None";
}

namespace {

// T is the class being registered and must be named by the caller, while B is deduced from the
// builder. A field added to FieldObjectView for the templates is bound here once and reaches both
// dummy classes through BindFieldDummy.
template <class T, class B>
void BindFieldObject(B& b) {
  b.Bind("GameObjectUI", &T::GameObjectUI)
      .Bind("CrashTimerSlide", &T::CrashTimerSlide)
      .Bind("TimerText", &T::TimerText)
      .Bind("Token", &T::Token)
      .Bind("TokenText", &T::TokenText)
      .Bind("FoodToken", &T::FoodToken)
      .Bind("Food_TokenText", &T::Food_TokenText)
      .Bind("GuideButton", &T::GuideButton)
      .Bind("SlotLockCover", &T::SlotLockCover);
}

template <class T, class B>
void BindFieldDummy(B& b) {
  // The base fields go into the same builder first, so a dummy class needs this one call and not
  // both helpers.
  BindFieldObject<T>(b);
  b.Bind("SelectedImage", &T::SelectedImage)
      .Bind("CloseSubMenu", &T::CloseSubMenu)
      .Bind("DeActive", &T::DeActive)
      .Bind("Active", &T::Active)
      .Bind("Cost", &T::Cost)
      .Bind("Power", &T::Power)
      .Bind("BuffIcons", &T::BuffIcons)
      .Bind("TouchBox", &T::TouchBox)
      .Bind("TouchToggle", &T::TouchToggle)
      .Bind("PowerCount", &T::PowerCount)
      .Bind("CostCount", &T::CostCount)
      .Bind("DummyNameObject", &T::DummyNameObject)
      .Bind("DummyName", &T::DummyName)
      .Bind("ProduceSlide", &T::ProduceSlide)
      .Bind("RaiseUpSlider", &T::RaiseUpSlider);
}

// The three line views each call this, so a name changed here changes for the tower, Runner and
// enterprise lines together.
template <class T, class B>
void BindLine(B& b) {
  b.Bind("ServerModelPlace", &T::ServerModelPlace)
      .BindExplicit("FirewallModelPlaces", &T::FirewallModelPlaces)
      .BindExplicit("AccessPlace", &T::AccessPlace)
      .Bind("RunnerPlace", &T::RunnerPlace);
}

template <class T, class B>
void BindFieldView(B& b) {
  // Two keys differ from their members: "AccessCamView" fills AccessCamObject and "SlotView" fills
  // SlotViewObject. Keep the string when renaming the member.
  b.Bind("CanvasUI", &T::CanvasUI)
      .Bind("SelectFieldGroup", &T::SelectFieldGroup)
      .Bind("SelectSlotGroup", &T::SelectSlotGroup)
      .BindExplicit("ObjectLines", &T::ObjectLines)
      .BindExplicit("UILines", &T::UILines)
      .BindExplicit("FieldEventViewList", &T::FieldEventViewList)
      .Bind("AccessCamView", &T::AccessCamObject)
      .Bind("SlotView", &T::SlotViewObject)
      .Bind("FocusGarden", &T::FocusGarden)
      .Bind("FocusCastle", &T::FocusCastle)
      .Bind("FocusHall", &T::FocusHall);
}

}  // namespace

void RegisterBoardComponents() {
  // The board templates also carry the hands', the strip's and the banner's components.
  RegisterHandComponents();
  // The hand and slot registrations run on each call, ahead of the check below, which covers just
  // this function's own classes.
  RegisterSlotComponents();
  auto& r = engine::ComponentRegistry::Get();
  // FieldLineUIView is the first class registered here, so finding it means an earlier call has
  // been through and a second pass would register the names twice.
  if (r.Find("FieldLineUIView")) return;
  // The two vectors, FirewallUIPlaces and FirewallGuide, go through BindExplicit, while the single
  // pointers use Bind.
  r.Register<FieldLineUIView>("FieldLineUIView")
      .Bind("ServerUIPlace", &FieldLineUIView::ServerUIPlace)
      .BindExplicit("FirewallUIPlaces", &FieldLineUIView::FirewallUIPlaces)
      .Bind("TouchServer", &FieldLineUIView::TouchServer)
      .Bind("TouchFirewall", &FieldLineUIView::TouchFirewall)
      .Bind("TouchServerText", &FieldLineUIView::TouchServerText)
      .Bind("TouchFirewallText", &FieldLineUIView::TouchFirewallText)
      .Bind("ServerGuide", &FieldLineUIView::ServerGuide)
      .BindExplicit("FirewallGuide", &FieldLineUIView::FirewallGuide)
      .Bind("RunnerGuide", &FieldLineUIView::RunnerGuide)
      .Bind("LineLock", &FieldLineUIView::LineLock)
      .Bind("LineArrow", &FieldLineUIView::LineArrow);
  r.Register<FieldEventLineView>("FieldEventLineView")
      .Bind("BackGround", &FieldEventLineView::BackGround)
      .Bind("TouchLine", &FieldEventLineView::TouchLine)
      .Bind("TouchKeep", &FieldEventLineView::TouchKeep)
      .BindExplicit("TouchSlotList", &FieldEventLineView::TouchSlotList)
      .Bind("viewPrefab", &FieldEventLineView::viewPrefab)
      .Bind("viewParent", &FieldEventLineView::viewParent)
      .Bind("guideArrow", &FieldEventLineView::guideArrow);
  {
    // The builder needs a name because the helper takes it by non-const reference, which a
    // temporary cannot bind to; the braces let each block reuse that name.
    auto b = r.Register<TowerFieldLineObjectView>("TowerFieldLineObjectView");
    BindLine<TowerFieldLineObjectView>(b);
  }
  {
    auto b = r.Register<RunnerFieldLineView>("RunnerFieldLineView");
    BindLine<RunnerFieldLineView>(b);
    // Appended after the shared fields, since the other two line classes do not bind an arrow.
    b.Bind("lineArrow", &RunnerFieldLineView::lineArrow);
  }
  {
    auto b = r.Register<EnterpriseFieldLineView>("EnterpriseFieldLineView");
    BindLine<EnterpriseFieldLineView>(b);
  }
  {
    auto b = r.Register<EnterpriseFieldDummy>("EnterpriseFieldDummy");
    BindFieldDummy<EnterpriseFieldDummy>(b);
    b.Bind("ActiveButton", &EnterpriseFieldDummy::ActiveButton)
        .Bind("RaiseUpButton", &EnterpriseFieldDummy::RaiseUpButton)
        .Bind("CompleteButton", &EnterpriseFieldDummy::CompleteButton);
  }
  {
    auto b = r.Register<RunnerFieldDummy>("RunnerFieldDummy");
    // The cover is loaded at run time by SetObject, so this class has no fields of its own to
    // bind.
    BindFieldDummy<RunnerFieldDummy>(b);
  }
  {
    auto b = r.Register<TowerFieldView>("TowerFieldView");
    BindFieldView<TowerFieldView>(b);
    // As with the shared view fields, several keys here end in View while the member ends in
    // Object, such as "PopupSlotView" for PopupSlotObject.
    b.Bind("RunnerWarningView", &TowerFieldView::RunnerWarningObject)
        .Bind("SubHandView", &TowerFieldView::SubHandView)
        .Bind("SelectCardInfoView", &TowerFieldView::SelectCardInfoObject)
        .Bind("EmoticonHandView", &TowerFieldView::EmoticonHandView)
        .Bind("PopupSlotView", &TowerFieldView::PopupSlotObject)
        .Bind("SlotToolTipView", &TowerFieldView::SlotToolTipObject)
        .Bind("Go_ThemaMapLocation", &TowerFieldView::Go_ThemaMapLocation);
  }
  r.Register<InGameBattleGround>("InGameBattleGround")
      .Bind("BGCam", &InGameBattleGround::BGCam)
      .Bind("ObjectCameraView", &InGameBattleGround::ObjectCameraView)
      .Bind("ParticleCamera", &InGameBattleGround::ParticleCamera)
      .Bind("MainCanvas", &InGameBattleGround::MainCanvas);
  // From here on the classes are registered by name alone, with no fields bound at this place.
  r.Register<EnterpriseFieldView>("EnterpriseFieldView");
  r.Register<RunnerFieldView>("RunnerFieldView");
  r.Register<RunnerFieldPresenter>("RunnerFieldPresenter");
  r.Register<EnterpriseFieldPresenter>("EnterpriseFieldPresenter");
}
