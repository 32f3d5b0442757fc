/*
 * Draws the deck page from the lobby's deck model and turns taps into deck edits, selections and
 * purchases. Init builds the chips and slot tiles and wires the taps; Refresh repaints them from
 * the model after a change. A tap on a card records it in tipCard_, tipFrom_ and tipPos_. The
 * tooltip's action then removes that card, equips it or, when the deck is full, starts replace
 * mode, where the next equipped card tapped gives up its slot. HideSubWindows wipes this shared
 * choice, so handlers must use or copy it first.
 */
#include "client/lobby/lobby_deck_presenter.h"

#include "client/data/account_data.h"
#include "client/data/card_meta_data.h"
#include "client/data/character_meta_data.h"
#include "client/data/meta_data_manager.h"
#include "client/data/str_meta.h"
#include "client/framework/UI/flow_manager.h"
#include "client/framework/UI/message_manager.h"
#include "client/framework/UI/popup_manager.h"
#include "client/framework/data_facade.h"
#include "client/framework/facade_manager.h"
#include "client/lobby/card_tile.h"
#include "client/lobby/card_tile_texts.h"
#include "client/lobby/lobby_deck_model.h"
#include "client/lobby/lobby_purchases.h"
#include "client/lobby/lobby_support_check.h"
#include "client/data/config_meta_data.h"
#include "client/lobby/lobby_view_util.h"
#include "client/lobby/popup_lobby.h"
#include "client/data/records.h"
#include "client/lobby/popup_sub_lobby_another_thema_card.h"
#include "client/lobby/popup_sub_lobby_card_info.h"
#include "client/lobby/popup_sub_lobby_character_info.h"
#include "platform/engine/templates/resources.h"

#include <algorithm>

namespace {
// Null when the object, the child or its Text component is absent, so callers test the result
// before writing.
engine::ui::Text* TextIn(engine::GameObject* o, std::string_view name) {
  engine::GameObject* c = o ? o->Find(name) : nullptr;
  return c ? c->GetComponent<engine::ui::Text>() : nullptr;
}
}  // namespace

// Meant to run once per page: chips_ and slots_ are appended to, so a second call would add a
// duplicate set. Without a deck the page stays unbuilt.
void LobbyDeckPresenter::Init(PopupLobby& lobby) {
  lobby_ = &lobby;
  LobbyDeckModel* deck = lobby.Deck();
  if (!deck) return;
  // The strip: one chip per playable character, 170 apart from the left.
  const auto& characters = deck->Characters();
  for (size_t i = 0; i < characters.size(); ++i) {
    engine::GameObject* chip = engine::Resources::Instantiate("UI/Lobby/CharacterChip", Characters.Get());
    // Stopping, not skipping, keeps chips_[i] matched to Characters()[i], which both the tap
    // handler and Refresh rely on.
    if (!chip) break;
    chip->GetTransform().SetAnchoredPosition({-400.f + 170.f * static_cast<float>(i), 0.f});
    lobby_view::OnClick(chip, [this, i] { TouchCharacter(static_cast<int>(i)); });
    chips_.emplace_back(chip);
  }
  // 12 slots in 4 columns and 3 rows; the standby row below them.
  for (int i = 0; i < 12; ++i) {
    // The column comes from i % 4 and the row from the integer division i / 4: slot 5 is column 1,
    // row 1, so x = -125 and y = -60.
    const float x = -375.f + 250.f * static_cast<float>(i % 4), y = 230.f - 290.f * static_cast<float>(i / 4);
    CardTile* tile = CardTile::Create(Slots.Get(), {x, y}, 1.f);
    if (!tile) break;
    tile->onClick = [this, i](int64_t) { TouchSlot(i); };
    slots_.emplace_back(tile);
  }
  for (size_t i = 0; i < presets.size(); ++i) lobby_view::OnClick(presets[i].Get(), [this, i] { TouchPreset(static_cast<int>(i)); });
  lobby_view::OnClick(btn_TipInfo.Get(), [this] { TipInfo(); });
  lobby_view::OnClick(btn_TipAction.Get(), [this] { TipAction(); });
  lobby_view::OnClick(btn_Support.Get(), [this] { TouchSupport(); });
  lobby_view::OnClick(Banner.Get(), [this] { HideSubWindows(); });
  // A tap on the page itself closes the tooltip and ends replace mode.
  lobby_view::OnClick(Owner(), [this] { HideSubWindows(); });
  // Comes last because it fills the chips and tiles created above.
  Refresh();
}

