/*
 * Tells the engine's component registry which C++ class stands behind each component name used in
 * the match screen's templates, and which member each named property fills. No widget is created
 * here; the single entry point only records names, member pointers and small reader functions. It
 * registers the board's components first, then the label reader shared with other scenes, and
 * then, behind a guard that makes repeated calls harmless, the match screen's own views group by
 * group. References to objects and components go through the binding calls, while plain numbers
 * and sprites are read by a function passed to Register.
 */
#include "client/match/hud/match_view_components.h"

#include "client/board/presenter/board_components.h"
#include "client/data/string_meta_component.h"
#include "client/match/battle/access_cam_view.h"
#include "client/match/battle/avatar_view_model.h"
#include "client/match/battle/character_in_game_view.h"
#include "client/match/battle/character_view.h"
#include "client/match/battle/cover_2d_view.h"
#include "client/match/battle/creature_battle_view.h"
#include "client/match/hud/asset_bar_presenter.h"
#include "client/match/hud/core_notice_presenter.h"
#include "client/match/hud/ease_credit_component.h"
#include "client/match/hud/in_game_slider_views.h"
#include "client/match/message/emoticon_hand_view.h"
#include "client/match/message/in_game_dialogue_message_view.h"
#include "client/match/message/in_game_msg_presenter.h"
#include "client/match/message/in_game_run_msg_view.h"
#include "client/match/message/in_game_system_msg_view.h"
#include "client/match/message/ingame_floating_msg_view.h"
#include "client/match/message/ingame_result_view.h"
#include "client/match/message/result_anim.h"
#include "platform/engine/templates/component_registry.h"

namespace {
// T appears in no parameter, so the caller has to name it, while B is deduced from the builder.
// Any class used here needs both a ModelPlace and a Model member.
template <class T, class B>
void BindCharacterView(B& b) {
  b.Bind("ModelPlace", &T::ModelPlace).Bind("Model", &T::Model);
}
}  // namespace

