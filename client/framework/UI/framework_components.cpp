/*
 * Tells the component registry how to build the UI components from screen templates: under which
 * name a type is found, which properties are read into it and which members are bound.
 * RegisterFrameworkComponents is the entry point and runs four groups once: popups, tweens,
 * effects and widgets. Register takes the name and, where there are plain values, a reader lambda;
 * the chained Bind and BindExplicit calls then pair a key with a member. The quoted names are what
 * templates refer to, so they can be changed only together with the templates.
 */
#include "client/framework/UI/framework_components.h"

#include "client/framework/UI/alarm_popup.h"
#include "client/framework/UI/ease_components.h"
#include "client/framework/UI/effect_components.h"
#include "client/framework/UI/message_popup.h"
#include "client/framework/UI/pointer_trigger.h"
#include "client/framework/UI/reuse_component.h"
#include "client/framework/UI/widgets/adjust_grid_cell.h"
#include "client/framework/UI/widgets/arrow_dir_setting.h"
#include "client/framework/UI/widgets/color_convert.h"
#include "client/framework/UI/widgets/constraint_transform.h"
#include "client/framework/UI/widgets/gauge_slider_with_text.h"
#include "client/framework/UI/widgets/grid_auto_cell_size.h"
#include "client/framework/UI/widgets/ignore_ui_raycast_when_inactive.h"
#include "client/framework/UI/widgets/loading_bar_view.h"
#include "client/framework/UI/widgets/overlap_scroll_rect.h"
#include "client/framework/UI/widgets/pushed_button.h"
#include "client/framework/UI/widgets/slider_text_number.h"
#include "client/framework/UI/widgets/switch_box.h"
#include "client/framework/UI/widgets/text_color_change_by_button.h"
#include "client/framework/UI/widgets/text_flow_view.h"
#include "client/framework/UI/widgets/toggle_box.h"
#include "client/framework/assets/object_pool.h"
#include "client/framework/sound_manager.h"
#include "platform/engine/templates/component_registry.h"

