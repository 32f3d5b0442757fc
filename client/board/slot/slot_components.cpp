/*
 * Fills the engine's component registry with the slot strip's types, pairing each bound field with
 * a string name. Types that share a set of fields go through one of three helper templates,
 * BindSlotDummy, BindSlotView or BindSelectView, and then add what is their own. The remaining
 * types are registered and bound in a single chained statement. RegisterSlotComponents is the sole
 * entry point and does its work once.
 */
#include "client/board/slot/slot_components.h"

#include "client/board/slot/buff_icon_view.h"
#include "client/board/slot/ease_slot_card_component.h"
#include "client/board/slot/element_view.h"
#include "client/board/slot/runner_warning_view.h"
#include "client/board/slot/slot_dummy.h"
#include "client/board/slot/slot_select_view.h"
#include "client/board/slot/slot_tooltip_view.h"
#include "client/board/slot/slot_view.h"
#include "client/framework/UI/effect_components.h"
#include "client/framework/UI/widgets/text_flow_view.h"
#include "platform/engine/templates/component_registry.h"

namespace {

// Binds the fields that the slot dummies inherit from SlotDummy. T appears in no parameter, so the
// caller has to name it, while B, the builder's type, is deduced from the argument. The builder
// comes in by reference, so the caller can go on binding to it afterwards, as RunnerSlotDummy does
// with AniCredit.
template <class T, class B>
void BindSlotDummy(B& b) {
  b.Bind("SelectedImage", &T::SelectedImage)
      .BindExplicit("CloseSubMenu", &T::CloseSubMenu)
      .Bind("DeActive", &T::DeActive)
      .Bind("Active", &T::Active)
      .Bind("Cost", &T::Cost)
      .Bind("Power", &T::Power)
      .Bind("TouchBox", &T::TouchBox)
      .Bind("TouchToggle", &T::TouchToggle, std::string("TouchBox"))
      .Bind("PowerCount", &T::PowerCount)
      .Bind("CostCount", &T::CostCount)
      .Bind("DummyName", &T::DummyName)
      .Bind("ProduceSlide", &T::ProduceSlide)
      .BindExplicit("Mask", &T::Mask)
      .BindExplicit("dissolve", &T::dissolve)
      .Bind("GuideButton", &T::GuideButton)
      .Bind("Token", &T::Token)
      .Bind("FoodToken", &T::FoodToken)
      .Bind("LockCover", &T::LockCover)
      .Bind("TokenText", &T::TokenText)
      .Bind("Food_TokenText", &T::Food_TokenText);
}

// The shared fields of the tower, Runner and enterprise slot views. The strings repeat the member
// names letter for letter; renaming a member does not change its string, so the two have to be
// kept in step by hand.
template <class T, class B>
void BindSlotView(B& b) {
  b.BindExplicit("SlotPlaces", &T::SlotPlaces)
      .BindExplicit("ElementView_", &T::ElementView_)
      .Bind("SlotBackgroud", &T::SlotBackgroud)
      .BindExplicit("FocusSlot", &T::FocusSlot)
      .BindExplicit("FocusElementSlot", &T::FocusElementSlot)
      .BindExplicit("SelectView", &T::SelectView);
}

// The shared fields of the three select views. A button added here is bound for all of them, so T
// must have that member in each case or the instantiation does not compile.
template <class T, class B>
void BindSelectView(B& b) {
  b.Bind("SelectView", &T::SelectView)
      .BindExplicit("CloseButton", &T::CloseButton)
      .BindExplicit("DestroyButton", &T::DestroyButton)
      .BindExplicit("InfoButton", &T::InfoButton)
      .BindExplicit("ActiveButton", &T::ActiveButton)
      .BindExplicit("RaiseUpButton", &T::RaiseUpButton)
      .BindExplicit("UseButton", &T::UseButton)
      .BindExplicit("CompleteButton", &T::CompleteButton);
}

}  // namespace

