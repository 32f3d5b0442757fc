/*
 * Makes the hand's components known to the engine's component registry, so that templates can name
 * them and have their members filled in. Each registration pairs a type name with string keys and
 * the members they fill; values that are not references, such as sprites and an offset, go through
 * reader functions. Two helper templates hold the keys shared by the two hand views and by the two
 * card info views. RegisterHandComponents does the whole set in one go and can be called again
 * without effect.
 */
#include "client/board/hand/hand_components.h"

#include "client/board/hand/enterprise_hand_presenter.h"
#include "client/board/hand/ease_hand_component.h"
#include "client/board/hand/enterprise_sub_hand_view.h"
#include "client/board/hand/hand_presenter.h"
#include "client/board/hand/hand_view.h"
#include "client/board/hand/object_camera_view.h"
#include "client/board/hand/play_card_view.h"
#include "client/board/hand/runner_hand_presenter.h"
#include "client/board/hand/runner_hand_view.h"
#include "client/board/hand/select_card_info_view.h"
#include "client/board/slot/ease_slot_card_component.h"
#include "client/framework/UI/ease_components.h"
#include "client/framework/UI/effect_components.h"
#include "client/framework/UI/reuse_component.h"
#include "platform/engine/templates/component_registry.h"

namespace {

// The caller names T and the compiler deduces B, so the builder's type need not be spelled out.
// The builder is taken by reference, so further keys can be chained onto it afterwards. For
// EnterpriseHandView these members are inherited from HandView, and a key added here reaches both
// hands.
template <class T, class B>
void BindHandView(B& b) {
  b.Bind("EventLineRemoveImg", &T::EventLineRemoveImg)
      .Bind("DisableCardPick", &T::DisableCardPick)
      .Bind("Btn_Mana", &T::Btn_Mana)
      .Bind("Img_ManaGuage", &T::Img_ManaGuage)
      .Bind("Txt_ManaGauge", &T::Txt_ManaGauge)
      .BindExplicit("Efx_ManaFloating", &T::Efx_ManaFloating);
}

// T needs members with exactly these names but no common base for them; a form that lacks one
// fails to compile rather than being left unbound.
template <class T, class B>
void BindInfoView(B& b) {
  b.BindExplicit("playCardView", &T::playCardView)
      .Bind("CloseBackground", &T::CloseBackground)
      .Bind("CloseButton", &T::CloseButton)
      .Bind("AcceptButton", &T::AcceptButton)
      .Bind("Background", &T::Background)
      .Bind("TitleText", &T::TitleText)
      .Bind("SkillText", &T::SkillText)
      .Bind("DescText", &T::DescText)
      .Bind("AcceptBtnText", &T::AcceptBtnText)
      .BindExplicit("rootParent", &T::rootParent);
}

// The accept button's faces of the summon and the reverse-summon forms.
template <class T>
void ReadInfoSprites(T& v, const engine::PropertyReader& p) {
  // Sprites are properties of the template rather than references to its objects, so this function
  // is handed to Register instead of being part of the bindings.
  p.ReadSprite("acceptSprite", v.acceptSprite);
  p.ReadSprite("reverseSprite", v.reverseSprite);
}

}  // namespace