// The member pointers are checked by the compiler but the strings are not: renaming a member
// breaks the build, while a mistyped string compiles and simply no longer matches the template's
// property. A new view or a new template property needs its line here as well as its member in the
// class.
void RegisterMatchViewComponents() {
  // Comes before the guard below, so it runs on each call, including those that return early.
  RegisterBoardComponents();
  auto& r = engine::ComponentRegistry::Get();
  // The widgets' labels follow the language; the title scenes register the same reader.
  if (!r.Find("StringMetaComponent"))
    r.Register<StringMetaComponent>("StringMetaComponent", [](StringMetaComponent& c, const engine::PropertyReader& p) {
      // Id is a plain value and not a reference to another object, so it is read by name from the
      // property reader instead of being bound.
      p.Read("Id", c.Id);
    });
  // This one name stands for the whole set below. It is registered by this function, so finding it
  // means an earlier call has already been through here. Registering CreatureBattleView anywhere
  // else first would make this return skip all the others. The label reader has its own test above
  // because it can be present without the rest.
  if (r.Find("CreatureBattleView")) return;

  // Bars and flights.
  r.Register<APGroupSliderElement>("APGroupSliderElement")
      .Bind("background", &APGroupSliderElement::background)
      .Bind("pointFull", &APGroupSliderElement::pointFull)
      .Bind("OverFull", &APGroupSliderElement::OverFull)
      .Bind("effect", &APGroupSliderElement::effect)
      .Bind("slider", &APGroupSliderElement::slider);
  // The group and its elements are separate components: the element above binds the pictures of
  // one point, and this one binds the list of points and the stamina text.
  r.Register<APGroupSliderView>("APGroupSliderView")
      .BindExplicit("PointSliders", &APGroupSliderView::PointSliders)
      .Bind("txt_Stamina", &APGroupSliderView::txt_Stamina);
  r.Register<AssetBarPresenter>("AssetBarPresenter")
      .Bind("apSlider", &AssetBarPresenter::apSlider)
      .Bind("FocusCredit", &AssetBarPresenter::FocusCredit)
      .Bind("FocusAP", &AssetBarPresenter::FocusAP)
      .Bind("FocusChangeAP", &AssetBarPresenter::FocusChangeAP)
      .Bind("FocusElement", &AssetBarPresenter::FocusElement)
      .Bind("FocusCost", &AssetBarPresenter::FocusCost)
      .Bind("FocusCategory", &AssetBarPresenter::FocusCategory)
      .Bind("ManaGuideArrow", &AssetBarPresenter::ManaGuideArrow);
  // Binds the three properties that the slider views share. The parameter is a forwarding
  // reference, so it takes the temporary builder that Register returns as well as one that has
  // already been chained. The member pointers name InGameSliderView, so a view passed in must have
  // these members from that class.
  auto bindSlider = [](auto&& b) {
    b.BindExplicit("PointSlider", &InGameSliderView::PointSlider)
        .BindExplicit("TextCount", &InGameSliderView::TextCount)
        .BindExplicit("OverSlider", &InGameSliderView::OverSlider);
  };
  bindSlider(r.Register<InGameSliderView>("InGameSliderView"));
  // The view's own two properties are bound first, since the argument is evaluated before the
  // call, and the helper then adds the shared three, which makes five in all.
  bindSlider(r.Register<APSliderView>("APSliderView")
                 .BindExplicit("ObjectSplit", &APSliderView::ObjectSplit)
                 .BindExplicit("ObjectSplitMax", &APSliderView::ObjectSplitMax));
  // Adds no property of its own; a property added to the shared helper reaches this view,
  // InGameSliderView and APSliderView together.
  bindSlider(r.Register<CreditSliderView>("CreditSliderView"));
  // Does not go through the shared helper: it has a picture and a mana text in place of the point
  // slider, count and over slider.
  r.Register<CreditScaleSliderView>("CreditScaleSliderView")
      .BindExplicit("image", &CreditScaleSliderView::image)
      .BindExplicit("txt_Mana", &CreditScaleSliderView::txt_Mana);
  r.Register<EaseCreditComponent>("EaseCreditComponent")
      .Bind("Credit", &EaseCreditComponent::Credit)
      .Bind("parentObject", &EaseCreditComponent::parentObject);
  // Has no properties to fill. It is still registered so that a template can carry the component
  // by name.
  r.Register<EaseCreditElement>("EaseCreditElement");

  // Core notice.
  r.Register<CoreScoreView>("CoreScoreView")
      .Bind("tf_Window", &CoreScoreView::tf_Window)
      .Bind("img_Holder", &CoreScoreView::img_Holder)
      .BindExplicit("cores", &CoreScoreView::cores);
  r.Register<CoreNoticeView>("CoreNoticeView")
      .Bind("runnerScore", &CoreNoticeView::runnerScore)
      .Bind("demonScore", &CoreNoticeView::demonScore);
  // The property starts with a capital and the member does not. The string follows the template's
  // spelling, so the two must not be made equal by changing the string alone. The same text is
  // also the component name registered just above, which is a separate use of it.
  r.Register<CoreNoticePresenter>("CoreNoticePresenter").Bind("CoreNoticeView", &CoreNoticePresenter::coreNoticeView);

  // Battle dialog and access camera.
  r.Register<AccessFirewallSubRoutine>("AccessFirewallSubRoutine")
      .Bind("ClickButton", &AccessFirewallSubRoutine::ClickButton)
      .Bind("DeActiveText", &AccessFirewallSubRoutine::DeActiveText)
      .Bind("ActiveText", &AccessFirewallSubRoutine::ActiveText)
      .Bind("CrashText", &AccessFirewallSubRoutine::CrashText)
      .Bind("ToggleObject", &AccessFirewallSubRoutine::ToggleObject)
      .Bind("CrashObject", &AccessFirewallSubRoutine::CrashObject);
  // One slot of the battle dialog. Power and power-up each have an object and a text of their own,
  // and the credit texts for the power-up and the subroutine are separate properties, so filling
  // one does not fill the other.
  r.Register<AccessFirewallSlot>("AccessFirewallSlot")
      .Bind("image", &AccessFirewallSlot::image)
      .Bind("DevicePower", &AccessFirewallSlot::DevicePower)
      .Bind("PowerText", &AccessFirewallSlot::PowerText)
      .Bind("DevicePowerUp", &AccessFirewallSlot::DevicePowerUp)
      .Bind("PowerUpText", &AccessFirewallSlot::PowerUpText)
      .Bind("PowerUpCreditText", &AccessFirewallSlot::PowerUpCreditText)
      .Bind("SubRoutineCreditText", &AccessFirewallSlot::SubRoutineCreditText)
      .Bind("PushedButton", &AccessFirewallSlot::PushedButton)
      .Bind("PushedMark", &AccessFirewallSlot::PushedMark)
      .Bind("EmptyMark", &AccessFirewallSlot::EmptyMark);
  // The largest set of bindings here, and also the one whose name the guard at the top looks for,
  // so this registration must stay in this function under this name. The property "guideView"
  // fills the member guideViewObject; apart from "CoreNoticeView", the other property strings in
  // this function match their members exactly.
  r.Register<CreatureBattleView>("CreatureBattleView")
      .Bind("CloseButton", &CreatureBattleView::CloseButton)
      .Bind("ActionButton", &CreatureBattleView::ActionButton)
      .Bind("CancelButton", &CreatureBattleView::CancelButton)
      .BindExplicit("SubRoutines", &CreatureBattleView::SubRoutines)
      .Bind("slotItem", &CreatureBattleView::slotItem)
      .Bind("SelectAllToggle", &CreatureBattleView::SelectAllToggle)
      .Bind("SelectAllButton", &CreatureBattleView::SelectAllButton)
      .Bind("RunnerObject", &CreatureBattleView::RunnerObject)
      .Bind("Power", &CreatureBattleView::Power)
      .Bind("PowerCount", &CreatureBattleView::PowerCount)
      .Bind("txt_CreatureName", &CreatureBattleView::txt_CreatureName)
      .Bind("txt_CreatureLevel", &CreatureBattleView::txt_CreatureLevel)
      .Bind("WarningSlider", &CreatureBattleView::WarningSlider)
      .Bind("RunnerActionPoint", &CreatureBattleView::RunnerActionPoint)
      .Bind("TotalCreditText", &CreatureBattleView::TotalCreditText)
      .Bind("TxT_RunnerMana", &CreatureBattleView::TxT_RunnerMana)
      .Bind("TxT_RunnerStamina", &CreatureBattleView::TxT_RunnerStamina)
      .BindExplicit("RunnerStaminaBar", &CreatureBattleView::RunnerStaminaBar)
      .BindExplicit("RunnerCreditBar", &CreatureBattleView::RunnerCreditBar)
      .BindExplicit("TotalCreditScale", &CreatureBattleView::TotalCreditScale)
      .Bind("guideView", &CreatureBattleView::guideViewObject);
  r.Register<AccessCamView>("AccessCamView")
      .Bind("MiniView", &AccessCamView::MiniView)
      .Bind("TimerSlider", &AccessCamView::TimerSlider)
      .Bind("TxT_Timer", &AccessCamView::TxT_Timer);
  // The card has an on and an off form, each with its own object and picture, so a template has to
  // fill both pairs.
  r.Register<AccessHandCardView>("AccessHandCardView")
      .Bind("SelectButton", &AccessHandCardView::SelectButton)
      .Bind("GameObjectOn", &AccessHandCardView::GameObjectOn)
      .Bind("GameObjectOff", &AccessHandCardView::GameObjectOff)
      .Bind("SelectToggle", &AccessHandCardView::SelectToggle)
      .Bind("OnCardImage", &AccessHandCardView::OnCardImage)
      .Bind("OffCardImage", &AccessHandCardView::OffCardImage);

  // Character visuals.
  r.Register<CharacterView>("CharacterView").Bind("targetObject", &CharacterView::targetObject);
  // targetObject is listed again, although CharacterView binds the same name: each component name
  // gets its own full list here, so a property added to CharacterView's line has to be added to
  // this one too if this view needs it.
  r.Register<EllieCharacterView>("EllieCharacterView")
      .Bind("targetObject", &EllieCharacterView::targetObject)
      .Bind("sword", &EllieCharacterView::sword)
      .Bind("swordShoulder", &EllieCharacterView::swordShoulder);
  // Registered by name alone, with no properties for the template to fill.
  r.Register<ActionTimelineReceiver>("ActionTimelineReceiver");
  {
    // The builder is kept in a variable because BindCharacterView takes it by non-const reference,
    // which a temporary cannot bind to. The braces end its life with each block, so the next three
    // views can use the name b again.
    auto b = r.Register<CreatureCharacterView>("CreatureCharacterView");
    BindCharacterView<CreatureCharacterView>(b);
  }
  {
    auto b = r.Register<RunnerAvatarView>("RunnerAvatarView");
    BindCharacterView<RunnerAvatarView>(b);
  }
  {
    auto b = r.Register<EnterpriseAvatarView>("EnterpriseAvatarView");
    BindCharacterView<EnterpriseAvatarView>(b);
  }
  {
    // The last of the four views that use the helper; a property added in BindCharacterView needs
    // a matching member in all four classes.
    auto b = r.Register<AvatarShadowView>("AvatarShadowView");
    BindCharacterView<AvatarShadowView>(b);
  }
  r.Register<AvatarViewModel>("AvatarViewModel");

  // Board covers and creature sprites.
  r.Register<Cover2DFirewallView>("Cover2DFirewallView", [](Cover2DFirewallView& v, const engine::PropertyReader& p) {
     // MovingY is a number, so it is read here, while the cover and the two circles are references
     // and are bound below. The lambda captures nothing and works only on the view and the reader
     // it is handed.
     p.Read("MovingY", v.MovingY);
   })
      .Bind("CoverObject", &Cover2DFirewallView::CoverObject)
      .Bind("Circle1", &Cover2DFirewallView::Circle1)
      .Bind("Circle2", &Cover2DFirewallView::Circle2);
  r.Register<Cover2DServerView>("Cover2DServerView")
      .Bind("CoverObject", &Cover2DServerView::CoverObject)
      .Bind("Eye", &Cover2DServerView::Eye);
  // Follows the same pattern as the firewall cover: MovingY through the reader function, the
  // objects through Bind. The server cover and the creature after this one have no such number and
  // need no reader function.
  r.Register<Creature2DOrwideuView>("Creature2DOrwideuView", [](Creature2DOrwideuView& v, const engine::PropertyReader& p) {
     p.Read("MovingY", v.MovingY);
   })
      .Bind("CoverObject", &Creature2DOrwideuView::CoverObject)
      .Bind("Face", &Creature2DOrwideuView::Face);
  r.Register<Creature2DMayntiView>("Creature2DMayntiView")
      .Bind("CoverObject", &Creature2DMayntiView::CoverObject)
      .Bind("Eye", &Creature2DMayntiView::Eye);

  // Messages.
  r.Register<InGameSystemMsgView>("InGameSystemMsgView")
      .Bind("ShowMsgBox", &InGameSystemMsgView::ShowMsgBox)
      .Bind("MsgText", &InGameSystemMsgView::MsgText)
      .Bind("ShowMsgBoxCritical", &InGameSystemMsgView::ShowMsgBoxCritical)
      .Bind("MsgTextCritical", &InGameSystemMsgView::MsgTextCritical);
  // The texts and pictures are bound apart from the holders that carry them, so the message and
  // the wave each have their own transform property.
  r.Register<InGameRunMsgView>("InGameRunMsgView")
      .Bind("txt_Msg", &InGameRunMsgView::txt_Msg)
      .Bind("img_Wave", &InGameRunMsgView::img_Wave)
      .Bind("go_Window", &InGameRunMsgView::go_Window)
      .Bind("tf_MsgHolder", &InGameRunMsgView::tf_MsgHolder)
      .Bind("tf_WaveHolder", &InGameRunMsgView::tf_WaveHolder);
  r.Register<IngameFloatingMsgView>("IngameFloatingMsgView")
      .Bind("go_Windows", &IngameFloatingMsgView::go_Windows)
      .Bind("tf_FloatingText", &IngameFloatingMsgView::tf_FloatingText)
      .Bind("txt_Msg", &IngameFloatingMsgView::txt_Msg)
      .Bind("group", &IngameFloatingMsgView::group);
  // The start position and the waiting time are plain values and come through the reader. The
  // parts of the dialogue box are references, with separate texts for the left and right sides.
  r.Register<InGameDialogueMessageView>("InGameDialogueMessageView",
                                        [](InGameDialogueMessageView& v, const engine::PropertyReader& p) {
                                          p.Read("dialogueBoxStartPosX", v.dialogueBoxStartPosX);
                                          p.Read("dialogueWaitTime", v.dialogueWaitTime);
                                        })
      .Bind("go_Window", &InGameDialogueMessageView::go_Window)
      .Bind("tf_CharacterHolder", &InGameDialogueMessageView::tf_CharacterHolder)
      .Bind("tf_DialogueHolder", &InGameDialogueMessageView::tf_DialogueHolder)
      .Bind("tf_Balloon", &InGameDialogueMessageView::tf_Balloon)
      .Bind("tf_CharacterBack", &InGameDialogueMessageView::tf_CharacterBack)
      .Bind("img_Character", &InGameDialogueMessageView::img_Character)
      .Bind("img_CharacterShadow", &InGameDialogueMessageView::img_CharacterShadow)
      .Bind("img_Symbol", &InGameDialogueMessageView::img_Symbol)
      .Bind("txt_DialogueLeft", &InGameDialogueMessageView::txt_DialogueLeft)
      .Bind("txt_DialogueRight", &InGameDialogueMessageView::txt_DialogueRight);
  // Gathers four message members under one component. The spelling "inGameDialougeMsg" is the same
  // in the string and in the member; correcting the string alone would stop it matching a template
  // that uses this spelling.
  r.Register<InGameUIMsgView>("InGameUIMsgView")
      .Bind("inGameSystemMsg", &InGameUIMsgView::inGameSystemMsg)
      .Bind("inGameRunMsg", &InGameUIMsgView::inGameRunMsg)
      .Bind("inGameDialougeMsg", &InGameUIMsgView::inGameDialougeMsg)
      .Bind("inGameFloatingText", &InGameUIMsgView::inGameFloatingText);
  // Reaches the messages through the single MessageView reference, so a template that leaves it
  // unset gives the presenter no view from here.
  r.Register<InGameMsgPresenter>("InGameMsgPresenter").Bind("MessageView", &InGameMsgPresenter::MessageView);
  r.Register<EmoticonHandView>("EmoticonHandView", [](EmoticonHandView& v, const engine::PropertyReader& p) {
     p.Read("emoticonMoveDistance", v.emoticonMoveDistance);
     p.Read("spaceX", v.spaceX);
     p.Read("upScale", v.upScale);
     // Sprites have their own read call, since the property names a picture and not a plain value.
     // The two pictures are stored in the view itself, unlike the icons below, which are
     // references to other objects.
     p.ReadSprite("emoticon_Allow", v.emoticon_Allow);
     p.ReadSprite("emoticon_NotAllow", v.emoticon_NotAllow);
   })
      .BindExplicit("Emoticons", &EmoticonHandView::Emoticons)
      .Bind("LockBtn", &EmoticonHandView::LockBtn)
      .Bind("EmoticonBalloon", &EmoticonHandView::EmoticonBalloon)
      .Bind("EmojiIcon", &EmoticonHandView::EmojiIcon)
      .Bind("FaceICon", &EmoticonHandView::FaceICon);

  // Result.
  r.Register<ResultAnim>("ResultAnim")
      .Bind("go_VictoryContainer", &ResultAnim::go_VictoryContainer)
      .Bind("cg_VicGroup", &ResultAnim::cg_VicGroup)
      .Bind("tf_Victory", &ResultAnim::tf_Victory)
      .Bind("tf_LeftHornBig", &ResultAnim::tf_LeftHornBig)
      .Bind("tf_RightHornBig", &ResultAnim::tf_RightHornBig)
      .Bind("tf_LeftHornMiddle", &ResultAnim::tf_LeftHornMiddle)
      .Bind("tf_RightHornMiddle", &ResultAnim::tf_RightHornMiddle)
      .Bind("tf_LeftHornSmall", &ResultAnim::tf_LeftHornSmall)
      .Bind("tf_RightHornSmall", &ResultAnim::tf_RightHornSmall)
      .Bind("ps_VictoryEffect", &ResultAnim::ps_VictoryEffect)
      .Bind("tf_Prize", &ResultAnim::tf_Prize)
      .Bind("go_DefeatContainer", &ResultAnim::go_DefeatContainer)
      .Bind("cg_DefGroup", &ResultAnim::cg_DefGroup)
      .Bind("tf_Defeat", &ResultAnim::tf_Defeat)
      .Bind("ps_DefeatEffect", &ResultAnim::ps_DefeatEffect);
  // Binds one side of the result. The result screen below refers to two of these, one for the
  // player and one for the counterpart, so a property added here has to be filled on both sides of
  // the template.
  r.Register<ResultPartView>("ResultPartView")
      .Bind("txt_Name", &ResultPartView::txt_Name)
      .Bind("str_victory", &ResultPartView::str_victory)
      .BindExplicit("rubyList", &ResultPartView::rubyList)
      .Bind("go_Trophy", &ResultPartView::go_Trophy)
      .Bind("txt_TrophyScore", &ResultPartView::txt_TrophyScore);
  // Binds a single reward slot; the result screen holds its slots as a list under "rewardSlots".
  r.Register<RewardSlotView>("RewardSlotView")
      .Bind("TxT_Desc", &RewardSlotView::TxT_Desc)
      .Bind("Img_Reward", &RewardSlotView::Img_Reward)
      .Bind("EmphysisEffect", &RewardSlotView::EmphysisEffect);
  // Ties the result pieces above together: the animation, both sides' parts and the reward slots
  // are each reached from here. The name is spelled with a small g, unlike most of the message
  // views, and must stay as the template has it.
  r.Register<IngameResultView>("IngameResultView")
      .Bind("tf_ResultHolder", &IngameResultView::tf_ResultHolder)
      .Bind("go_Window", &IngameResultView::go_Window)
      .Bind("ResultAnimation", &IngameResultView::ResultAnimation)
      .Bind("Img_BG_Black", &IngameResultView::Img_BG_Black)
      .Bind("Str_GameOver", &IngameResultView::Str_GameOver)
      .BindExplicit("go_effects", &IngameResultView::go_effects)
      .Bind("myPartResult", &IngameResultView::myPartResult)
      .Bind("counterPartResult", &IngameResultView::counterPartResult)
      .Bind("strVS", &IngameResultView::strVS)
      .Bind("rewardGroup", &IngameResultView::rewardGroup)
      .Bind("rewardTitle", &IngameResultView::rewardTitle)
      .Bind("btnOK", &IngameResultView::btnOK)
      .BindExplicit("rewardSlots", &IngameResultView::rewardSlots);
}
