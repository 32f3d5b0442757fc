/*
 * Fills the engine's component registry with the lobby's screens, popups and card tiles, so that
 * screen templates can create them by name. An entry pairs a type name with an optional reader,
 * which copies plain values out of the template, and with bindings that tie a name to a member
 * pointer. RegisterLobbyComponents is the way in: it registers the shop's components first and
 * then adds its own to the same registry. The helpers before it turn template lists into vectors
 * and share one binding table between two tile types. It has to run before a lobby template is
 * built.
 */
#include "client/lobby/lobby_components.h"

#include "client/data/string_meta_component.h"
#include "client/framework/UI/widgets/color_convert.h"
#include "client/framework/UI/widgets/gauge_slider_with_text.h"
#include "client/lobby/card_equip_view.h"
#include "client/lobby/character_card_rect_scroll.h"
#include "client/lobby/character_deck_view.h"
#include "client/lobby/inner_reused_scroll.h"
#include "client/lobby/lobby_change_deck_view.h"
#include "client/lobby/lobby_deck_card_presenter.h"
#include "client/lobby/lobby_deck_character_view.h"
#include "client/lobby/lobby_deck_equip_presenter.h"
#include "client/lobby/lobby_deck_equip_view.h"
#include "client/lobby/lobby_deck_view.h"
#include "client/lobby/preset_slot_view.h"
#include "client/lobby/select_card_tooltip_view.h"
#include "client/lobby/sub_card_info_presenter.h"
#include "client/lobby/sub_character_info_presenter.h"
#include "client/lobby/lobby_deck_presenter.h"
#include "client/lobby/lobby_home_presenter.h"
#include "client/lobby/lobby_menu_presenter.h"
#include "client/lobby/lobby_mini_loading.h"
#include "client/lobby/lobby_widget_menu_element.h"
#include "client/lobby/lobby_widget_menu_view.h"
#include "client/lobby/lobby_widget_track_presenter.h"
#include "client/lobby/lobby_widget_wheel_view.h"
#include "client/lobby/lobby_page_presenter.h"
#include "client/lobby/lobby_top_presenter.h"
#include "client/lobby/popup_lobby.h"
#include "client/lobby/popup_sub_lobby_card_list_info.h"
#include "client/lobby/popup_sub_lobby_another_thema_card.h"
#include "client/shop/shop_components.h"
#include "client/framework/UI/effect_components.h"
#include "platform/engine/templates/component_registry.h"
#include "platform/engine/widgets/layout.h"
#include "platform/engine/widgets/scroll_rect.h"

namespace {

using engine::PropertyReader;

// A list of colours ("#rrggbb[aa]") given by the screen template.
void ReadColors(const PropertyReader& p, std::string_view name, std::vector<engine::Color>& out) {
  const auto* list = p.Raw(name);
  // Null means the template does not give this property. The vector then keeps what it held, so
  // defaults set by the component survive.
  if (!list) return;
  // A value of another shape is reported through the reader and also leaves the vector untouched,
  // because clear comes only after both checks.
  if (!list->is_array()) {
    p.TypeError(name, "a list of colours");
    return;
  }
  // A list that is present replaces the old contents and is not added to them. An empty list
  // therefore leaves the vector empty, unlike a missing one.
  out.clear();
  // Entries that are not texts are dropped without holding a place, so later ones move up:
  // "#ff0000", 5, "#00ff00" gives two colours, with green at index 1 and not 2. An index into the
  // result matches the template's index only while each entry before it is a text.
  for (const auto& c : *list)
    if (c.is_string()) out.push_back(ColorConvert::HexToColor(c.get<std::string>()));
}

// Takes the same steps as ReadColors but stores the texts as they are: a missing property or a
// wrong shape leaves the vector alone, a list replaces it, and entries of another kind are
// dropped. SubCardInfoView uses it for two of its lists.
void ReadStrings(const PropertyReader& p, std::string_view name, std::vector<std::string>& out) {
  const auto* list = p.Raw(name);
  if (!list) return;
  if (!list->is_array()) {
    p.TypeError(name, "a list of texts");
    return;
  }
  out.clear();
  for (const auto& s : *list)
    if (s.is_string()) out.push_back(s.get<std::string>());
}

// One binding table for two tile types, CardEquipView and MiniDeckView. The members are named
// through T, so both types must have or inherit each of them under this exact spelling, along with
// a colors vector of engine::Color; dropping one from either type stops the build at its
// RegisterTile call. A part added here is bound in both tiles, so a part that only one of them has
// cannot go in this table.
template <class T>
void RegisterTile(engine::ComponentRegistry& r, const char* name) {
  // The colours go through ReadColors because they arrive as a list of texts that must be parsed;
  // the members after it are bound to parts of the tile instead.
  r.Register<T>(name, [](T& v, const PropertyReader& p) { ReadColors(p, "colors", v.colors); })
      .Bind("CardImage", &T::CardImage)
      .Bind("TouchImage", &T::TouchImage)
      .Bind("CardParent", &T::CardParent)
      .Bind("CardMana", &T::CardMana)
      .Bind("ElementPower", &T::ElementPower)
      .Bind("TxT_Grade", &T::TxT_Grade)
      .Bind("CardType", &T::CardType)
      .Bind("CardElement", &T::CardElement)
      .Bind("CardElementShadow", &T::CardElementShadow)
      .Bind("Grade", &T::Grade)
      .Bind("ProgressText", &T::ProgressText)
      .Bind("SliderProgress", &T::SliderProgress)
      .Bind("Go_LevelUpIcon", &T::Go_LevelUpIcon)
      .Bind("AnotherThemaRect", &T::AnotherThemaRect)
      .Bind("AnotherThemaText", &T::AnotherThemaText)
      .Bind("Splash", &T::Splash)
      .Bind("txt_Name", &T::txt_Name)
      .Bind("txt_Level", &T::txt_Level);
}

}  // namespace

