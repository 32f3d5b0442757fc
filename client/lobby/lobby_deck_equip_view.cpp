/*
 * Draws the deck page's equip area and the buy panel that can cover it. Init builds the tiles and
 * preset buttons and starts loading the small tiles of the buy panel in the background; later
 * calls change only sprites, texts and active flags on what was built. Scene objects are held
 * weakly, so they are checked before use. ShowBuyCharacterView and ShowEquipCardView both raise
 * buyPanelSerial_, and work that finishes late compares its own serial with it before it touches
 * the panel.
 */
#include "client/lobby/lobby_deck_equip_view.h"

#include "client/data/card_meta_data.h"
#include "client/data/const.h"
#include "client/rules/const_match.h"
#include "client/data/meta_data_manager.h"
#include "client/data/str_meta.h"
#include "client/framework/assets/g_resource_manager.h"
#include "client/framework/facade_manager.h"
#include "client/lobby/card_equip_view.h"
#include "client/lobby/card_tile_texts.h"
#include "client/lobby/lobby_view_util.h"
#include "client/lobby/preset_slot_view.h"
#include "platform/engine/templates/resources.h"
#include "platform/engine/widgets/layout.h"
#include "platform/task/waits.h"

void LobbyDeckEquipView::Init() {
  // Twelve tiles: the first eight a playable deck needs on their own back, then four more.
  for (int i = 0; i < TileCount; ++i) {
    CardEquipView* tile = CardEquipView::Create(DeckDevilParent.Get());
    // Stopping at the first failure, rather than skipping it, keeps a tile's place in
    // CardEquipViews equal to the index it was given.
    if (!tile) break;
    tile->Init(i, i < Const::RUNNER_MIN_CARD_COUNT ? minBack : maxBack);
    CardEquipViews.emplace_back(tile);
  }
  PresetInit();
  OnChangeDeckCategory(BtnType::AllView, AllViewBtn.Get());
  // Runs on after Init returns, so the small tiles may not exist yet when the buy panel is first
  // shown; ShowBuyCharacterView waits for them.
  BuyCharacterViewInit().Forget();
}

void LobbyDeckEquipView::Start() {
  // One frame after the area starts, when its rects are resolved.
  engine::Weak<LobbyDeckEquipView> self(this);
  // The weak reference is passed as a parameter, not captured: a coroutine keeps its parameters in
  // its own frame, while captures would go with the temporary lambda at the first suspension.
  [](engine::Weak<LobbyDeckEquipView> view) -> task::Task<void> {
    co_await task::NextFrame(view);
    if (view.Alive()) view->SetBuyPanelLayout();
  }(self)
                                                       .Forget();
}

void LobbyDeckEquipView::PresetInit() {
  for (int i = 0; i < Const::MAX_PRESET_COUNT; ++i) {
    engine::GameObject* o = engine::Resources::Instantiate(PresetSlotView::Template, PresetParent.Get());
    PresetSlotView* slot = o ? o->GetComponent<PresetSlotView>() : nullptr;
    if (!slot) break;
    // The middle button on the parent, the others a button's width and a gap to each side.
    const float w = o->GetTransform().SizeDelta().x;
    // With a button 100 wide and spaceW 20, indices 0, 1 and 2 land at x = -120, 0 and 120.
    o->GetTransform().SetAnchoredPosition({(w + spaceW) * static_cast<float>(i - 1), 0.f});
    slot->Init(i);
    PresetBtnList.emplace_back(slot);
  }
}

engine::GameObject* LobbyDeckEquipView::CategoryButton(BtnType type) const {
  switch (type) {
    case BtnType::AllView: return AllViewBtn.Get();
    case BtnType::Creature: return CreatureViewBtn.Get();
    case BtnType::Treasure: return TreasureViewBtn.Get();
    case BtnType::Event: return EventViewBtn.Get();
  }
  // Reached only by a value outside the enum; the sprite helper in OnChangeDeckCategory skips a
  // null button.
  return nullptr;
}

