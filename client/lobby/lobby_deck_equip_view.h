#pragma once
// The deck page's equip area as drawn: the deck's name, the three preset buttons, the support
// button, the average credit, the category filter, the 12 equip tiles (the first eight a deck
// needs on one back, the four more it may hold on another), and the buy panel that covers the
// tiles while the character is not bought (its picture, style, price and starter cards).
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/text.h"
#include "platform/task/task.h"

class CardEquipView;
class CharacterData;
class MiniDeckView;
class PresetSlotView;
namespace engine::widgets {
class GridLayoutGroup;
}

class LobbyDeckEquipView : public engine::Component {
 public:
  enum class BtnType { AllView = 0, Creature = 1, Treasure = 2, Event = 3 };
  const char* TypeName() const override { return "LobbyDeckEquipView"; }
  static constexpr int TileCount = 12;
  static constexpr int MiniTileCount = 12;
  static constexpr float GridLeftOver = 45.f;

  engine::Weak<engine::GameObject> AnotherThemaCardBtn, AllViewBtn, CreatureViewBtn, TreasureViewBtn, EventViewBtn, HintBtn;
  engine::Weak<engine::ui::Text> NameText, TotalManaText, txt_Support, txt_All, txt_Creature, txt_Treasure, txt_Event;
  engine::Weak<engine::GameObject> DeckDevilParent, PresetParent;
  // Sprite keys (screen template).
  std::string selectButton, unSelectButton, minBack, maxBack;
  float spaceW = 20;
  // The buy panel.
  engine::Weak<engine::GameObject> goCharacterBuyPanel, rt_GridSizeDefault, Btn_Buy, Btn_DetailCardsInfo;
  engine::Weak<engine::widgets::GridLayoutGroup> grid;
  engine::Weak<engine::ui::Text> txt_BuyPrice, txt_CharacterType, txt_Buy, txt_DetailCardsInfo;
  engine::Weak<engine::ui::RawImage> img_Character;

  std::vector<engine::Weak<CardEquipView>> CardEquipViews;  // the one list both sides use
  std::vector<engine::Weak<PresetSlotView>> PresetBtnList;
  std::vector<engine::Weak<MiniDeckView>> miniViewList;
  BtnType CardShowType = BtnType::AllView;
  engine::Weak<engine::GameObject> cashingSelectBtn;

  void Init();
  void OnChangeDeckCategory(BtnType type, engine::GameObject* selectBtn);
  engine::GameObject* CategoryButton(BtnType type) const;
  void RemoveEquipCard(int cardIndex);
  void LanguageUpdate(const CharacterData* selected);
  // The deck's name: the character's name in quotes, then "'s deck".
  void SetDeckName(const CharacterData& character);
  void SelectPreset(int index);
  void UnLockPresetImage(int index, bool isBuy);
  task::Task<void> ShowBuyCharacterView(CharacterData character);
  void ShowEquipCardView();
  bool IsBuyPanelShown() const;
  // The grid's cells sized so that 45 units of the panel's grid area are left over.
  void SetBuyPanelLayout();

 protected:
  void Start() override;

 private:
  void PresetInit();
  task::Task<void> BuyCharacterViewInit();
  uint64_t buyPanelSerial_ = 0;
};
