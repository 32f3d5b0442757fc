// The match screen's component classes, by name, with the fields their templates bind.
#include "client/framework/UI/ease_components.h"
#include "client/framework/UI/effect_components.h"
#include "client/match/battle/creature_battle_view.h"
#include "client/match/flow/action_card_use_view.h"
#include "client/match/flow/action_use_card_presenter.h"
#include "client/match/flow/draw_game_presenter.h"
#include "client/match/flow/draw_game_view.h"
#include "client/match/flow/scene_ingame.h"
#include "client/match/hud/castle_card_view.h"
#include "client/match/hud/match_view_components.h"
#include "client/match/hud/in_game_ui_presenter.h"
#include "client/match/hud/core_notice_presenter.h"
#include "client/match/hud/ease_credit_component.h"
#include "client/match/hud/in_game_ui_top_view.h"
#include "client/match/message/ingame_result_view.h"
#include "platform/engine/templates/component_registry.h"

// Each bind string repeats the member's name, but the compiler checks only the member pointer. A
// field renamed in C++ must keep its string, or the templates that use the old name no longer
// reach it.
void RegisterMatchComponents() {
  // Lets the scenes call this as often as they like: only the first call registers. The flag is a
  // plain bool set before the work starts, so a nested call returns at once, and calls from two
  // threads must not overlap.
  static bool done = false;
  if (done) return;
  done = true;
  RegisterMatchViewComponents();
  auto& r = engine::ComponentRegistry::Get();
  // The "." binds a component on the presenter's own object, so the card-use view has to sit
  // beside it.
  r.Register<ActionUseCardPresenter>("ActionUseCardPresenter")
      .Bind("ActionCardView", &ActionUseCardPresenter::ActionCardView, ".");
  // Plain values such as scale are read from the template's properties by the lambda; references
  // go through the binds. The fields group and dissolve name CardHolder and Img_Card as their
  // place, strings that are also bound as fields of their own, so renaming either object touches
  // two binds.
  r.Register<ActionCardUseView>("ActionCardUseView",
                                [](ActionCardUseView& v, const engine::PropertyReader& p) { p.Read("scale", v.scale); })
      .Bind("go_Window", &ActionCardUseView::go_Window)
      .Bind("CardHolder", &ActionCardUseView::CardHolder)
      .Bind("SplashHolder", &ActionCardUseView::SplashHolder)
      .Bind("PowerHolder", &ActionCardUseView::PowerHolder)
      .Bind("tf_OtherCardAppear", &ActionCardUseView::tf_OtherCardAppear)
      .Bind("tf_OtherCardAppearDest", &ActionCardUseView::tf_OtherCardAppearDest)
      .Bind("Desc_Container", &ActionCardUseView::Desc_Container)
      .Bind("TxT_Name", &ActionCardUseView::TxT_Name)
      .Bind("TxT_Desc", &ActionCardUseView::TxT_Desc)
      .Bind("TxT_Power", &ActionCardUseView::TxT_Power)
      .Bind("TxT_Mana", &ActionCardUseView::TxT_Mana)
      .Bind("group", &ActionCardUseView::group, "CardHolder")
      .Bind("Img_Card", &ActionCardUseView::Img_Card)
      .Bind("Img_Power", &ActionCardUseView::Img_Power)
      .Bind("dissolve", &ActionCardUseView::dissolve, "Img_Card")
      .BindExplicit("ps_elements", &ActionCardUseView::ps_elements)
      .BindExplicit("ps_explosions", &ActionCardUseView::ps_explosions);
  // pickName is more than a label: clients send it to each other, compare it to decide the winner,
  // and build the picture's path from it, as in "Cards/" + name + ".png". The two cards therefore
  // need different names, and both clients need the same pair; with one shared name every pair of
  // picks would be equal and the Demon would win.
  r.Register<DrawGameCardView>("DrawGameCardView",
                               [](DrawGameCardView& v, const engine::PropertyReader& p) { p.Read("pickName", v.pickName); })
      .Bind("Group", &DrawGameCardView::Group, ".")
      .Bind("Touch", &DrawGameCardView::Touch, ".")
      .Bind("SelectMark", &DrawGameCardView::SelectMark)
      .Bind("go_Off", &DrawGameCardView::go_Off)
      .Bind("go_On", &DrawGameCardView::go_On)
      .Bind("Img_On", &DrawGameCardView::Img_On)
      .Bind("Blink", &DrawGameCardView::Blink, "SelectMark");
  // The order of DrawCards matters, because a pick is an index into it and the reveal uses entries
  // 0 and 1; with fewer than two cards the reveal ends at once. The three position anchors may be
  // left out, and the cards then start or stay where they are. The fade, wait and move times are
  // not read from the template and keep the defaults of the class.
  r.Register<DrawGameView>("DrawGameView")
      .BindExplicit("DrawCards", &DrawGameView::DrawCards)
      .Bind("DiagonalLine", &DrawGameView::DiagonalLine)
      .Bind("BG", &DrawGameView::BG)
      .Bind("Timer", &DrawGameView::Timer)
      .Bind("txt_Rule", &DrawGameView::txt_Rule)
      .BindExplicit("Groups", &DrawGameView::Groups)
      .Bind("go_Window", &DrawGameView::go_Window)
      .Bind("tf_MyDestPos", &DrawGameView::tf_MyDestPos)
      .Bind("tf_OtherStartPos", &DrawGameView::tf_OtherStartPos)
      .Bind("tf_OtherDestPos", &DrawGameView::tf_OtherDestPos);
  // Only the view comes from the template. Who decides and where packets go are set by code, and
  // until then the presenter counts as the decider and sends through the relay.
  r.Register<DrawGamePresenter>("DrawGamePresenter").Bind("View", &DrawGamePresenter::View, ".");
  r.Register<CastleCardView>("CastleCardView")
      .Bind("Cards", &CastleCardView::Cards)
      .Bind("contents", &CastleCardView::contents);
  // The emoticon's travel distance is the one value read as a property here; the other fields are
  // bound by name.
  r.Register<InGameUITopView>("InGameUITopView",
                              [](InGameUITopView& v, const engine::PropertyReader& p) {
                                p.Read("emoticonMoveDistance", v.emoticonMoveDistance);
                              })
      .BindExplicit("MirrorTargets", &InGameUITopView::MirrorTargets)
      .Bind("NameText", &InGameUITopView::NameText)
      .Bind("GuildText", &InGameUITopView::GuildText)
      .Bind("TimerText", &InGameUITopView::TimerText)
      .Bind("RunnerScore", &InGameUITopView::RunnerScore)
      .Bind("DemonScore", &InGameUITopView::DemonScore)
      .Bind("CharacterImage", &InGameUITopView::CharacterImage)
      .Bind("Emoticon", &InGameUITopView::Emoticon)
      .Bind("EmoticonHandler", &InGameUITopView::EmoticonHandler)
      .Bind("FocusScore", &InGameUITopView::FocusScore)
      .BindExplicit("go_MatchingMiniBar", &InGameUITopView::go_MatchingMiniBar)
      .BindExplicit("MenuButton", &InGameUITopView::MenuButton)
      .Bind("MenuExit", &InGameUITopView::MenuExit);
  // widgetParent is read as a property and not bound like the fields below it, so in a template it
  // belongs with the plain values.
  r.Register<InGameUIPresenter>("InGameUIPresenter",
                                [](InGameUIPresenter& v, const engine::PropertyReader& p) {
                                  p.Read("widgetParent", v.widgetParent);
                                })
      .Bind("PlayerHandDeck", &InGameUIPresenter::PlayerHandDeck)
      .BindExplicit("IngameDebugConsole", &InGameUIPresenter::IngameDebugConsole)
      .Bind("TopView", &InGameUIPresenter::TopView)
      .Bind("CastleView", &InGameUIPresenter::CastleView)
      .Bind("DrawGame", &InGameUIPresenter::DrawGame)
      .BindExplicit("EaseMana", &InGameUIPresenter::EaseMana)
      .BindExplicit("EaseCore", &InGameUIPresenter::EaseCore)
      .BindExplicit("ResultView", &InGameUIPresenter::ResultView)
      .BindExplicit("BattleView", &InGameUIPresenter::BattleView)
      .BindExplicit("CoreNotice", &InGameUIPresenter::CoreNotice)
      .BindExplicit("LogoutButton", &InGameUIPresenter::LogoutButton)
      .BindExplicit("APButton", &InGameUIPresenter::APButton)
      .BindExplicit("CPButton", &InGameUIPresenter::CPButton)
      .BindExplicit("ResultButton", &InGameUIPresenter::ResultButton)
      .BindExplicit("FpsText", &InGameUIPresenter::FpsText);
}