namespace {

using engine::ComponentRegistry;
using engine::PropertyReader;

// Reads a popup style given either as a name or as a number. The text form is tried first; a text
// that ParsePopupStyle rejects is reported through TypeError and ends the read, without a try as a
// number. A number becomes the enum value as it stands, so 3 gives static_cast<PopupStyle>(3). If
// neither form is there, out is not written and the component keeps its default style, which is
// why the callers here can ignore the result.
bool ReadStyle(const PropertyReader& p, std::string_view name, PopupStyle& out) {
  std::string text;
  if (p.Read(name, text)) {
    if (ParsePopupStyle(text, out)) return true;
    p.TypeError(name, "a popup style name");
    return false;
  }
  int v;
  if (p.Read(name, v)) {
    out = static_cast<PopupStyle>(v);
    return true;
  }
  return false;
}

// Registers a screen that needs only the Canvas and tf_Window bindings. It returns nothing, so no
// further Bind can be chained: a screen with members of its own, such as PopupSubMessage, calls
// Register itself and repeats these two. T must be named in the call, as a lambda passed for read
// would not let it be deduced.
template <class T>
void RegisterScreen(ComponentRegistry& r, const char* name, std::function<void(T&, const PropertyReader&)> read = {}) {
  r.Register<T>(name, read).BindExplicit("Canvas", &T::Canvas).Bind("tf_Window", &T::tf_Window);
}

void RegisterPopups(ComponentRegistry& r) {
  RegisterScreen<PopupBase>(r, "PopupBase");
  RegisterScreen<PopupSub>(r, "PopupSub");
  // popupStyle travels through PopupSubMessage::Initialize to the view, which closes that style
  // when the dialog is done. Its default is SubIntroMessage, so a template for the lobby dialog
  // has to give SubLobbyMessage; otherwise HideMsg would ask the flow to close a style other than
  // the open one.
  r.Register<PopupSubMessage>("PopupSubMessage", [](PopupSubMessage& c, const PropertyReader& p) { ReadStyle(p, "popupStyle", c.popupStyle); })
      .BindExplicit("Canvas", &PopupSubMessage::Canvas)
      .Bind("tf_Window", &PopupSubMessage::tf_Window)
      .Bind("Message", &PopupSubMessage::Message);
  r.Register<MessagePresenter>("MessagePresenter")
      .Bind("MessageView", &MessagePresenter::MessageView)
      .BindExplicit("close", &MessagePresenter::close);
  // CancelBtn and txt_CancelBtn form the left button, OKBtn and txt_OkBtn the right one; the keys
  // differ in case just as the members do. TfBoard is the object that the opening tween scales
  // from 0 to 1.
  r.Register<MessageView>("MessageView")
      .BindExplicit("parent", &MessageView::parent)
      .Bind("CancelBtn", &MessageView::CancelBtn)
      .Bind("OKBtn", &MessageView::OKBtn)
      .Bind("txt_Msg", &MessageView::txt_Msg)
      .Bind("txt_CancelBtn", &MessageView::txt_CancelBtn)
      .Bind("txt_OkBtn", &MessageView::txt_OkBtn)
      .Bind("TfBoard", &MessageView::TfBoard);
  // closeStyle goes through ReadStyle too, so a template may give it as a name or a number.
  r.Register<PopupSubAlarm>("PopupSubAlarm", [](PopupSubAlarm& c, const PropertyReader& p) { ReadStyle(p, "closeStyle", c.closeStyle); })
      .BindExplicit("Canvas", &PopupSubAlarm::Canvas)
      .Bind("tf_Window", &PopupSubAlarm::tf_Window)
      .Bind("Alarm", &PopupSubAlarm::Alarm);
  r.Register<AlarmPresenter>("AlarmPresenter")
      .Bind("NoticeView", &AlarmPresenter::NoticeView)
      .BindExplicit("close", &AlarmPresenter::close);
  r.Register<AlarmView>("AlarmView")
      .Bind("Img_NoticeBackground", &AlarmView::Img_NoticeBackground)
      .Bind("TfNotice", &AlarmView::TfNotice)
      .Bind("TxT_Notice", &AlarmView::TxT_Notice);
  // This CloseSubPopup is a component type, not the FlowManager method of the same name.
  r.Register<CloseSubPopup>("CloseSubPopup", [](CloseSubPopup& c, const PropertyReader& p) { ReadStyle(p, "hidePopupStyle", c.hidePopupStyle); })
      .Bind("background", &CloseSubPopup::background);
  r.Register<SubPopupBack>("SubPopupBack").BindExplicit("popupBase", &SubPopupBack::popupBase);
  r.Register<SubPopupClose>("SubPopupClose");
  r.Register<PopupInGameBarrier>("PopupInGameBarrier");
  // PointerTrigger::On adds this component at run time where it is missing; one placed by a
  // template is found there and reused.
  r.Register<PointerTrigger>("PointerTrigger");
  r.Register<TouchSound>("TouchSound", [](TouchSound& c, const PropertyReader& p) { p.Read("soundFileName", c.soundFileName); });
  // The one entry here with its own copy function. It carries over poolKey alone, so another field
  // that has to survive this copy must be added to it as well.
  r.Register<PoolData>("PoolData", [](PoolData& c, const PropertyReader& p) { p.Read("poolKey", c.poolKey); })
      .Copy([](const PoolData& a, PoolData& b) { b.poolKey = a.poolKey; });
}

// Values go through the reader and references through BindExplicit; EaseRepeatMoveComponent is the
// only one in this group without a binding.
void RegisterTweens(ComponentRegistry& r) {
  r.Register<EaseLoadingComponent>("EaseLoadingComponent", [](EaseLoadingComponent& c, const PropertyReader& p) { p.Read("loop", c.loop); })
      .BindExplicit("element", &EaseLoadingComponent::element);
  r.Register<EaseBlinkComponent>("EaseBlinkComponent", [](EaseBlinkComponent& c, const PropertyReader& p) {
     p.Read("fromAlpha", c.fromAlpha);
     p.Read("toAlpha", c.toAlpha);
     p.Read("timer", c.timer);
   }).BindExplicit("BoxImage", &EaseBlinkComponent::BoxImage);
  // The key is Reverse with a capital here, while CircleTimer, GaugeSliderWithText and
  // SliderTextNumber read reverse.
  r.Register<EaseEyeComponent>("EaseEyeComponent", [](EaseEyeComponent& c, const PropertyReader& p) {
     p.Read("Reverse", c.Reverse);
     p.Read("FromDelay", c.FromDelay);
     p.Read("ToDelay", c.ToDelay);
   }).BindExplicit("EyeObject", &EaseEyeComponent::EyeObject);
  r.Register<EaseFloatingComponent>("EaseFloatingComponent", [](EaseFloatingComponent& c, const PropertyReader& p) {
     p.Read("appearTimer", c.appearTimer);
     p.Read("disappearTimer", c.disappearTimer);
     p.Read("waitTimer", c.waitTimer);
     p.Read("destPos", c.destPos);
   })
      .BindExplicit("tf_target", &EaseFloatingComponent::tf_target)
      .BindExplicit("group", &EaseFloatingComponent::group);
  r.Register<EaseRepeatMoveComponent>("EaseRepeatMoveComponent", [](EaseRepeatMoveComponent& c, const PropertyReader& p) {
    p.Read("repeatTimer", c.repeatTimer);
    p.Read("moveDir", c.moveDir);
  });
  r.Register<EaseSelectComponent>("EaseSelectComponent", [](EaseSelectComponent& c, const PropertyReader& p) {
     p.Read("fromScale", c.fromScale);
     p.Read("toScale", c.toScale);
   }).BindExplicit("BoxObject", &EaseSelectComponent::BoxObject);
}

void RegisterEffects(ComponentRegistry& r) {
  // The keys repeat the member names letter for letter, isSeperateAction included, so a template
  // has to spell it this way.
  r.Register<ShakeAnimation>("ShakeAnimation", [](ShakeAnimation& c, const PropertyReader& p) {
    p.Read("isTouchPlay", c.isTouchPlay);
    p.Read("isSeperateAction", c.isSeperateAction);
  });
  r.Register<FillMoonComponent>("FillMoonComponent")
      .BindExplicit("FillObject", &FillMoonComponent::FillObject)
      .BindExplicit("DarkMoon", &FillMoonComponent::DarkMoon)
      .BindExplicit("HalfDarkMoon", &FillMoonComponent::HalfDarkMoon)
      .BindExplicit("FillMoon", &FillMoonComponent::FillMoon)
      .BindExplicit("HalfFillMoon", &FillMoonComponent::HalfFillMoon)
      .BindExplicit("Text", &FillMoonComponent::Text);
  r.Register<CircleTimer>("CircleTimer", [](CircleTimer& c, const PropertyReader& p) { p.Read("reverse", c.reverse); })
      .Bind("Circle", &CircleTimer::Circle)
      .Bind("Head", &CircleTimer::Head)
      .BindExplicit("TxT_Timer", &CircleTimer::TxT_Timer);
  r.Register<EffectDissolve>("EffectDissolve")
      .BindExplicit("Image", &EffectDissolve::Image)
      .BindExplicit("applyList", &EffectDissolve::applyList);
  r.Register<AlphaMeshComponent>("AlphaMeshComponent", [](AlphaMeshComponent& c, const PropertyReader& p) { p.Read("alpha", c.alpha); });
  r.Register<GlitchControl>("GlitchControl", [](GlitchControl& c, const PropertyReader& p) { p.Read("glitchChance", c.glitchChance); });
  r.Register<PointMoveComponent>("PointMoveComponent", [](PointMoveComponent& c, const PropertyReader& p) { p.Read("waitTime", c.waitTime); })
      .BindExplicit("movePoints", &PointMoveComponent::movePoints);
  // Registered by name alone, like MaskCube below: no property or reference is set up for them
  // here.
  r.Register<AutoDestroyPS>("AutoDestroyPS");
  r.Register<MaskCube>("MaskCube");
}

void RegisterWidgets(ComponentRegistry& r) {
  // The template and preload keys do not match their members; they fill _autoCreateComponent and
  // _preloadComponent.
  r.Register<ReuseComponent>("ReuseComponent", [](ReuseComponent& c, const PropertyReader& p) {
     p.Read("AutoCreateCount", c.AutoCreateCount);
     p.Read("IsSuffixView", c.IsSuffixView);
     p.Read("IsCanvasSize", c.IsCanvasSize);
     p.Read("UpdateStartPosition", c.UpdateStartPosition);
   })
      .BindExplicit("template", &ReuseComponent::_autoCreateComponent)
      .BindExplicit("preload", &ReuseComponent::_preloadComponent)
      .BindExplicit("Prefix", &ReuseComponent::Prefix)
      .BindExplicit("Suffix", &ReuseComponent::Suffix);
  // Nested scroll views read and bind what any scroll view does.
  r.Register<OverlapScrollRect>("OverlapScrollRect").Inherit<engine::widgets::ScrollRect>(r.Find("ScrollRect"));
  // Both Find calls run during registration, so the registry must already hold ScrollRect by then;
  // none of the groups here registers it.
  r.Register<ChildScrollRect>("ChildScrollRect").Inherit<engine::widgets::ScrollRect>(r.Find("ScrollRect"));
  r.Register<GridAutoCellSize>("GridAutoCellSize", [](GridAutoCellSize& c, const PropertyReader& p) {
     p.Read("autoWidth", c.autoWidth);
     p.Read("autoHeight", c.autoHeight);
     p.Read("minColsInRow", c.minColsInRow);
     p.Read("maxRow", c.maxRow);
   }).BindExplicit("parent", &GridAutoCellSize::parent);
  r.Register<AdjustGridCell>("AdjustGridCell", [](AdjustGridCell& c, const PropertyReader& p) {
     p.Read("colCount", c.colCount);
     p.Read("uiSpace", c.uiSpace);
     p.Read("onlyWidth", c.onlyWidth);
   })
      .BindExplicit("defaultTarget", &AdjustGridCell::defaultTarget)
      .BindExplicit("grid", &AdjustGridCell::grid);
  r.Register<GaugeSliderWithText>("GaugeSliderWithText", [](GaugeSliderWithText& c, const PropertyReader& p) { p.Read("reverse", c.reverse); })
      .BindExplicit("txt_Num", &GaugeSliderWithText::txt_Num)
      .BindExplicit("slider_Gauge", &GaugeSliderWithText::slider_Gauge);
  // percent is assigned from a local int and only after a successful read, so an absent property
  // keeps the default and the uninitialised local is not used.
  r.Register<SliderTextNumber>("SliderTextNumber", [](SliderTextNumber& c, const PropertyReader& p) {
     int v;
     if (p.Read("percent", v)) c.percent = v;
     p.Read("reverse", c.reverse);
   }).BindExplicit("slider", &SliderTextNumber::slider);
  // isOn is not a plain bool, so the property goes into a local first and then through SetValue.
  // Without the property SetValue is not called.
  r.Register<ToggleBox>("ToggleBox", [](ToggleBox& c, const PropertyReader& p) {
     bool on;
     if (p.Read("isOn", on)) c.isOn.SetValue(on);
   })
      .BindExplicit("OnBox", &ToggleBox::OnBox)
      .BindExplicit("Group", &ToggleBox::Group);
  r.Register<ToggleBoxGroup>("ToggleBoxGroup");
  // The on and off sprites are read with ReadSprite, not Read.
  r.Register<SwitchBox>("SwitchBox", [](SwitchBox& c, const PropertyReader& p) {
     p.ReadSprite("on", c.on);
     p.ReadSprite("off", c.off);
   })
      .BindExplicit("descTxt", &SwitchBox::descTxt)
      .BindExplicit("circle", &SwitchBox::circle)
      .BindExplicit("onSide", &SwitchBox::onSide)
      .BindExplicit("offSide", &SwitchBox::offSide)
      .BindExplicit("Background", &SwitchBox::Background);
  r.Register<PushedButton>("PushedButton")
      .BindExplicit("PushButton", &PushedButton::PushButton)
      .BindExplicit("Active", &PushedButton::Active)
      .BindExplicit("Object", &PushedButton::Object);
  r.Register<TextColorChangeByButton>("TextColorChangeByButton", [](TextColorChangeByButton& c, const PropertyReader& p) {
    p.Read("TextPressColor", c.TextPressColor);
    p.Read("TextDisabledColor", c.TextDisabledColor);
    p.Read("TextPressY", c.TextPressY);
  });
  r.Register<TextFlowView>("TextFlowView", [](TextFlowView& c, const PropertyReader& p) { p.Read("flowSpeed", c.flowSpeed); })
      .BindExplicit("FlowLists", &TextFlowView::FlowLists);
  r.Register<ArrowDirSetting>("ArrowDirSetting").BindExplicit("go_Arrow", &ArrowDirSetting::go_Arrow);
  // The key keeps the m_ prefix of the member.
  r.Register<ConstraintTransform>("ConstraintTransform").BindExplicit("m_target", &ConstraintTransform::m_target);
  r.Register<IgnoreUiRaycastWhenInactive>("IgnoreUiRaycastWhenInactive");
  r.Register<LoadingBarView>("LoadingBarView")
      .Bind("Title", &LoadingBarView::Title)
      .Bind("Desc", &LoadingBarView::Desc)
      .Bind("LoadingBar", &LoadingBarView::LoadingBar)
      .Bind("View", &LoadingBarView::View);
}

}  // namespace

void RegisterFrameworkComponents() {
  // done is set before the groups run, so a call made from inside one of them would also return at
  // once. No group looks up an entry that another one adds, so their order is free.
  static bool done = false;
  if (done) return;
  done = true;
  ComponentRegistry& r = ComponentRegistry::Get();
  RegisterPopups(r);
  RegisterTweens(r);
  RegisterEffects(r);
  RegisterWidgets(r);
}