// Grows the row until tile i exists and then returns it. Tiles are kept for reuse, so a shorter
// list later leaves spare ones, which Refresh hides.
CardTile* LobbyDeckPresenter::StandbyTile(size_t i) {
  engine::GameObject* content = Standby.Get() ? Standby->Find("Content") : nullptr;
  while (standby_.size() <= i) {
    const size_t index = standby_.size();
    CardTile* tile = CardTile::Create(content ? content : Standby.Get(), {0.f, 0.f}, 0.7f);
    // Leaving here also ends the loop, which could not finish if standby_ stopped growing.
    if (!tile) return nullptr;
    // Measured from the strip's left end, which stays put as the strip grows.
    engine::Transform& t = tile->Owner()->GetTransform();
    t.SetAnchors({0.f, 0.5f}, {0.f, 0.5f});
    t.SetAnchoredPosition({StandbySpacing * (static_cast<float>(index) + 0.5f) + 10.f, 0.f});
    // The handler knows only its place in the row; TouchStandby looks up which card is there at
    // the time of the tap.
    tile->onClick = [this, index](int64_t) { TouchStandby(static_cast<int>(index)); };
    standby_.emplace_back(tile);
  }
  return standby_[i].Get();
}

CardTile* LobbyDeckPresenter::SlotTile(size_t slot) const { return slot < slots_.size() ? slots_[slot].Get() : nullptr; }

bool LobbyDeckPresenter::IsTooltipShown() const {
  const engine::GameObject* tip = Tooltip.Get();
  return tip && tip->ActiveSelf();
}

// The common reset for the tooltip, the banner, replace mode and the blinking slots. The chosen
// card is lost here, so anything still needed from the tip fields has to be read beforehand.
void LobbyDeckPresenter::HideSubWindows() {
  tipCard_ = 0;
  tipFrom_ = FromCardType::None;
  tipPos_ = -1;
  replace_ = false;
  lobby_view::SetActive(Tooltip, false);
  lobby_view::SetActive(Banner, false);
  for (const auto& slot : slots_)
    if (CardTile* tile = slot.Get()) tile->Blink(false);
}

// Makes a card the current choice and opens the tooltip on it. The reset comes first, so a tap on
// a standby card during replace mode drops the waiting card and starts a new choice, and an id
// without card data leaves nothing chosen.
void LobbyDeckPresenter::ShowTooltip(CardTile* tile, int64_t cardId, FromCardType from, int position) {
  HideSubWindows();
  MetaDataManager* meta = FacadeManager::Meta;
  const CardData* card = meta ? meta->Card->Get(cardId) : nullptr;
  if (!card) return;
  tipCard_ = cardId;
  tipFrom_ = from;
  tipPos_ = position;
  engine::GameObject* tip = Tooltip.Get();
  if (!tip) return;
  lobby_view::SetText(txt_TipName, card->name);
  lobby_view::SetText(txt_TipInfo, StrMeta::Get("INFO"));
  lobby_view::SetText(txt_TipAction, StrMeta::Get(from == FromCardType::Equip ? "REMOVE" : "USE"));
  tip->SetActive(true);
  tip->SetAsLastSibling();
  if (tile) {
    // Above the card, kept inside the screen; below it when the card is near the top.
    const engine::Vec3 at = tile->Owner()->GetTransform().WorldPosition();
    const engine::Vec3 page = Owner()->GetTransform().WorldPosition();
    // Offsets are taken from the page's own position. A card 375 to the right is held at 300; one
    // 500 up would put the tooltip at 740, past the 700 limit, so it goes to 260 instead.
    float x = std::clamp(at.x - page.x, -300.f, 300.f);
    float y = at.y - page.y + 240.f;
    if (y > 700.f) y = at.y - page.y - 240.f;
    tip->GetTransform().SetAnchoredPosition({x, y});
  }
}

// Outside replace mode a tap opens the tooltip for removal; in replace mode it names the card to
// swap out. Empty slots hold 0 and are ignored in both cases.
void LobbyDeckPresenter::TouchSlot(int slot) {
  LobbyDeckModel* deck = lobby_ ? lobby_->Deck() : nullptr;
  if (!deck || slot < 0 || slot >= static_cast<int>(slots_.size())) return;
  const int64_t id = deck->GetCurPresetEquipCards()[static_cast<size_t>(slot)];
  if (id <= 0) return;
  if (replace_) {
    // The waiting card takes this card's place; a support limit keeps replace mode on.
    if (deck->Replace(tipCard_, tipFrom_, tipPos_, id)) {
      HideSubWindows();
      Refresh();
    }
    return;
  }
  ShowTooltip(slots_[static_cast<size_t>(slot)].Get(), id, FromCardType::Equip, slot);
}