// Records the filter and repaints the buttons. It does not decide which cards pass: CardShowType
// is kept for the code that lays the tiles out.
void LobbyDeckEquipView::OnChangeDeckCategory(BtnType type, engine::GameObject* selectBtn) {
  auto sprite = [](engine::GameObject* b, const std::string& key) {
    if (b) lobby_view::SetSprite(engine::Weak<engine::ui::Image>(b->GetComponent<engine::ui::Image>()), key);
  };
  sprite(cashingSelectBtn.Get(), unSelectButton);
  for (BtnType t : {BtnType::AllView, BtnType::Creature, BtnType::Treasure, BtnType::Event})
    if (CategoryButton(t) != selectBtn) sprite(CategoryButton(t), unSelectButton);
  // Painted last because selectBtn may also be the cached button, which was just set to the
  // unselected sprite.
  sprite(selectBtn, selectButton);
  cashingSelectBtn = selectBtn;
  CardShowType = type;
  for (const auto& t : CardEquipViews)
    if (CardEquipView* tile = t.Get()) {
      // Whatever its state before, each living tile ends up active.
      tile->Owner()->SetActive(false);
      tile->Owner()->SetActive(true);
    }
}

void LobbyDeckEquipView::RemoveEquipCard(int cardIndex) {
  // An index without a tile is ignored, which also covers a list cut short in Init.
  if (cardIndex < 0 || cardIndex >= static_cast<int>(CardEquipViews.size())) return;
  if (CardEquipView* tile = CardEquipViews[static_cast<size_t>(cardIndex)].Get()) tile->Clear();
}

void LobbyDeckEquipView::SetDeckName(const CharacterData& character) {
  // No space is added after the closing quote, so one that a language needs has to be part of the
  // DECK_OF text.
  lobby_view::SetText(NameText, "\"" + lobby_view::CharacterText(character.num, "NAME", character.name) + "\"" +
                                    StrMeta::Get("DECK_OF"));
}

// With no selected character the deck name and style keep their last text, and just the fixed
// labels and the tiles are refreshed.
void LobbyDeckEquipView::LanguageUpdate(const CharacterData* selected) {
  if (selected) {
    SetDeckName(*selected);
    lobby_view::SetText(txt_CharacterType, lobby_view::CharacterText(selected->num, "STYLE", selected->style));
  }
  lobby_view::SetText(txt_All, StrMeta::Get("DECK_FILTER_ALL"));
  lobby_view::SetText(txt_Creature, StrMeta::Get("DECK_FILTER_CREATURE"));
  lobby_view::SetText(txt_Treasure, StrMeta::Get("DECK_FILTER_TREASURE"));
  lobby_view::SetText(txt_Event, StrMeta::Get("DECK_FILTER_EVENT"));
  lobby_view::SetText(txt_Buy, StrMeta::Get("BUY"));
  lobby_view::SetText(txt_DetailCardsInfo, StrMeta::Get("CARD_LIST"));
  for (const auto& t : CardEquipViews)
    if (CardEquipView* tile = t.Get()) tile->LanguageUpdate();
}

void LobbyDeckEquipView::SelectPreset(int index) {
  // All slots are cleared first, so an index out of range leaves no preset marked.
  for (const auto& p : PresetBtnList)
    if (PresetSlotView* slot = p.Get()) slot->UnSelectedSlot();
  if (index >= 0 && index < static_cast<int>(PresetBtnList.size()))
    if (PresetSlotView* slot = PresetBtnList[static_cast<size_t>(index)].Get()) slot->SelectSlot();
}

void LobbyDeckEquipView::UnLockPresetImage(int index, bool isBuy) {
  if (index >= 0 && index < static_cast<int>(PresetBtnList.size()))
    if (PresetSlotView* slot = PresetBtnList[static_cast<size_t>(index)].Get()) slot->SetBuyPresetSlot(isBuy);
}

