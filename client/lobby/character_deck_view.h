#pragma once
// One character card of the deck page's carousel: the character's picture on its own colour,
// its style, level, score and a lock while it is not bought. In the middle the card is large
// and shows its style with the level at the bottom; elsewhere it is small with the level on top.
#include <cstdint>

#include "client/data/records.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/widgets/layout.h"

class CharacterDeckView : public engine::Component {
 public:
  const char* TypeName() const override { return "CharacterDeckView"; }
  static constexpr const char* Template = "UI/Lobby/CharacterDeckView";
  static constexpr float FadeSeconds = 0.35f;
  engine::Weak<engine::ui::Image> BaseButton, CharacterImage, Img_CharacterType;
  engine::Weak<engine::GameObject> Lock;
  engine::Weak<engine::ui::Text> TxTCharacterType, TxTCharacterLevelBottom, TxTCharacterLevelTop, CharacterRating;
  engine::Weak<engine::widgets::LayoutElement> layout;
  // The visible card (the first child), whose side insets make the frame around it.
  engine::Weak<engine::GameObject> rectTf;

  void Init(int index, const CharacterData& data);
  // Level, score and lock from the account's record of the character.
  void RefreshInfo();
  // The level on top (a small card) or the level at the bottom with the style (the middle one).
  void SetActiveTop(bool flag);
  void LanguageUpdate();
  void SetLayoutWidth(float w);
  void SetLayoutHeight(float h);
  void SetRect(float size);
  float LayoutWidth() const;
  float LayoutHeight() const;
  float RectInset() const { return inset_; }
  int Index() const { return myIndex_; }
  const CharacterData& Data() const { return characterData_; }
  bool IsTopShown() const { return top_; }

 private:
  int myIndex_ = 0;
  CharacterData characterData_;
  float inset_ = 10.f;
  bool top_ = true;
  uint64_t fadeSerial_ = 0;
};
