/*
 * Shows one character on a carousel card and switches it between the small and the middle look.
 * Init stores the character first, because LanguageUpdate and RefreshInfo read it from
 * characterData_, and starts the card in the small look. Later calls can refresh the account's
 * numbers, the language or the look separately. The layout setters only store sizes in the layout
 * element and the inset of the visible card; they don't animate anything themselves.
 */
#include "client/lobby/character_deck_view.h"

#include "client/data/account_data.h"
#include "client/data/str_meta.h"
#include "client/framework/UI/widgets/color_convert.h"
#include "client/framework/data_facade.h"
#include "client/lobby/lobby_view_util.h"
#include "platform/tween/stream.h"

void CharacterDeckView::Init(int index, const CharacterData& data) {
  myIndex_ = index;
  characterData_ = data;
  LanguageUpdate();
  if (auto* b = BaseButton.Get()) b->SetColor(ColorConvert::HexToColor(data.backColor));
  lobby_view::SetSprite(Img_CharacterType, data.races == RacesType::Runner ? "UI/Lobby/badge_runner.png" : "UI/Lobby/badge_demon.png");
  // The race text is looked up by name under the badge; a template without it just shows the
  // badge.
  if (engine::GameObject* badge = Img_CharacterType.Get() ? Img_CharacterType->Owner()->Find("txt_Race") : nullptr)
    if (auto* t = badge->GetComponent<engine::ui::Text>()) t->SetText(StrMeta::Get(data.races == RacesType::Runner ? "RUNNER" : "DEMON"));
  SetActiveTop(true);
  lobby_view::SetSprite(CharacterImage, lobby_view::PortraitKey(data.spriteName));
  RefreshInfo();
}

// Without an account record the card shows level 0, score 0 and the lock. A record that isn't
// bought keeps the lock too, but shows its own level and score.
void CharacterDeckView::RefreshInfo() {
  const NetworkBE::CharacterDB* record = DataFacade::Account().GetMyCharacterDB(characterData_.num);
  const std::string level = "LV " + std::to_string(record ? record->Level.Level : 0);
  lobby_view::SetText(TxTCharacterLevelTop, level);
  lobby_view::SetText(TxTCharacterLevelBottom, level);
  lobby_view::SetText(CharacterRating, std::to_string(record ? record->Score : 0));
  lobby_view::SetActive(Lock, !(record && record->IsBuy));
}

void CharacterDeckView::LanguageUpdate() {
  lobby_view::SetText(TxTCharacterType, lobby_view::CharacterText(characterData_.num, "STYLE", characterData_.style));
}

// The objects switch at once and only the alpha takes FadeSeconds. For a small card the bottom
// level is therefore gone immediately, and the style text, which stays active, is what is seen
// fading.
void CharacterDeckView::SetActiveTop(bool flag) {
  top_ = flag;
  if (auto* t = TxTCharacterLevelTop.Get()) t->Owner()->SetActive(flag);
  if (auto* t = TxTCharacterLevelBottom.Get()) t->Owner()->SetActive(!flag);
  if (auto* i = Img_CharacterType.Get()) i->Owner()->SetActive(!flag);
  // A small card has no room for the rating beside its level; the middle card shows it.
  if (auto* r = CharacterRating.Get()) r->Owner()->SetActive(!flag);
  if (auto* t = TxTCharacterType.Get()) t->Owner()->SetActive(true);
  // The bottom texts fade out for a small card and in for the middle one.
  const float from = flag ? 1.f : 0.f, to = flag ? 0.f : 1.f;
  // Each call takes a new serial, so an older fade stops at its next step. Without this, a quick
  // change from small to middle would have two fades writing opposite alphas to the same texts.
  const uint64_t serial = ++fadeSerial_;
  engine::Weak<CharacterDeckView> self(this);
  tween::Stream(FadeSeconds, this).Subscribe([self, serial, from, to](const float& p) {
    CharacterDeckView* v = self.Get();
    if (!v || v->fadeSerial_ != serial) return;
    // A quarter of the way through, a card turning small is at 0.75 and one turning into the
    // middle card at 0.25.
    const float a = tween::Lerp(from, to, p);
    for (auto* t : {v->TxTCharacterLevelBottom.Get(), v->TxTCharacterType.Get()})
      if (t) t->SetAlpha(a);
  });
}

// Minimum and preferred alike: the carousel's row is wider than its view, and its cards keep
// their sizes rather than share the view's width.
void CharacterDeckView::SetLayoutWidth(float w) {
  if (auto* l = layout.Get()) l->min_width = l->preferred_width = w;
}

void CharacterDeckView::SetLayoutHeight(float h) {
  if (auto* l = layout.Get()) l->min_height = l->preferred_height = h;
}

// The preferred size is enough to read back, as the setters keep the minimum equal to it. A card
// without a layout element reports 0.
float CharacterDeckView::LayoutWidth() const { return layout.Get() ? layout->preferred_width : 0.f; }
float CharacterDeckView::LayoutHeight() const { return layout.Get() ? layout->preferred_height : 0.f; }

void CharacterDeckView::SetRect(float size) {
  // Kept even when there is no visible card object, so RectInset returns the last size asked for.
  inset_ = size;
  if (engine::GameObject* r = rectTf.Get()) {
    engine::Transform& t = r->GetTransform();
    // The anchors stretch the card over its parent, so the offsets act as insets from the edges. A
    // size of 10 leaves 10 at the left and right and 5 at the top and bottom.
    t.SetAnchors({0, 0}, {1, 1});
    t.SetOffsets({size, size * 0.5f}, {-size, -size * 0.5f});
  }
}
