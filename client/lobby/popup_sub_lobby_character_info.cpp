/*
 * Presents one character's details and takes its purchase from question to result. Show stores the
 * id from its arguments, and Refresh rebuilds the widgets from the character's metadata row and
 * the account's record of it. The handlers wired in Initialize read the stored id at the moment of
 * the click, so they act on whichever character is shown then. AskBuy puts a confirmation before
 * the purchase, and the purchase callback redraws this popup and the lobby pages.
 */
#include "client/lobby/popup_sub_lobby_character_info.h"

#include "client/data/account_data.h"
#include "client/data/character_meta_data.h"
#include "client/data/meta_data_manager.h"
#include "client/data/skill_meta_data.h"
#include "client/data/str_meta.h"
#include "client/framework/UI/flow_manager.h"
#include "client/framework/UI/message_manager.h"
#include "client/framework/UI/popup_manager.h"
#include "client/framework/data_facade.h"
#include "client/framework/facade_manager.h"
#include "client/lobby/card_tile_texts.h"
#include "client/lobby/lobby_deck_model.h"
#include "client/lobby/lobby_purchases.h"
#include "client/lobby/lobby_view_util.h"
#include "client/lobby/popup_lobby.h"
#include "client/data/records.h"
#include "client/lobby/popup_sub_lobby_card_list_info.h"
#include "client/shop/popup_sub_buy_character.h"

void PopupSubLobbyCharacterInfo::Initialize() {
  PopupSub::Initialize();
  // A repeated call stops here, so the click handlers are attached a single time.
  if (built_) return;
  built_ = true;
  lobby_view::OnClick(btn_Buy.Get(), [this] { AskBuy(); });
  lobby_view::OnClick(btn_Close.Get(), [] { FacadeManager::Flow->CloseSubPopup(PopupStyle::SubLobbyCharacterInfo); });
  lobby_view::OnClick(btn_Cards.Get(), [this] {
    MetaDataManager* meta = FacadeManager::Meta;
    const CharacterData* row = meta ? meta->Character->GetCharacter(characterId_) : nullptr;
    if (!row) return;
    FacadeManager::Flow->ChangeSubPopup(PopupSubLobbyCardListInfo::Args{row});
  });
}

void PopupSubLobbyCharacterInfo::Show(const PopupData& data) {
  PopupSub::Show(data);
  characterId_ = 0;
  if (const Args* args = data.Get<Args>()) characterId_ = args->characterId;
  Refresh();
}

void PopupSubLobbyCharacterInfo::Refresh() {
  MetaDataManager* meta = FacadeManager::Meta;
  const CharacterData* row = meta ? meta->Character->GetCharacter(characterId_) : nullptr;
  lobby_view::SetText(txt_Close, StrMeta::Get("CLOSE"));
  lobby_view::SetText(txt_Cards, StrMeta::Get("CARD_LIST"));
  // Without a row the two fixed labels above are already set, and the other widgets keep what they
  // showed before.
  if (!row) return;
  const NetworkBE::CharacterDB* record = DataFacade::Account().GetMyCharacterDB(row->num);
  // A record alone does not mean owned; its IsBuy flag must be set too.
  const bool owned = record && record->IsBuy;
  lobby_view::SetSprite(img_Portrait, lobby_view::PortraitKey(row->spriteName));
  lobby_view::SetText(txt_Name, lobby_view::CharacterText(row->num, "NAME", row->name));
  lobby_view::SetText(txt_Style, lobby_view::CharacterText(row->num, "STYLE", row->style));
  const bool runner = row->races == RacesType::Runner;
  lobby_view::SetText(txt_Race, StrMeta::Get(runner ? "RUNNER" : "DEMON"));
  lobby_view::SetSprite(img_Race, runner ? "UI/Lobby/badge_runner.png" : "UI/Lobby/badge_demon.png");
  lobby_view::SetText(txt_Desc, lobby_view::CharacterText(row->num, "DESC", row->desc));
  std::string skills;
  for (int64_t id : row->skillIds) {
    const SkillData* skill = meta->Skill ? meta->Skill->Get(id) : nullptr;
    if (!skill || skill->desc.empty()) continue;
    // The break goes in front of the second and later entries, so two skills give two lines with
    // no empty one at the end.
    if (!skills.empty()) skills += "\n";
    skills += "- " + skill->desc;
  }
  lobby_view::SetText(txt_Skills, skills);
  // Two things hide the button: the character is owned already, or its row is marked as not in
  // use.
  lobby_view::SetActive(btn_Buy, !owned && row->used != UsedState::FALSE);
  lobby_view::SetText(txt_Buy, StrMeta::Get("BUY") + "  " + ThousandsText(row->price));
  lobby_view::SetText(txt_Owned, owned ? StrMeta::Get("CHARACTER_OWNED") : "");
}

void PopupSubLobbyCharacterInfo::AskBuy() {
  auto* lobby = dynamic_cast<PopupLobby*>(FacadeManager::Popup->GetPopup(PopupStyle::Lobby));
  MetaDataManager* meta = FacadeManager::Meta;
  const CharacterData* row = meta ? meta->Character->GetCharacter(characterId_) : nullptr;
  if (!lobby || !lobby->Deck() || !lobby->Purchases() || !row) return;
  // The answer and the purchase result can arrive after either popup is gone, so the callbacks
  // hold weak handles and test them.
  engine::Weak<PopupSubLobbyCharacterInfo> self(this);
  engine::Weak<PopupLobby> page(lobby);
  // The id is copied so that the answer applies to the character asked about, even if the popup
  // has moved on to another.
  const int64_t id = characterId_;
  const std::string ask = lobby_view::FormatArgs(StrMeta::Get("MSG_ACTION_CHARACTER_DECK_BUY"), {std::to_string(row->price)});
  MessageManager::ShowMsg(ask, StrMeta::Get("CANCEL"), StrMeta::Get("BUY"), nullptr, [self, page, id] {
    if (!page.Alive() || !page->Deck() || !page->Purchases()) return;
    LobbyDeckModel& deck = *page->Deck();
    // The purchase is of the deck model's current character.
    for (size_t i = 0; i < deck.Characters().size(); ++i)
      if (deck.Characters()[i].CharacterId == id) deck.SetSelectCharacterIndex(static_cast<int>(i));
    // When the id is not in the deck's list the loop leaves the selection as it was, and this
    // check then stops the purchase of a different character.
    if (deck.CurrentCharacterId() != id) return;
    if (!deck.CurrentCharacterRow()) return;
    // The row is copied by value because the callback runs later, when the deck's pointer may no
    // longer refer to this character.
    const CharacterData bought = *deck.CurrentCharacterRow();
    page->Purchases()->BuyCharacter([self, page, bought](LobbyPurchases::Result r) {
      if (r == LobbyPurchases::Result::NotEnoughDia) MessageManager::ShowNotice(StrMeta::Get("MSG_NOT_ENOUGH_DIA"));
      if (self.Alive()) self->Refresh();
      if (page.Alive()) page->RefreshPages();
      // The new character is presented once its purchase is stored.
      if (r == LobbyPurchases::Result::Done && FacadeManager::Flow)
        FacadeManager::Flow->AddSubPopup(PopupSubBuyCharacter::Args{bought});
    });
  });
}