void LobbyDeckPresenter::TipInfo() {
  // Copied because HideSubWindows sets tipCard_ to 0 before the popup is opened.
  const int64_t id = tipCard_;
  HideSubWindows();
  if (id > 0 && FacadeManager::Flow) FacadeManager::Flow->ChangeSubPopup(PopupSubLobbyCardInfo::Args{id});
}

// Carries out the tooltip's button: an equipped card is removed, any other goes to the first empty
// slot. UseSupportCard also ends here, so a card from the picker follows the same rules as one
// from the standby row.
void LobbyDeckPresenter::TipAction() {
  LobbyDeckModel* deck = lobby_ ? lobby_->Deck() : nullptr;
  if (!deck || tipCard_ <= 0) return;
  if (tipFrom_ == FromCardType::Equip) {
    deck->RemoveEquipped(tipCard_);
    HideSubWindows();
    Refresh();
    return;
  }
  switch (deck->EquipIntoEmptySlot(tipCard_, tipFrom_, tipPos_)) {
    case LobbyDeckModel::EquipResult::Equipped:
      HideSubWindows();
      Refresh();
      break;
    // The choice is kept here, unlike in the other outcomes, because TouchSlot still has to pass
    // it to Replace.
    case LobbyDeckModel::EquipResult::NoEmptySlot: EnterReplaceMode(); break;
    case LobbyDeckModel::EquipResult::SupportLimit:
      HideSubWindows();
      MessageManager::ShowNotice(StrMeta::Get("MSG_SUPPORT_ALL_USED"));
      break;
  }
}

// Relies on the tip fields set by the caller. It hides the tooltip directly instead of through
// HideSubWindows, which would clear the waiting card and switch replace mode off again.
void LobbyDeckPresenter::EnterReplaceMode() {
  replace_ = true;
  // A waiting support card points out the support cards already in the deck.
  if (tipFrom_ == FromCardType::AnotherThemaCard)
    for (const auto& slot : slots_)
      if (CardTile* tile = slot.Get(); tile && tile->ShowsSupportMarker()) tile->Blink(true);
  lobby_view::SetActive(Tooltip, false);
  lobby_view::SetText(txt_Banner, StrMeta::Get("MSG_DECK_CHANGE_PICK"));
  if (engine::GameObject* banner = Banner.Get()) {
    banner->SetActive(true);
    banner->SetAsLastSibling();
    // The banner's small tile is created on first use and afterwards only given the new waiting
    // card.
    if (!waiting_.Get())
      if (CardTile* tile = CardTile::Create(banner->Find("WaitingHolder"), {0.f, 0.f}, 0.4f)) waiting_ = engine::Weak<CardTile>(tile);
    MetaDataManager* meta = FacadeManager::Meta;
    if (CardTile* tile = waiting_.Get(); tile && meta) tile->Set(meta->Card->Get(tipCard_), *meta, DataFacade::Account());
  }
}

// Fills in the choice as if a tooltip had been open, then runs its action. The reset has to come
// before the assignments, or it would erase them. No standby list holds support cards, so the
// position is just 0.
void LobbyDeckPresenter::UseSupportCard(int64_t cardId) {
  HideSubWindows();
  tipCard_ = cardId;
  tipFrom_ = FromCardType::AnotherThemaCard;
  tipPos_ = 0;
  TipAction();
}

// Gathers the character's level, the characters bought on its side and the support slots used and
// available, and lets CheckSupportPicker decide. A refusal shows its message and leaves the
// tooltip or replace mode as it was.
void LobbyDeckPresenter::TouchSupport() {
  LobbyDeckModel* deck = lobby_ ? lobby_->Deck() : nullptr;
  MetaDataManager* meta = FacadeManager::Meta;
  const CharacterData* row = deck ? deck->CurrentCharacterRow() : nullptr;
  if (!deck || !meta || !row) return;
  AccountData& account = DataFacade::Account();
  const NetworkBE::CharacterDB* record = account.GetMyCharacterDB(row->num);
  SupportCheckInput in;
  // A character without a record counts as level 0.
  in.characterLevel = record ? record->Level.Level : 0;
  in.firstThreshold = meta->Config->GetInt("SUPPORT_CARD_1");
  in.boughtOnSide = account.GetMyBuyCharacterCount(row->races);
  in.used = deck->GetCurAnotherThemaCardCount();
  in.slots = deck->SupportSlotCount();
  const SupportCheckResult r = CheckSupportPicker(in, [](std::string_view id) { return StrMeta::Get(id); });
  if (!r.open) {
    MessageManager::ShowMsg(r.message, "CONFIRM", "");
    return;
  }
  HideSubWindows();
  FacadeManager::Flow->ChangeSubPopup(PopupSubLobbyAnotherThemaCard::Args{row});
}