task::Task<void> LobbyDeckEquipView::BuyCharacterViewInit() {
  // The component can be destroyed during a load, so members are reached through this weak
  // reference after each wait, and only once it is known to be alive.
  engine::Weak<LobbyDeckEquipView> self(this);
  engine::GameObject* parent = grid.Get() ? grid->Owner() : nullptr;
  for (int i = 0; i < MiniTileCount; ++i) {
    MiniDeckView* tile = co_await GResourceManager::LoadPrefab<MiniDeckView>(MiniDeckView::PrefabPath, parent);
    if (!self.Alive()) co_return;
    if (!tile) break;
    tile->Init(i);
    self->miniViewList.emplace_back(tile);
  }
}

// Solves for the cell width that leaves GridLeftOver free beside four columns. With an area 545
// wide, cells 110 by 132 and spacing 10, the leftover is 545 - 470 = 75, so each cell gains 30 / 4
// and becomes 117.5 wide and 141 high.
void LobbyDeckEquipView::SetBuyPanelLayout() {
  engine::widgets::GridLayoutGroup* g = grid.Get();
  engine::GameObject* area = rt_GridSizeDefault.Get();
  if (!g || !area) return;
  const engine::Vec2 cell = g->CellSize();
  const float leftover = area->GetTransform().Size().x - (4.f * cell.x + 3.f * g->Spacing().x);
  // A grid that already fits is left alone, and the width check keeps the division below away from
  // zero.
  if (leftover == GridLeftOver || cell.x <= 0) return;
  const float width = cell.x + (leftover - GridLeftOver) / 4.f;
  g->SetCellSize({width, cell.y * width / cell.x});
}

// The character is taken by value because the coroutine outlives the call, and a reference could
// dangle after the first wait.
task::Task<void> LobbyDeckEquipView::ShowBuyCharacterView(CharacterData character) {
  const uint64_t serial = ++buyPanelSerial_;
  engine::Weak<LobbyDeckEquipView> self(this);
  lobby_view::SetText(txt_BuyPrice, std::string(Const::TEXT_SPRITE_DIA) + " " + ThousandsText(character.price));
  lobby_view::SetText(txt_CharacterType, lobby_view::CharacterText(character.num, "STYLE", character.style));
  SetDeckName(character);
  // Removes the last character's picture so that it does not stand beside the new name while the
  // new one loads.
  if (auto* img = img_Character.Get()) img->SetTexture(nullptr);
  GResourceManager::LoadAssetAsync<engine::render::TexturePtr>(
      "Characters/character_" + character.spriteName + ".png", [self, serial](engine::render::TexturePtr texture) {
        // A picture that arrives after another character was shown, or after the panel was closed,
        // is dropped.
        if (self.Alive() && self->buyPanelSerial_ == serial)
          if (auto* img = self->img_Character.Get()) img->SetTexture(std::move(texture));
      });
  lobby_view::SetActive(goCharacterBuyPanel, true);
  const std::vector<int64_t> cards =
      FacadeManager::Meta ? FacadeManager::Meta->Card->GetMyThemaCardIDs(character.thema) : std::vector<int64_t>{};
  // The starter cards go on the small tiles once they all exist.
  while (self.Alive() && self->miniViewList.size() < static_cast<size_t>(MiniTileCount)) co_await task::Delay(0.1, self);
  // The wait may have outlasted the component or this request; writing on would put old cards on a
  // newer panel.
  if (!self.Alive() || self->buyPanelSerial_ != serial) co_return;
  for (size_t i = 0; i < self->miniViewList.size(); ++i) {
    MiniDeckView* tile = self->miniViewList[i].Get();
    if (!tile) continue;
    // Tiles beyond the list are hidden: with 10 starter cards, the tiles at 10 and 11 go off.
    // Without metadata the list is empty and all of them do.
    tile->Owner()->SetActive(i < cards.size());
    if (i < cards.size()) tile->SetCard(cards[i], false);
  }
}

void LobbyDeckEquipView::ShowEquipCardView() {
  // Makes a pending picture load or card fill give up, since its serial no longer matches.
  ++buyPanelSerial_;
  lobby_view::SetActive(goCharacterBuyPanel, false);
}

bool LobbyDeckEquipView::IsBuyPanelShown() const {
  const engine::GameObject* p = goCharacterBuyPanel.Get();
  return p && p->ActiveSelf();
}
