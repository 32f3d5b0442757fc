#pragma once
// The lobby's one card widget: the card's picture, its credit, its element with the power,
// its category, its grade (name and frame colour), and for the player's own cards the level
// progress, the level-up mark and the support marker. It can blink to mark a replace target.
// `MiniDeckView` is the same tile drawn small (the character buy panel).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/widgets/slider.h"
#include "platform/task/task.h"

class CardData;

class CardEquipView : public engine::Component {
 public:
  const char* TypeName() const override { return "CardEquipView"; }
  static constexpr const char* Template = "UI/Lobby/CardEquipView";

  engine::Weak<engine::ui::RawImage> CardImage;
  engine::Weak<engine::ui::Image> TouchImage;
  engine::Weak<engine::GameObject> CardParent;
  engine::Weak<engine::ui::Text> CardMana, ElementPower, TxT_Grade;
  engine::Weak<engine::ui::Image> CardType, CardElement, CardElementShadow, Grade;
  engine::Weak<engine::ui::Text> ProgressText;
  engine::Weak<engine::widgets::Slider> SliderProgress;
  engine::Weak<engine::GameObject> Go_LevelUpIcon, AnotherThemaRect;
  engine::Weak<engine::ui::Text> AnotherThemaText;
  engine::Weak<engine::ui::Image> Splash;
  engine::Weak<engine::ui::Text> txt_Name, txt_Level;
  // One colour per grade from Common on (the screen template's).
  std::vector<engine::Color> colors;

  // Empties the tile and gives it its index; with a sprite key the touch image shows it as
  // the tile's back.
  void Init(int index, const std::string& backSprite = {});
  void Clear() { Init(cardIndex_); }
  // Shows a card (an id of 0 or below empties the tile). `supportCardsIds` (the preset's
  // support cards, or none) and `maxSupportCardCnt` feed the support marker.
  void SetCard(int64_t cardId, bool isGradeShow, const std::vector<int64_t>* supportCardsIds = nullptr,
               int maxSupportCardCnt = 0);
  // The level, the experience and the support marker read again.
  void RefreshCardUpdate(const std::vector<int64_t>* supportCardsIds = nullptr, int maxSupportCardCnt = 0);
  void CheckAndShowAnotherThemaInfo(const std::vector<int64_t>* anotherThemaCardIDs, int limit);
  // Marks a replace target: the splash pulses to half opacity and back every 3 s while on.
  // Off hides it at once; the running cycle then ends on its own.
  void Blink(bool on);
  void SetAlpha(float alpha);
  void LanguageUpdate();

  bool IsAnotherThemaCard() const;
  bool IsBlinking() const { return isBlink_; }
  bool IsSet() const { return isSetting_; }
  bool CanCardLevelUp() const { return canCardUp_; }
  int GetIndex() const { return cardIndex_; }
  int64_t GetCardID() const { return cardID_; }
  int GetCardLevel() const { return cardLevel_; }
  const std::string& GetCardName() const { return cardName_; }
  // The picture shown, once loaded (the tooltip and the replace banner show it too).
  engine::render::TexturePtr Picture() const;

  // Called with the tile on a tap of its touch image.
  std::function<void(CardEquipView&)> onClick;

  // A new tile from its template under `parent`, drawn at `scale`.
  static CardEquipView* Create(engine::GameObject* parent, float scale = 1.f, const char* templateKey = Template);

 protected:
  void Start() override;

 private:
  void ShowGrade(bool show);
  task::Task<void> BlinkCycles();
  int cardIndex_ = 0;
  int64_t cardID_ = 0;
  int cardLevel_ = 0;
  std::string cardName_;
  bool isBlink_ = false, cycling_ = false, canCardUp_ = false, isSetting_ = false;
  uint64_t pictureSerial_ = 0;  // a picture that arrives for an earlier card is dropped
};

class MiniDeckView : public CardEquipView {
 public:
  const char* TypeName() const override { return "MiniDeckView"; }
  static constexpr const char* PrefabPath = "UI/Lobby/MiniDeckView.prefab";
};