// A bought character becomes the selected one; for any other the info popup opens and the
// selection stays.
void LobbyDeckPresenter::TouchCharacter(int index) {
  LobbyDeckModel* deck = lobby_ ? lobby_->Deck() : nullptr;
  if (!deck || index < 0 || index >= static_cast<int>(deck->Characters().size())) return;
  const int64_t id = deck->Characters()[static_cast<size_t>(index)].CharacterId;
  const NetworkBE::CharacterDB* record = DataFacade::Account().GetMyCharacterDB(id);
  if (record && record->IsBuy) {
    deck->SetSelectCharacterIndex(index);
    HideSubWindows();
    // Goes through the lobby because the home page shows the selected character too.
    lobby_->RefreshPages();
  } else {
    FacadeManager::Flow->ChangeSubPopup(PopupSubLobbyCharacterInfo::Args{id});
  }
}

// An owned preset is switched to at once; one not owned leads to a purchase question with its
// price. Buttons past the model's preset count do nothing.
void LobbyDeckPresenter::TouchPreset(int index) {
  LobbyDeckModel* deck = lobby_ ? lobby_->Deck() : nullptr;
  if (!deck || index >= deck->DeckMax()) return;
  if (deck->IsPresetOwned(index)) {
    deck->SetCurrentPresetIndex(index);
    HideSubWindows();
    Refresh();
    return;
  }
  LobbyPurchases* purchases = lobby_->Purchases();
  if (!purchases) return;
  const std::string ask = lobby_view::FormatArgs(StrMeta::Get("MSG_DECK_PRESET_BUY"),
                                                 {std::to_string(purchases->PresetPrice()), StrMeta::Get("DIA")});
  // Both the question and the purchase answer later, when the page may be gone. The callbacks
  // therefore hold a weak reference and check it before touching any member.
  engine::Weak<LobbyDeckPresenter> self(this);
  MessageManager::ShowMsg(ask, StrMeta::Get("CANCEL"), StrMeta::Get("BUY"), nullptr, [self, index] {
    if (!self.Alive() || !self->lobby_ || !self->lobby_->Purchases()) return;
    self->lobby_->Purchases()->BuyPreset(index, [self](LobbyPurchases::Result r) {
      // Too little dia, or a refused dia write (the dia is back): the player is told.
      if (r == LobbyPurchases::Result::NotEnoughDia || r == LobbyPurchases::Result::WriteFailed)
        MessageManager::ShowMsg(StrMeta::Get("MSG_NOT_ENOUGH_DIA"), StrMeta::Get("CONFIRM"), "");
      // Only the repaint needs a living page; the message above is shown either way.
      if (self.Alive() && self->lobby_) self->lobby_->RefreshPages();
    });
  });
}

void LobbyDeckPresenter::TouchStandby(int position) {
  LobbyDeckModel* deck = lobby_ ? lobby_->Deck() : nullptr;
  if (!deck || position < 0 || position >= static_cast<int>(standbyFrom_.size())) return;
  // standbyFrom_ is as old as the last Refresh, so the position it gives is checked against the
  // list's present size before use.
  const auto [list, at] = standbyFrom_[static_cast<size_t>(position)];
  const FromCardType from = static_cast<FromCardType>(list);
  const auto& cards = deck->GetCurPresetFromCards(from);
  if (at >= static_cast<int>(cards.size())) return;
  ShowTooltip(standby_[static_cast<size_t>(position)].Get(), cards[static_cast<size_t>(at)], from, at);
}

