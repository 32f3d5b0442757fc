#include "client/lobby/lobby_deck_presenter.h"

#include "client/data/account_data.h"
#include "client/data/card_meta_data.h"
#include "client/data/character_meta_data.h"
#include "client/data/meta_data_manager.h"
#include "client/data/str_meta.h"
#include "client/framework/UI/flow_manager.h"
#include "client/framework/UI/message_manager.h"
#include "client/framework/data_facade.h"
#include "client/framework/facade_manager.h"
#include "client/lobby/card_tile.h"
#include "client/lobby/card_tile_texts.h"
#include "client/lobby/lobby_deck_model.h"
#include "client/lobby/lobby_purchases.h"
#include "client/lobby/lobby_view_util.h"
#include "client/lobby/popup_lobby.h"
#include "client/data/records.h"
#include "platform/engine/templates/resources.h"

namespace {
engine::ui::Text* TextIn(engine::GameObject* o, std::string_view name) {
  engine::GameObject* c = o ? o->Find(name) : nullptr;
  return c ? c->GetComponent<engine::ui::Text>() : nullptr;
}
}  // namespace

void LobbyDeckPresenter::Init(PopupLobby& lobby) {
  lobby_ = &lobby;
  LobbyDeckModel* deck = lobby.Deck();
  if (!deck) return;
  // The strip: one chip per playable character, 170 apart from the left.
  const auto& characters = deck->Characters();
  for (size_t i = 0; i < characters.size(); ++i) {
    engine::GameObject* chip = engine::Resources::Instantiate("UI/Lobby/CharacterChip", Characters.Get());
    if (!chip) break;
    chip->GetTransform().SetAnchoredPosition({-400.f + 170.f * static_cast<float>(i), 0.f});
    lobby_view::OnClick(chip, [this, i] { TouchCharacter(static_cast<int>(i)); });
    chips_.emplace_back(chip);
  }
  // 12 slots in 4 columns and 3 rows; the standby row below them.
  for (int i = 0; i < 12; ++i) {
    const float x = -375.f + 250.f * static_cast<float>(i % 4), y = 230.f - 290.f * static_cast<float>(i / 4);
    CardTile* tile = CardTile::Create(Slots.Get(), {x, y}, 1.f);
    if (!tile) break;
    tile->onClick = [](int64_t id) { FacadeManager::Flow->ChangeSubPopup(PopupStyle::SubLobbyCardInfo, {std::any{id}}); };
    slots_.emplace_back(tile);
  }
  for (int i = 0; i < StandbyShown; ++i) {
    CardTile* tile = CardTile::Create(Standby.Get(), {-425.f + 170.f * static_cast<float>(i), 0.f}, 0.7f);
    if (!tile) break;
    tile->onClick = [this, i](int64_t) { TouchStandby(i); };
    standby_.emplace_back(tile);
  }
  for (size_t i = 0; i < presets.size(); ++i) lobby_view::OnClick(presets[i].Get(), [this, i] { TouchPreset(static_cast<int>(i)); });
  Refresh();
}

void LobbyDeckPresenter::TouchCharacter(int index) {
  LobbyDeckModel* deck = lobby_ ? lobby_->Deck() : nullptr;
  if (!deck || index < 0 || index >= static_cast<int>(deck->Characters().size())) return;
  const int64_t id = deck->Characters()[static_cast<size_t>(index)].CharacterId;
  const NetworkBE::CharacterDB* record = DataFacade::Account().GetMyCharacterDB(id);
  if (record && record->IsBuy) {
    deck->SetSelectCharacterIndex(index);
    lobby_->RefreshPages();
  } else {
    FacadeManager::Flow->ChangeSubPopup(PopupStyle::SubLobbyCharacterInfo, {std::any{id}});
  }
}

void LobbyDeckPresenter::TouchPreset(int index) {
  LobbyDeckModel* deck = lobby_ ? lobby_->Deck() : nullptr;
  if (!deck || index >= deck->DeckMax()) return;
  if (deck->IsPresetOwned(index)) {
    deck->SetCurrentPresetIndex(index);
    Refresh();
    return;
  }
  LobbyPurchases* purchases = lobby_->Purchases();
  if (!purchases) return;
  const std::string ask = lobby_view::FormatArgs(StrMeta::Get("MSG_DECK_PRESET_BUY"),
                                                 {std::to_string(purchases->PresetPrice()), StrMeta::Get("DIA")});
  engine::Weak<LobbyDeckPresenter> self(this);
  MessageManager::ShowMsg(ask, StrMeta::Get("CANCEL"), StrMeta::Get("BUY"), nullptr, [self, index] {
    if (!self.Alive() || !self->lobby_ || !self->lobby_->Purchases()) return;
    self->lobby_->Purchases()->BuyPreset(index, [self](LobbyPurchases::Result) {
      if (self.Alive() && self->lobby_) self->lobby_->RefreshPages();
    });
  });
}

void LobbyDeckPresenter::TouchStandby(int position) {
  LobbyDeckModel* deck = lobby_ ? lobby_->Deck() : nullptr;
  if (!deck || position < 0 || position >= static_cast<int>(standbyFrom_.size())) return;
  const auto [list, at] = standbyFrom_[static_cast<size_t>(position)];
  const FromCardType from = static_cast<FromCardType>(list);
  const auto& cards = deck->GetCurPresetFromCards(from);
  if (at >= static_cast<int>(cards.size())) return;
  if (deck->EquipIntoEmptySlot(cards[static_cast<size_t>(at)], from, at) == LobbyDeckModel::EquipResult::NoEmptySlot)
    MessageManager::ShowNotice(StrMeta::Get("MSG_DECK_FULL"));
  Refresh();
}

void LobbyDeckPresenter::Refresh() {
  LobbyDeckModel* deck = lobby_ ? lobby_->Deck() : nullptr;
  MetaDataManager* meta = FacadeManager::Meta;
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
    const CardData* card = equip[i] ? meta->Card->Get(equip[i]) : nullptr;
    tile->Set(card, *meta, account);
    if (card) {
      credits.push_back(card->credit);
      tile->SetSupportMarker(SupportMarkerText(card->num, &support, deck->SupportSlotCount()));
    }
  }
  lobby_view::SetText(txt_Support, StrMeta::Get("SUPPORT") + " " + std::to_string(support.size()) + "/" +
                                       std::to_string(deck->SupportSlotCount()));
  lobby_view::SetText(txt_Average, StrMeta::Get("AVERAGE_CREDIT") + " " + AverageCreditText(credits));
  standbyFrom_.clear();
  for (int list = 0; list < 2; ++list) {
    const auto& cards = deck->GetCurPresetFromCards(static_cast<FromCardType>(list));
    for (int at = 0; at < static_cast<int>(cards.size()) && standbyFrom_.size() < standby_.size(); ++at)
      standbyFrom_.emplace_back(list, at);
  }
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