void RegisterHandComponents() {
  auto& r = engine::ComponentRegistry::Get();
  // PlayCardView stands for the whole set: once it is found, nothing below runs. It must therefore
  // not be registered anywhere else beforehand, or the other hand components would be left out.
  if (r.Find("PlayCardView")) return;
  // A card's parts are looked up inside the card itself, so a hand of several cards binds each
  // widget to its own children.
  r.Register<PlayCardView>("PlayCardView")
      .Bind("Border", &PlayCardView::Border)
      .BindExplicit("Mask", &PlayCardView::Mask)
      .Bind("Image", &PlayCardView::Image)
      .Bind("TestDesc", &PlayCardView::TestDesc)
      .Bind("Cost", &PlayCardView::Cost)
      .Bind("CostImage", &PlayCardView::CostImage)
      .Bind("PowerImg", &PlayCardView::PowerImg)
      .Bind("PowerText", &PlayCardView::PowerText)
      .Bind("SelectedImage", &PlayCardView::SelectedImage)
      .Bind("cooltimeSlider", &PlayCardView::cooltimeSlider)
      .Bind("cardType", &PlayCardView::cardType)
      .BindExplicit("effectDissolve", &PlayCardView::effectDissolve)
      .Bind("guideArrow", &PlayCardView::guideArrow)
      .BindExplicit("FocusCard", &PlayCardView::FocusCard)
      .BindExplicit("FocusCategory", &PlayCardView::FocusCategory)
      .BindExplicit("FocusMana", &PlayCardView::FocusMana)
      .BindExplicit("Selected", &PlayCardView::Selected);
  // Binds no members; the type name alone lets a template create the component.
  r.Register<PlayerHandView>("PlayerHandView");
  {
    // The builder is kept in a variable because the helper takes a non-const reference, which
    // cannot bind to a temporary. The braces let each block reuse the name b.
    auto b = r.Register<RunnerHandView>("RunnerHandView");
    BindHandView<RunnerHandView>(b);
    b.BindExplicit("cardNextView", &RunnerHandView::cardNextView)
        .Bind("DisableRun", &RunnerHandView::DisableRun)
        .Bind("PlayRun", &RunnerHandView::PlayRun)
        .Bind("WaitRun", &RunnerHandView::WaitRun)
        .Bind("StopRun", &RunnerHandView::StopRun)
        .BindExplicit("CardViews", &RunnerHandView::CardViews)
        .Bind("HandBackgroud", &RunnerHandView::HandBackgroud)
        .Bind("PlayHand", &RunnerHandView::PlayHand)
        .Bind("LockCards", &RunnerHandView::LockCards)
        .BindExplicit("FocusHand", &RunnerHandView::FocusHand)
        .Bind("NextCardPlace", &RunnerHandView::NextCardPlace)
        .BindExplicit("HandCardPlace", &RunnerHandView::HandCardPlace)
        .BindExplicit("go_GuideArrow", &RunnerHandView::go_GuideArrow);
  }
  {
    auto b = r.Register<EnterpriseHandView>("EnterpriseHandView");
    BindHandView<EnterpriseHandView>(b);
    // The presenter reaches its bar only through SubHandView: if that stays null, Bar() returns
    // null and the event cards are never shown. A null EventButton only means that no click is
    // connected.
    b.Bind("EventButton", &EnterpriseHandView::EventButton)
        .Bind("SubHandView", &EnterpriseHandView::SubHandView)
        .BindExplicit("FocusEventView", &EnterpriseHandView::FocusEventView);
  }
  // reuseScoll is the one the list depends on: without it Show sets no item count and ReObservable
  // returns at once, so the list opens without cards or touches. CloseSubHand and myRoot may stay
  // null, as the view tests both before use.
  r.Register<EnterpriseSubHandView>("EnterpriseSubHandView")
      .BindExplicit("myRoot", &EnterpriseSubHandView::myRoot)
      .BindExplicit("PlayCards", &EnterpriseSubHandView::PlayCards)
      .BindExplicit("CloseSubHand", &EnterpriseSubHandView::CloseSubHand)
      .BindExplicit("reuseScoll", &EnterpriseSubHandView::reuseScoll)
      .BindExplicit("FocusElement", &EnterpriseSubHandView::FocusElement)
      .BindExplicit("FocusPrice", &EnterpriseSubHandView::FocusPrice);
  r.Register<RunnerHandPresenter>("RunnerHandPresenter")
      .BindExplicit("Hand", &RunnerHandPresenter::Hand)
      .BindExplicit("CardInfoView", &RunnerHandPresenter::CardInfoView)
      .BindExplicit("RunnerHand", &RunnerHandPresenter::RunnerHand)
      .BindExplicit("EaseSlotCard", &RunnerHandPresenter::EaseSlotCard);
  // Hand and enterpriseHand need not both be given: Init fills the missing one from the other,
  // provided that Hand holds an EnterpriseHandView.
  r.Register<EnterpriseHandPresenter>("EnterpriseHandPresenter")
      .BindExplicit("Hand", &EnterpriseHandPresenter::Hand)
      .BindExplicit("CardInfoView", &EnterpriseHandPresenter::CardInfoView)
      .BindExplicit("enterpriseHand", &EnterpriseHandPresenter::enterpriseHand)
      .BindExplicit("HelperView", &EnterpriseHandPresenter::HelperView);
  {
    // The reader covers the two sprites and the helper the object references, so a new member
    // belongs in one or the other by its kind. HandCardInfoView below is set up the same way.
    auto b = r.Register<SelectCardInfoView>("SelectCardInfoView", ReadInfoSprites<SelectCardInfoView>);
    BindInfoView<SelectCardInfoView>(b);
  }
  {
    auto b = r.Register<HandCardInfoView>("HandCardInfoView", ReadInfoSprites<HandCardInfoView>);
    BindInfoView<HandCardInfoView>(b);
  }
  // This is the component type; the "CardInfoView" key of the presenters above is a member name
  // and a separate thing.
  r.Register<CardInfoView>("CardInfoView").Bind("Desc", &CardInfoView::Desc);
  // toPosition is a plain vector, so it is read as a property. The loop flag and the start
  // position are not taken from the template, since InitMove sets both. A missing BoxObject is
  // tolerated: the loop runs on but moves nothing.
  r.Register<EaseHandComponent>("EaseHandComponent",
                                [](EaseHandComponent& c, const engine::PropertyReader& p) {
                                  p.Read("toPosition", c.toPosition);
                                })
      .Bind("BoxObject", &EaseHandComponent::BoxObject, std::string("."));
  r.Register<ObjectCameraView>("ObjectCameraView")
      .Bind("ObjectCamera", &ObjectCameraView::ObjectCamera)
      .Bind("Background", &ObjectCameraView::Background)
      .Bind("Canvas", &ObjectCameraView::Canvas, std::string("."));
}