// The compiler checks the member pointers but not the strings, which are matched against the
// templates at run time. A member can be renamed while its string stays, but a changed string
// needs the same change in the templates, odd spellings such as reorderbleList, ColomnCountInRow
// and TxT_CharacrterRank included. A third argument to Bind gives the target object by name or
// path, which is needed where it differs from the member's name; a dot stands for the component's
// own object.
void RegisterLobbyComponents() {
  // Runs first, so whatever the shop registers is already there when the lookups below ask for
  // StringMetaComponent and ScrollRect.
  RegisterShopComponents();
  // Held by reference, so that the entries land in the shared registry and not in a local copy.
  // StringMetaComponent is the one type added only when Find has no entry for it: an earlier
  // registration under that name is kept.
  auto& r = engine::ComponentRegistry::Get();
  // Fixed labels of the lobby's templates take their text from the string table.
  if (!r.Find("StringMetaComponent"))
    r.Register<StringMetaComponent>("StringMetaComponent", [](StringMetaComponent& c, const PropertyReader& p) { p.Read("Id", c.Id); });
  // Ties the main parts of the lobby to one popup. Members and objects are often named
  // differently, for example DeckPage is filled from Page_Deck, so most of the bindings spell out
  // their target. WidgetTrack is taken from the popup's own object, so that component has to sit
  // beside PopupLobby in the template.
  r.Register<PopupLobby>("PopupLobby")
      .BindExplicit("Canvas", &PopupLobby::Canvas)
      .Bind("tf_Window", &PopupLobby::tf_Window)
      .Bind("Top", &PopupLobby::Top, "TopBar")
      .Bind("Menu", &PopupLobby::Menu, "MenuBar")
      .Bind("Pager", &PopupLobby::Pager, "Pages")
      .Bind("Home", &PopupLobby::Home, "Page_Home")
      .Bind("DeckPage", &PopupLobby::DeckPage, "Page_Deck")
      .Bind("MiniLoading", &PopupLobby::MiniLoading, "MiniLoading")
      .Bind("Wheel", &PopupLobby::Wheel, "WidgetWheel")
      .Bind("WidgetTrack", &PopupLobby::WidgetTrack, ".");
  // WidgetWheel is also the target of PopupLobby's Wheel, so renaming that object in the template
  // means changing both entries.
  r.Register<LobbyWidgetTrackPresenter>("LobbyWidgetTrackPresenter")
      .Bind("WheelView", &LobbyWidgetTrackPresenter::WheelView, "WidgetWheel")
      .Bind("MenuView", &LobbyWidgetTrackPresenter::MenuView, "WidgetMenu");
  // The list is found as Content and the element in it as Element; the remaining members use the
  // names of their objects.
  r.Register<LobbyWidgetMenuView>("LobbyWidgetMenuView")
      .Bind("reorderbleList", &LobbyWidgetMenuView::reorderbleList, "Content")
      .Bind("baseElement", &LobbyWidgetMenuView::baseElement, "Element")
      .Bind("CloseBack", &LobbyWidgetMenuView::CloseBack)
      .Bind("btn_Close", &LobbyWidgetMenuView::btn_Close)
      .Bind("txt_Title", &LobbyWidgetMenuView::txt_Title)
      .Bind("txt_Hint", &LobbyWidgetMenuView::txt_Hint)
      .Bind("txt_Close", &LobbyWidgetMenuView::txt_Close);
  r.Register<LobbyWidgetMenuElement>("LobbyWidgetMenuElement")
      .Bind("ToggleObject", &LobbyWidgetMenuElement::ToggleObject, "Toggle")
      .Bind("WidgetIcon", &LobbyWidgetMenuElement::WidgetIcon, "Icon")
      .Bind("NameText", &LobbyWidgetMenuElement::NameText, "txt_Name")
      .Bind("DescText", &LobbyWidgetMenuElement::DescText, "txt_Desc")
      .Bind("Glow", &LobbyWidgetMenuElement::Glow);
  r.Register<LobbyMiniLoading>("LobbyMiniLoading")
      .Bind("go_Window", &LobbyMiniLoading::go_Window, "Window")
      .Bind("txt_Load", &LobbyMiniLoading::txt_Load)
      .Bind("loadAnim", &LobbyMiniLoading::loadAnim);
  // Two similar names meet here: WidgetWheel is the object that PopupLobby and the track presenter
  // look for, while Wheel is the one this view takes as its WidgetObject.
  r.Register<LobbyWidgetWheelView>("LobbyWidgetWheelView")
      .Bind("WidgetObject", &LobbyWidgetWheelView::WidgetObject, "Wheel")
      .Bind("CloseBG", &LobbyWidgetWheelView::CloseBG)
      .Bind("EditButton", &LobbyWidgetWheelView::EditButton, "btn_Edit")
      .Bind("txt_Edit", &LobbyWidgetWheelView::txt_Edit)
      .BindExplicit("views", &LobbyWidgetWheelView::views);
  r.Register<LobbyTopInfoView>("LobbyTopInfoView")
      .Bind("ValueText", &LobbyTopInfoView::ValueText)
      .Bind("PlusButton", &LobbyTopInfoView::PlusButton);
  r.Register<LobbyTopView>("LobbyTopView")
      .BindExplicit("InfoViewList", &LobbyTopView::InfoViewList)
      .Bind("AccountView", &LobbyTopView::AccountView)
      .Bind("AccountClassIcon", &LobbyTopView::AccountClassIcon);
  // Presenter and view are separate components on one object, and the dot makes the presenter take
  // the view beside it. The home, character, equip and card presenters below are bound the same
  // way, so a template that places one of these presenters must place its view on the same object.
  r.Register<LobbyTopPresenter>("LobbyTopPresenter").Bind("View", &LobbyTopPresenter::View, ".");
  // Unlike the top bar's presenter, this one has no separate view: it binds its buttons and labels
  // directly.
  r.Register<LobbyMenuPresenter>("LobbyMenuPresenter")
      .Bind("btn_Shop", &LobbyMenuPresenter::btn_Shop)
      .Bind("btn_Home", &LobbyMenuPresenter::btn_Home)
      .Bind("btn_Deck", &LobbyMenuPresenter::btn_Deck)
      .Bind("btn_Widget", &LobbyMenuPresenter::btn_Widget)
      .Bind("txt_Widget", &LobbyMenuPresenter::txt_Widget)
      .Bind("txt_Shop", &LobbyMenuPresenter::txt_Shop)
      .Bind("txt_Home", &LobbyMenuPresenter::txt_Home)
      .Bind("txt_Deck", &LobbyMenuPresenter::txt_Deck)
      .Bind("img_Active", &LobbyMenuPresenter::img_Active);
  // Page_Home and Page_Deck are bound here as well as in PopupLobby, so the popup and this
  // presenter hold their own references to them and a rename has to reach both entries. Of the
  // two, only this one binds Page_Shop.
  r.Register<LobbyPagePresenter>("LobbyPagePresenter")
      .Bind("page_Shop", &LobbyPagePresenter::page_Shop, "Page_Shop")
      .Bind("page_Home", &LobbyPagePresenter::page_Home, "Page_Home")
      .Bind("page_Deck", &LobbyPagePresenter::page_Deck, "Page_Deck");
  // The prefixes txt_ and TxT_ both occur within this entry, so a template author has to copy each
  // key exactly and cannot go by a common pattern.
  r.Register<LobbyHomeView>("LobbyHomeView")
      .Bind("LeftBanner", &LobbyHomeView::LeftBanner)
      .Bind("RightBanner", &LobbyHomeView::RightBanner)
      .Bind("Option", &LobbyHomeView::Option)
      .Bind("Profile", &LobbyHomeView::Profile)
      .Bind("GuildIcon", &LobbyHomeView::GuildIcon)
      .Bind("UserNameText", &LobbyHomeView::UserNameText)
      .Bind("GuildNameText", &LobbyHomeView::GuildNameText)
      .Bind("CharacterImage", &LobbyHomeView::CharacterImage)
      .Bind("CharacterBack", &LobbyHomeView::CharacterBack)
      .Bind("TxT_CharacterLv", &LobbyHomeView::TxT_CharacterLv)
      .Bind("TxT_CharacterName", &LobbyHomeView::TxT_CharacterName)
      .Bind("TxT_CharacrterRank", &LobbyHomeView::TxT_CharacrterRank)
      .Bind("TxT_DeckNumber", &LobbyHomeView::TxT_DeckNumber)
      .Bind("RatingText", &LobbyHomeView::RatingText)
      .Bind("PlayButton", &LobbyHomeView::PlayButton)
      .Bind("TrainingPlayButton", &LobbyHomeView::TrainingPlayButton)
      .Bind("txt_CharStyle", &LobbyHomeView::txt_CharStyle)
      .Bind("txt_Race", &LobbyHomeView::txt_Race)
      .Bind("img_Race", &LobbyHomeView::img_Race)
      .Bind("txt_Play", &LobbyHomeView::txt_Play)
      .Bind("txt_Training", &LobbyHomeView::txt_Training);
  r.Register<LobbyHomePresenter>("LobbyHomePresenter").Bind("View", &LobbyHomePresenter::View, ".");
  // The deck page.
  r.Register<LobbyDeckView>("LobbyDeckView")
      .Bind("DeckScrollView", &LobbyDeckView::DeckScrollView)
      .Bind("Background", &LobbyDeckView::Background);
  // The ScrollRect entry is looked up while this line runs and handed to Inherit, so ScrollRect
  // must be registered before this function is called; adding it afterwards would come too late
  // for this type and for CharacterCardRectScroll below. The type adds no values or bindings of
  // its own.
  r.Register<LobbyDeckScrollView>("LobbyDeckScrollView").Inherit<engine::widgets::ScrollRect>(r.Find("ScrollRect"));
  // The trailing underscore keeps a member's name apart from that of its type. The objects do not
  // carry it, so SelectCardToolTipView_ has to name its target. LobbyDeckView_ comes from the
  // presenter's own object, while the banner, the character part and the equip part are found as
  // ChangeDeck, Carousel and EquipArea.
  r.Register<LobbyDeckPresenter>("LobbyDeckPresenter")
      .Bind("LobbyDeckView_", &LobbyDeckPresenter::LobbyDeckView_, ".")
      .Bind("SelectCardToolTipView_", &LobbyDeckPresenter::SelectCardToolTipView_, "SelectCardToolTipView")
      .Bind("LobbyChangeView", &LobbyDeckPresenter::LobbyChangeView, "ChangeDeck")
      .Bind("DeckCharacterPresenter", &LobbyDeckPresenter::DeckCharacterPresenter, "Carousel")
      .Bind("DeckEquipPresenter", &LobbyDeckPresenter::DeckEquipPresenter, "EquipArea")
      .BindExplicit("DeckCardPresenter", &LobbyDeckPresenter::DeckCardPresenter);
  // The sizes are read as values and not bound to objects, so they can be tuned in the template
  // without a rebuild.
  r.Register<LobbyDeckCharacterView>("LobbyDeckCharacterView",
                                     [](LobbyDeckCharacterView& v, const PropertyReader& p) {
                                       p.Read("normalWidth", v.normalWidth);
                                       p.Read("normalHeight", v.normalHeight);
                                       p.Read("enlargeWidth", v.enlargeWidth);
                                       p.Read("enlargeHeight", v.enlargeHeight);
                                       // This key has a small s, while enlargeSize and
                                       // highlightSize have a capital one; the template has to
                                       // follow each spelling.
                                       p.Read("normalsize", v.normalsize);
                                       p.Read("enlargeSize", v.enlargeSize);
                                       p.Read("highlightSize", v.highlightSize);
                                     })
      .Bind("parent", &LobbyDeckCharacterView::parent, "Content")
      .Bind("Highlight", &LobbyDeckCharacterView::Highlight)
      .Bind("CenterCursor", &LobbyDeckCharacterView::CenterCursor)
      .Bind("RectSlideBound", &LobbyDeckCharacterView::RectSlideBound)
      .Bind("ScrollRectSnap", &LobbyDeckCharacterView::ScrollRectSnap)
      .BindExplicit("Arrows", &LobbyDeckCharacterView::Arrows);
  r.Register<LobbyDeckCharacterPresenter>("LobbyDeckCharacterPresenter").Bind("View", &LobbyDeckCharacterPresenter::View, ".");
  // Builds on the same ScrollRect entry as LobbyDeckScrollView and reads one value more,
  // DragSensitivity.
  r.Register<CharacterCardRectScroll>("CharacterCardRectScroll", [](CharacterCardRectScroll& s, const PropertyReader& p) {
     p.Read("DragSensitivity", s.DragSensitivity);
   }).Inherit<engine::widgets::ScrollRect>(r.Find("ScrollRect"));
  // The layout sits on the component's own object and rectTf on the object named Card, so resizing
  // one of them does not by itself set the other.
  r.Register<CharacterDeckView>("CharacterDeckView")
      .Bind("BaseButton", &CharacterDeckView::BaseButton)
      .Bind("CharacterImage", &CharacterDeckView::CharacterImage)
      .Bind("Img_CharacterType", &CharacterDeckView::Img_CharacterType)
      .Bind("Lock", &CharacterDeckView::Lock)
      .Bind("TxTCharacterType", &CharacterDeckView::TxTCharacterType)
      .Bind("TxTCharacterLevelBottom", &CharacterDeckView::TxTCharacterLevelBottom)
      .Bind("TxTCharacterLevelTop", &CharacterDeckView::TxTCharacterLevelTop)
      .Bind("CharacterRating", &CharacterDeckView::CharacterRating)
      .Bind("layout", &CharacterDeckView::layout, ".")
      .Bind("rectTf", &CharacterDeckView::rectTf, "Card");
  // Despite their names, selectButton and unSelectButton are plain values that a template sets as
  // properties. The buttons themselves are bound below as objects, such as AllViewBtn and HintBtn.
  r.Register<LobbyDeckEquipView>("LobbyDeckEquipView",
                                 [](LobbyDeckEquipView& v, const PropertyReader& p) {
                                   p.Read("selectButton", v.selectButton);
                                   p.Read("unSelectButton", v.unSelectButton);
                                   p.Read("minBack", v.minBack);
                                   p.Read("maxBack", v.maxBack);
                                   p.Read("spaceW", v.spaceW);
                                 })
      .Bind("AnotherThemaCardBtn", &LobbyDeckEquipView::AnotherThemaCardBtn)
      .Bind("AllViewBtn", &LobbyDeckEquipView::AllViewBtn)
      .Bind("CreatureViewBtn", &LobbyDeckEquipView::CreatureViewBtn)
      .Bind("TreasureViewBtn", &LobbyDeckEquipView::TreasureViewBtn)
      .Bind("EventViewBtn", &LobbyDeckEquipView::EventViewBtn)
      .Bind("HintBtn", &LobbyDeckEquipView::HintBtn)
      .Bind("NameText", &LobbyDeckEquipView::NameText)
      .Bind("TotalManaText", &LobbyDeckEquipView::TotalManaText)
      .Bind("txt_Support", &LobbyDeckEquipView::txt_Support)
      .Bind("DeckDevilParent", &LobbyDeckEquipView::DeckDevilParent)
      .Bind("PresetParent", &LobbyDeckEquipView::PresetParent)
      .Bind("goCharacterBuyPanel", &LobbyDeckEquipView::goCharacterBuyPanel)
      .Bind("rt_GridSizeDefault", &LobbyDeckEquipView::rt_GridSizeDefault)
      .Bind("grid", &LobbyDeckEquipView::grid)
      .Bind("Btn_Buy", &LobbyDeckEquipView::Btn_Buy)
      .Bind("Btn_DetailCardsInfo", &LobbyDeckEquipView::Btn_DetailCardsInfo)
      .Bind("txt_BuyPrice", &LobbyDeckEquipView::txt_BuyPrice)
      .Bind("txt_CharacterType", &LobbyDeckEquipView::txt_CharacterType)
      .Bind("img_Character", &LobbyDeckEquipView::img_Character);
  r.Register<LobbyDeckEquipPresenter>("LobbyDeckEquipPresenter").Bind("View", &LobbyDeckEquipPresenter::View, ".");
  r.Register<PresetSlotView>("PresetSlotView")
      .Bind("PresetBtn", &PresetSlotView::PresetBtn)
      .Bind("LockImage", &PresetSlotView::LockImage)
      .Bind("NumberText", &PresetSlotView::NumberText);
  r.Register<LobbyDeckCardView>("LobbyDeckCardView",
                                [](LobbyDeckCardView& v, const PropertyReader& p) {
                                  p.Read("cardSizeY", v.cardSizeY);
                                  p.Read("baseSizeY", v.baseSizeY);
                                })
      .Bind("UsedScroll", &LobbyDeckCardView::UsedScroll)
      .Bind("layout", &LobbyDeckCardView::layout, ".")
      .Bind("txt_Title", &LobbyDeckCardView::txt_Title);
  r.Register<LobbyDeckCardPresenter>("LobbyDeckCardPresenter").Bind("LobbyDeckCardView_", &LobbyDeckCardPresenter::LobbyDeckCardView_, ".");
  // RowMaxCount and Parent are what a template can set here. DeckPrefab stays null, which stands
  // for the card tile, unless code assigns it. The row arithmetic uses the constant Columns, so
  // RowMaxCount has no effect on GetLine: 9 entries give (9 - 1) / 4 + 1 = 3 rows whatever its
  // value.
  r.Register<InnerReUsedScroll>("InnerReUsedScroll", [](InnerReUsedScroll& s, const PropertyReader& p) {
     p.Read("RowMaxCount", s.RowMaxCount);
   }).Bind("Parent", &InnerReUsedScroll::Parent);
  // Both numbers must be in place before the component starts, because the cells are made then.
  // Their product is the number of cells: the defaults 4 and 5 give 20, and a template that sets
  // MaxRowCount to 3 gets 12. Since cells are not recycled, entries beyond that product have none
  // to appear in, so the template has to allow for the longest list.
  r.Register<MultiReuseComponent>("MultiReuseComponent",
                                  [](MultiReuseComponent& c, const PropertyReader& p) {
                                    p.Read("ColomnCountInRow", c.ColomnCountInRow);
                                    p.Read("MaxRowCount", c.MaxRowCount);
                                  })
      .Bind("autoCreateComponent", &MultiReuseComponent::autoCreateComponent);
  // ChoiceDeckWindow is the target of two bindings, the window itself and Shake, so the component
  // behind Shake has to sit on the window's object.
  r.Register<SelectCardToolTipView>("SelectCardToolTipView")
      .Bind("ChoiceDeckWindow", &SelectCardToolTipView::ChoiceDeckWindow)
      .Bind("ChoiceDeckInfo", &SelectCardToolTipView::ChoiceDeckInfo)
      .Bind("ChoiceDeckRemove", &SelectCardToolTipView::ChoiceDeckRemove)
      .Bind("ChoiceDeckUse", &SelectCardToolTipView::ChoiceDeckUse)
      .Bind("Card", &SelectCardToolTipView::Card)
      .Bind("anotherCardWindow", &SelectCardToolTipView::anotherCardWindow)
      .Bind("NameTxt", &SelectCardToolTipView::NameTxt)
      .Bind("AnotherCardTxt", &SelectCardToolTipView::AnotherCardTxt)
      .Bind("Shake", &SelectCardToolTipView::Shake, "ChoiceDeckWindow");
  // ShowChangeStandby copies layoutMinHeight into the layout element, so a value changed while the
  // banner is up counts only from the next call; the default is 200. The layout element is on the
  // component's own object and not looked up under windowObject, which is the part that gets
  // switched off.
  r.Register<LobbyChangeDeckView>("LobbyChangeDeckView",
                                  [](LobbyChangeDeckView& v, const PropertyReader& p) { p.Read("layoutMinHeight", v.layoutMinHeight); })
      .Bind("windowObject", &LobbyChangeDeckView::windowObject)
      .Bind("cardImage", &LobbyChangeDeckView::cardImage)
      .Bind("layoutElement", &LobbyChangeDeckView::layoutElement, ".");
  // InnerReUsedScroll holds its tiles as CardEquipView, so a template for those tiles needs this
  // entry and not the MiniDeckView one, although both bind the same parts.
  RegisterTile<CardEquipView>(r, "CardEquipView");
  RegisterTile<MiniDeckView>(r, "MiniDeckView");
  // The card info popup.
  r.Register<PopupSubDeckCard>("PopupSubDeckCard")
      .BindExplicit("Canvas", &PopupSubDeckCard::Canvas)
      .Bind("tf_Window", &PopupSubDeckCard::tf_Window)
      .Bind("Presenter", &PopupSubDeckCard::Presenter, ".");
  // Popup, presenter and view share one object here: PopupSubDeckCard takes its Presenter from its
  // own object, and the presenter takes its View likewise. Moving one of them to another object
  // needs a new target in the entry that refers to it.
  r.Register<SubCardInfoPresenter>("SubCardInfoPresenter").Bind("View", &SubCardInfoPresenter::View, ".");
  r.Register<SubCardInfoView>("SubCardInfoView",
                              [](SubCardInfoView& v, const PropertyReader& p) {
                                // Btns and TypeBtns are lists of texts, not button objects.
                                // Leaving one out of the template keeps what the view already
                                // holds, while an empty list clears it.
                                ReadStrings(p, "Btns", v.Btns);
                                ReadStrings(p, "TypeBtns", v.TypeBtns);
                                ReadColors(p, "colors", v.colors);
                                p.Read("SelectMark", v.SelectMark);
                                p.Read("UnSelectMark", v.UnSelectMark);
                              })
      .Bind("TileHolder", &SubCardInfoView::TileHolder)
      .Bind("NameText", &SubCardInfoView::NameText)
      .Bind("RarityText", &SubCardInfoView::RarityText)
      .Bind("FirstCategoryText", &SubCardInfoView::FirstCategoryText)
      .Bind("SecondCategoryText", &SubCardInfoView::SecondCategoryText)
      .Bind("CurDescText", &SubCardInfoView::CurDescText)
      .Bind("NextDescText", &SubCardInfoView::NextDescText)
      .Bind("StoryText", &SubCardInfoView::StoryText)
      .Bind("StoryScroll", &SubCardInfoView::StoryScroll)
      .Bind("LevelText", &SubCardInfoView::LevelText)
      .Bind("LevelSlider", &SubCardInfoView::LevelSlider)
      .Bind("SliderLevelText", &SubCardInfoView::SliderLevelText)
      .Bind("Go_UpIcon", &SubCardInfoView::Go_UpIcon)
      .Bind("LevelUpImage", &SubCardInfoView::LevelUpImage)
      .Bind("priceText", &SubCardInfoView::priceText)
      .Bind("UseButton", &SubCardInfoView::UseButton)
      .Bind("RemoveButton", &SubCardInfoView::RemoveButton)
      .Bind("Btn_Close", &SubCardInfoView::Btn_Close)
      .Bind("OverRow", &SubCardInfoView::OverRow)
      .Bind("TxT_overCardCnt", &SubCardInfoView::TxT_overCardCnt)
      .Bind("GradeBoxImage", &SubCardInfoView::GradeBoxImage)
      .Bind("TypeBoxImage", &SubCardInfoView::TypeBoxImage)
      .Bind("Scroll", &SubCardInfoView::Scroll)
      .BindExplicit("elementList", &SubCardInfoView::elementList)
      .BindExplicit("MarkList", &SubCardInfoView::MarkList)
      .Bind("Go_ExChangeWindow", &SubCardInfoView::Go_ExChangeWindow)
      .Bind("Img_ExChangeBG", &SubCardInfoView::Img_ExChangeBG)
      .Bind("Btn_ExChange", &SubCardInfoView::Btn_ExChange)
      .Bind("Btn_ExChangeClose", &SubCardInfoView::Btn_ExChangeClose)
      .Bind("Btn_ExChangeExec", &SubCardInfoView::Btn_ExChangeExec)
      .Bind("Btn_Min", &SubCardInfoView::Btn_Min)
      .Bind("Btn_Prior", &SubCardInfoView::Btn_Prior)
      .Bind("Btn_Next", &SubCardInfoView::Btn_Next)
      .Bind("Btn_Max", &SubCardInfoView::Btn_Max)
      .Bind("TxT_MinCard", &SubCardInfoView::TxT_MinCard)
      .Bind("TxT_MinDiaReward", &SubCardInfoView::TxT_MinDiaReward)
      .Bind("TxT_exchangeMaxCardCnt", &SubCardInfoView::TxT_exchangeMaxCardCnt)
      .Bind("TxT_Gold", &SubCardInfoView::TxT_Gold)
      .Bind("TxT_Dia", &SubCardInfoView::TxT_Dia)
      .Bind("TxT_CurExchangeCnt", &SubCardInfoView::TxT_CurExchangeCnt);
  // The character (skill) popup.
  r.Register<PopupSubDeckCharacter>("PopupSubDeckCharacter")
      .BindExplicit("Canvas", &PopupSubDeckCharacter::Canvas)
      .Bind("tf_Window", &PopupSubDeckCharacter::tf_Window)
      .Bind("Presenter", &PopupSubDeckCharacter::Presenter, ".");
  // These four values belong to the presenter, so a template has to set them on
  // SubCharacterInfoPresenter and not on the view, even though both sit on the same object.
  r.Register<SubCharacterInfoPresenter>("SubCharacterInfoPresenter",
                                        [](SubCharacterInfoPresenter& c, const PropertyReader& p) {
                                          p.Read("tempNeedResetScrollCount", c.tempNeedResetScrollCount);
                                          p.Read("tempNeedPoint", c.tempNeedPoint);
                                          p.Read("tempResetScrollRuby", c.tempResetScrollRuby);
                                          p.Read("tempUpgradePrice", c.tempUpgradePrice);
                                        })
      .Bind("InfoView", &SubCharacterInfoPresenter::InfoView, ".");
  // Btn_Close and txt_Story are given as paths. The upgrade and reset views each bind a Btn_Close
  // of their own, so the bare name does not single out one button in this popup; the path picks
  // the one directly under tf_Window. Moving either object in the template means changing its path
  // here.
  r.Register<SubCharacterInfoView>("SubCharacterInfoView")
      .Bind("SkillUpgradeView", &SubCharacterInfoView::SkillUpgradeView)
      .Bind("SkillResetView_", &SubCharacterInfoView::SkillResetView_, "SkillResetView")
      .BindExplicit("SkillSlotViewList", &SubCharacterInfoView::SkillSlotViewList)
      .Bind("CharacterBoard", &SubCharacterInfoView::CharacterBoard)
      .Bind("StoryBoard", &SubCharacterInfoView::StoryBoard)
      .Bind("Btn_Story", &SubCharacterInfoView::Btn_Story)
      .Bind("Btn_Guide", &SubCharacterInfoView::Btn_Guide)
      .Bind("Btn_Point", &SubCharacterInfoView::Btn_Point)
      .Bind("Btn_Close", &SubCharacterInfoView::Btn_Close, "tf_Window/Btn_Close")
      .Bind("Img_Character", &SubCharacterInfoView::Img_Character)
      .Bind("PortraitBack", &SubCharacterInfoView::PortraitBack)
      .Bind("txt_CharacterName", &SubCharacterInfoView::txt_CharacterName)
      .Bind("txt_CharacterLevel", &SubCharacterInfoView::txt_CharacterLevel)
      .Bind("txt_CharacterType", &SubCharacterInfoView::txt_CharacterType)
      .Bind("txt_CharacterExp", &SubCharacterInfoView::txt_CharacterExp)
      .Bind("txt_Point", &SubCharacterInfoView::txt_Point)
      .Bind("txt_Story", &SubCharacterInfoView::txt_Story, "tf_Window/StoryBoard/txt_Story")
      .Bind("slider_Exp", &SubCharacterInfoView::slider_Exp);
  // The labels and button of a single skill slot are bound here, while SubCharacterInfoView refers
  // to its slots through SkillSlotViewList. The button's key is Btn_Upgard, spelt like the member.
  r.Register<CharacterSkillSlotView>("CharacterSkillSlotView")
      .Bind("txt_Level", &CharacterSkillSlotView::txt_Level)
      .Bind("txt_Name", &CharacterSkillSlotView::txt_Name)
      .Bind("txt_UpgradeDesc", &CharacterSkillSlotView::txt_UpgradeDesc)
      .Bind("txt_UpgradeCost", &CharacterSkillSlotView::txt_UpgradeCost)
      .Bind("Btn_Upgard", &CharacterSkillSlotView::Btn_Upgard);
  // The object tf_CurSkill fills two members, tf_CurSkill and group, so a rename in the template
  // has to be followed in both bindings. The current and the next skill have matching sets of
  // level, name and description labels.
  r.Register<CharacterSkillUpgradeView>("CharacterSkillUpgradeView")
      .Bind("window", &CharacterSkillUpgradeView::window)
      .Bind("Background", &CharacterSkillUpgradeView::Background)
      .Bind("Btn_Close", &CharacterSkillUpgradeView::Btn_Close)
      .Bind("Btn_Upgrade", &CharacterSkillUpgradeView::Btn_Upgrade)
      .Bind("tf_CurSkill", &CharacterSkillUpgradeView::tf_CurSkill)
      .Bind("tf_NextSkill", &CharacterSkillUpgradeView::tf_NextSkill)
      .Bind("txt_CurSkillLevel", &CharacterSkillUpgradeView::txt_CurSkillLevel)
      .Bind("txt_CurSkillName", &CharacterSkillUpgradeView::txt_CurSkillName)
      .Bind("txt_CurSkillDesc", &CharacterSkillUpgradeView::txt_CurSkillDesc)
      .Bind("txt_NextSkillLevel", &CharacterSkillUpgradeView::txt_NextSkillLevel)
      .Bind("txt_NextSkillName", &CharacterSkillUpgradeView::txt_NextSkillName)
      .Bind("txt_NextSkillDesc", &CharacterSkillUpgradeView::txt_NextSkillDesc)
      .Bind("txt_UpgradeCost", &CharacterSkillUpgradeView::txt_UpgradeCost)
      .Bind("group", &CharacterSkillUpgradeView::group, "tf_CurSkill");
  // str_use is bound to an object like the other members; it is not a text value read from the
  // template.
  r.Register<SkillResetView>("SkillResetView")
      .Bind("window", &SkillResetView::window)
      .Bind("Background", &SkillResetView::Background)
      .Bind("Btn_Close", &SkillResetView::Btn_Close)
      .Bind("Btn_Reset", &SkillResetView::Btn_Reset)
      .Bind("txt_LeftPoint", &SkillResetView::txt_LeftPoint)
      .Bind("txt_ResetScrollCount", &SkillResetView::txt_ResetScrollCount)
      .Bind("str_use", &SkillResetView::str_use);
  // Canvas goes through BindExplicit and tf_Window through Bind, as in the other popups registered
  // here, so an entry for a new popup can begin with the same two bindings.
  r.Register<PopupSubLobbyCardListInfo>("PopupSubLobbyCardListInfo")
      .BindExplicit("Canvas", &PopupSubLobbyCardListInfo::Canvas)
      .Bind("tf_Window", &PopupSubLobbyCardListInfo::tf_Window)
      .Bind("Content", &PopupSubLobbyCardListInfo::Content)
      .Bind("btn_Close", &PopupSubLobbyCardListInfo::btn_Close)
      .Bind("txt_Title", &PopupSubLobbyCardListInfo::txt_Title)
      .Bind("txt_Close", &PopupSubLobbyCardListInfo::txt_Close);
  // ReusedScroll is the one member here that names a different target, the object called List; the
  // rest are looked up under their own names.
  r.Register<PopupSubLobbyAnotherThemaCard>("PopupSubLobbyAnotherThemaCard")
      .BindExplicit("Canvas", &PopupSubLobbyAnotherThemaCard::Canvas)
      .Bind("tf_Window", &PopupSubLobbyAnotherThemaCard::tf_Window)
      .Bind("ReusedScroll", &PopupSubLobbyAnotherThemaCard::ReusedScroll, "List")
      .Bind("btn_Close", &PopupSubLobbyAnotherThemaCard::btn_Close)
      .Bind("btn_Info", &PopupSubLobbyAnotherThemaCard::btn_Info)
      .Bind("btn_Use", &PopupSubLobbyAnotherThemaCard::btn_Use)
      .Bind("txt_Title", &PopupSubLobbyAnotherThemaCard::txt_Title)
      .Bind("txt_Close", &PopupSubLobbyAnotherThemaCard::txt_Close)
      .Bind("txt_Info", &PopupSubLobbyAnotherThemaCard::txt_Info)
      .Bind("txt_Use", &PopupSubLobbyAnotherThemaCard::txt_Use)
      .Bind("txt_Picked", &PopupSubLobbyAnotherThemaCard::txt_Picked)
      .Bind("txt_Empty", &PopupSubLobbyAnotherThemaCard::txt_Empty);
}