void RegisterSlotComponents() {
  auto& r = engine::ComponentRegistry::Get();
  // RunnerSlotDummy is the first type registered below, so finding it means an earlier call has
  // run and the whole function can be skipped. A new registration belongs after this test, or it
  // would be repeated on a second call.
  if (r.Find("RunnerSlotDummy")) return;
  {
    // The builder is a local in its own braces, so the name b can be used again for the next type.
    auto b = r.Register<RunnerSlotDummy>("RunnerSlotDummy");
    BindSlotDummy<RunnerSlotDummy>(b);
    b.Bind("AniCredit", &RunnerSlotDummy::AniCredit);
  }
  {
    // Takes the shared fields alone; there is no AniCredit here because EnterpriseSlotDummy does
    // not declare it.
    auto b = r.Register<EnterpriseSlotDummy>("EnterpriseSlotDummy");
    BindSlotDummy<EnterpriseSlotDummy>(b);
  }
  {
    auto b = r.Register<SlotSelectView>("SlotSelectView");
    BindSelectView<SlotSelectView>(b);
  }
  {
    // Adds rectActionBG on top of the shared select fields, which the plain and device select
    // views do without.
    auto b = r.Register<TerminalSlotSelectView>("TerminalSlotSelectView");
    BindSelectView<TerminalSlotSelectView>(b);
    b.BindExplicit("rectActionBG", &TerminalSlotSelectView::rectActionBG);
  }
  {
    auto b = r.Register<DeviceSlotSelectView>("DeviceSlotSelectView");
    BindSelectView<DeviceSlotSelectView>(b);
  }
  // From here to RunnerWarningView the types share no helper, so each chain lists its complete set
  // of bindings and a new field is added to that chain.
  r.Register<EaseSlotCardComponent>("EaseSlotCardComponent").Bind("SlotCard", &EaseSlotCardComponent::SlotCard);
  r.Register<ElementSlotView>("ElementSlotView")
      .Bind("img_Element", &ElementSlotView::img_Element)
      .Bind("txt_ElementPower", &ElementSlotView::txt_ElementPower);
  r.Register<ElementView>("ElementView")
      .Bind("Btn_ShowDetail", &ElementView::Btn_ShowDetail)
      .Bind("Btn_HideDetail", &ElementView::Btn_HideDetail)
      .Bind("Touch_Show", &ElementView::Touch_Show)
      .BindExplicit("Touch_Holder", &ElementView::Touch_Holder)
      .BindExplicit("ElementHolder", &ElementView::ElementHolder)
      .BindExplicit("Slots", &ElementView::Slots)
      .BindExplicit("ElementSlotViews", &ElementView::ElementSlotViews)
      .BindExplicit("SlotHolders", &ElementView::SlotHolders)
      .BindExplicit("movingPosList", &ElementView::movingPosList);
  r.Register<BuffIconView>("BuffIconView").Bind("icon", &BuffIconView::icon, std::string("."));
  r.Register<TooltipSlotView>("TooltipSlotView")
      .Bind("img_Slot", &TooltipSlotView::img_Slot)
      .Bind("txt_SlotTitle", &TooltipSlotView::txt_SlotTitle)
      .Bind("txt_SlotDesc", &TooltipSlotView::txt_SlotDesc);
  r.Register<RunnerSlotToolTipView>("RunnerSlotToolTipView")
      .Bind("Touch_ShowTooltip", &RunnerSlotToolTipView::Touch_ShowTooltip)
      .Bind("Touch_HideTooltip", &RunnerSlotToolTipView::Touch_HideTooltip)
      .Bind("parent", &RunnerSlotToolTipView::parent)
      .Bind("gridGroup", &RunnerSlotToolTipView::gridGroup)
      .Bind("rect_Tooltip", &RunnerSlotToolTipView::rect_Tooltip);
  r.Register<RunnerWarningView>("RunnerWarningView")
      .BindExplicit("flows", &RunnerWarningView::flows)
      .Bind("WindowHolder", &RunnerWarningView::WindowHolder)
      .Bind("ContentHolder", &RunnerWarningView::ContentHolder)
      .Bind("boarder", &RunnerWarningView::boarder);
  {
    // The three slot views bind the same fields and differ here in type and registered name alone.
    // A field for just one of them goes after its BindSlotView call, in the same braces.
    auto b = r.Register<TowerSlotView>("TowerSlotView");
    BindSlotView<TowerSlotView>(b);
  }
  {
    auto b = r.Register<RunnerSlotView>("RunnerSlotView");
    BindSlotView<RunnerSlotView>(b);
  }
  {
    auto b = r.Register<EnterpriseSlotView>("EnterpriseSlotView");
    BindSlotView<EnterpriseSlotView>(b);
  }
}