void LobbyDeckPresenter::Refresh() {
  LobbyDeckModel* deck = lobby_ ? lobby_->Deck() : nullptr;
  MetaDataManager* meta = FacadeManager::Meta;
  // With no characters, GetSelectCharacter would fail in at(), so the page is left as it is.
  if (!deck || !meta || deck->Characters().empty()) return;
  AccountData& account = DataFacade::Account();
  const CharacterData* current = deck->CurrentCharacterRow();
  lobby_view::SetText(txt_Title, current ? lobby_view::CharacterText(current->num, "NAME", current->name) + StrMeta::Get("DECK_OF") : StrMeta::Get("DECK_SETTING"));
  lobby_view::SetText(txt_Standby, StrMeta::Get("STANDBY_CARDS"));
  for (size_t i = 0; i < chips_.size(); ++i) {
    engine::GameObject* chip = chips_[i].Get();
    const CharacterData* row = meta->Character->GetCharacter(deck->Characters()[i].CharacterId);
    if (!chip || !row) continue;
    const NetworkBE::CharacterDB* record = account.GetMyCharacterDB(row->num);
    // A record alone is not ownership: its IsBuy must be set as well.
    const bool owned = record && record->IsBuy;
    if (auto* img = chip->Find("img_Portrait")) {
      lobby_view::SetSprite(engine::Weak<engine::ui::Image>(img->GetComponent<engine::ui::Image>()),
                            lobby_view::PortraitKey(row->spriteName));
    }
    if (auto* t = TextIn(chip, "txt_Name")) t->SetText(lobby_view::CharacterText(row->num, "NAME", row->name));
    if (auto* lock = chip->Find("obj_Lock")) lock->SetActive(!owned);
    if (auto* t = TextIn(chip, "txt_Price")) t->SetText(owned ? "" : ThousandsText(row->price));
    if (auto* ring = chip->Find("obj_Selected")) ring->SetActive(static_cast<int>(i) == deck->SelectCharacterIndex());
  }
  for (size_t i = 0; i < presets.size(); ++i) {
    engine::GameObject* p = presets[i].Get();
    if (!p) continue;
    if (auto* t = TextIn(p, "txt")) t->SetText(std::to_string(i + 1));
    if (auto* lock = p->Find("obj_Lock")) lock->SetActive(!deck->IsPresetOwned(static_cast<int>(i)));
    if (auto* on = p->Find("obj_On")) on->SetActive(static_cast<int>(i) == deck->CurrentPresetIndex());
  }
  const auto& equip = deck->GetCurPresetEquipCards();
  const std::vector<int64_t> support = deck->GetCurAnotherThemaCard();
  std::vector<int32_t> credits;
  for (size_t i = 0; i < slots_.size() && i < equip.size(); ++i) {
    CardTile* tile = slots_[i].Get();
    if (!tile) continue;
    // A slot with id 0 or an id without card data gives null; the tile is still updated, but the
    // slot adds nothing to the average.
    const CardData* card = equip[i] ? meta->Card->Get(equip[i]) : nullptr;
    tile->Set(card, *meta, account);
    if (card) {
      credits.push_back(card->credit);
      // EnterReplaceMode later finds the tiles to blink by this marker.
      tile->SetSupportMarker(SupportMarkerText(card->num, &support, deck->SupportSlotCount()));
    }
  }
  // Two support cards with three slots read as 2/3.
  lobby_view::SetText(txt_Support, StrMeta::Get("SUPPORT") + " " + std::to_string(support.size()) + "/" +
                                       std::to_string(deck->SupportSlotCount()));
  lobby_view::SetText(txt_Average, StrMeta::Get("AVERAGE_CREDIT") + " " + AverageCreditText(credits));
  standbyFrom_.clear();
  // Joins both lists into one row and notes where each tile's card came from. With three cards in
  // list 0 and two in list 1, row position 4 maps to list 1, position 1.
  for (int list = 0; list < 2; ++list) {
    const auto& cards = deck->GetCurPresetFromCards(static_cast<FromCardType>(list));
    for (int at = 0; at < static_cast<int>(cards.size()); ++at) standbyFrom_.emplace_back(list, at);
  }
  for (size_t i = 0; i < standbyFrom_.size(); ++i) StandbyTile(i);
  if (engine::GameObject* content = Standby.Get() ? Standby->Find("Content") : nullptr) {
    engine::Transform& t = content->GetTransform();
    // The extra 20 is the 10 in front of the first tile, as set in StandbyTile, and the same after
    // the last.
    t.SetSizeDelta({StandbySpacing * static_cast<float>(standbyFrom_.size()) + 20.f, t.SizeDelta().y});
  }
  // Runs over every tile made so far, not just the cards present, so tiles left from a longer row
  // are switched off.
  for (size_t i = 0; i < standby_.size(); ++i) {
    CardTile* tile = standby_[i].Get();
    if (!tile) continue;
    const CardData* card = nullptr;
    if (i < standbyFrom_.size()) {
      const auto [list, at] = standbyFrom_[i];
      card = meta->Card->Get(deck->GetCurPresetFromCards(static_cast<FromCardType>(list))[static_cast<size_t>(at)]);
    }
    tile->Owner()->SetActive(card != nullptr);
    tile->Set(card, *meta, account);
  }
}
