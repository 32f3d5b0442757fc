/*
 * Fills and updates one card tile from the card's meta data and the account's record of it.
 * SetCard is the main path: it looks the card up, paints what depends on the card alone, then
 * calls ShowGrade, LanguageUpdate and RefreshCardUpdate, which look it up again through cardID_
 * and so need that set first. Init puts the tile back to empty, and SetCard falls back to it when
 * no card is found. Picture loads and the blink outlive the call that starts them, so they hold
 * weak references and check pictureSerial_ or isBlink_ when they resume.
 */
#include "client/lobby/card_equip_view.h"

#include <algorithm>

#include "client/data/account_data.h"
#include "client/data/card_meta_data.h"
#include "client/data/level_meta_data.h"
#include "client/data/meta_data_manager.h"
#include "client/framework/assets/g_resource_manager.h"
#include "client/framework/const_ui.h"
#include "client/framework/data_facade.h"
#include "client/framework/facade_manager.h"
#include "client/lobby/card_tile_texts.h"
#include "client/lobby/lobby_view_util.h"
#include "platform/engine/templates/resources.h"
#include "platform/task/waits.h"
#include "platform/tween/stream.h"

void CardEquipView::Start() {
  // Taps on the touch image (the whole tile) bubble up to the tile.
  engine::Weak<CardEquipView> self(this);
  // The handler reads onClick at the moment of the tap, so a listener may be set or replaced after
  // Start.
  lobby_view::OnClick(Owner(), [self] {
    if (CardEquipView* v = self.Get(); v && v->onClick) v->onClick(*v);
  });
}

void CardEquipView::Init(int index, const std::string& backSprite) {
  // cycling_ is left alone on purpose of the pulse: one still waiting clears it after it has read
  // isBlink_ as false. Cleared here, it would let Blink start a second pulse beside the first.
  isBlink_ = false;
  // A picture still loading for the previous card now fails its serial check, so it can't appear
  // on the emptied tile.
  ++pictureSerial_;
  if (auto* img = CardImage.Get()) img->SetTexture(nullptr);
  lobby_view::SetText(ProgressText, "");
  if (auto* s = SliderProgress.Get()) s->SetValueWithoutNotify(0.f);
  isSetting_ = false;
  cardID_ = 0;
  cardLevel_ = 0;
  canCardUp_ = false;
  cardName_.clear();
  cardIndex_ = index;
  lobby_view::SetActive(CardParent, false);
  lobby_view::SetActive(AnotherThemaRect, false);
  if (auto* s = Splash.Get()) s->Owner()->SetActive(false);
  if (auto* t = CardMana.Get()) t->Owner()->SetActive(false);
  if (auto* s = CardElementShadow.Get()) s->Owner()->SetActive(false);
  if (auto* c = CardType.Get()) c->Owner()->SetActive(false);
  // Without a key the touch image stays as it is, so Clear keeps the back given earlier.
  if (!backSprite.empty()) lobby_view::SetSprite(TouchImage, backSprite);
}

void CardEquipView::SetCard(int64_t cardId, bool isGradeShow, const std::vector<int64_t>* supportCardsIds,
                            int maxSupportCardCnt) {
  if (auto* s = Splash.Get()) s->Owner()->SetActive(false);
  isBlink_ = false;
  MetaDataManager* meta = FacadeManager::Meta;
  const CardData* card = cardId > 0 && meta ? meta->Card->Get(cardId) : nullptr;
  if (!card) {
    // An id of 0 or below, an id without meta data and a missing meta manager all end here; the
    // tile keeps its index.
    Init(cardIndex_);
    return;
  }
  cardID_ = cardId;
  cardName_ = card->name;
  isSetting_ = true;
  // The picture arrives on a later frame; one meant for an earlier card is dropped.
  const uint64_t serial = ++pictureSerial_;
  // Cleared at once, so the previous card's picture doesn't stand beside the new card's texts
  // during the load.
  if (auto* img = CardImage.Get()) img->SetTexture(nullptr);
  engine::Weak<CardEquipView> self(this);
  GResourceManager::LoadAssetAsync<engine::render::TexturePtr>(
      CardMetaData::GetCardSpritePath(cardId), [self, serial](engine::render::TexturePtr texture) {
        CardEquipView* v = self.Get();
        if (!v || v->pictureSerial_ != serial) return;
        if (auto* img = v->CardImage.Get()) img->SetTexture(std::move(texture));
      });
  lobby_view::SetText(CardMana, std::to_string(card->credit));
  if (auto* t = CardMana.Get()) t->Owner()->SetActive(true);
  // An element card shows its element; any other the core mark, with its shadow only for a
  // Core card.
  if (card->firewallType != ElementType::None) {
    lobby_view::SetSprite(CardElement, lobby_view::CategoryIconKey(CardCategory::Element, card->firewallType));
    if (auto* s = CardElementShadow.Get()) {
      s->Owner()->SetActive(true);
      s->SetEnabled(true);
    }
  } else {
    lobby_view::SetSprite(CardElement, "UI/Lobby/icon_core.png");
    if (auto* s = CardElementShadow.Get()) {
      s->Owner()->SetActive(card->fieldType == FieldType::Core);
      s->SetEnabled(false);
    }
  }
  lobby_view::SetText(ElementPower, std::to_string(card->power));
  lobby_view::SetSprite(CardType, lobby_view::CategoryIconKey(card->cardCategory, ElementType::None));
  if (auto* c = CardType.Get()) c->Owner()->SetActive(true);
  lobby_view::SetActive(CardParent, true);
  ShowGrade(isGradeShow);
  lobby_view::SetText(txt_Name, card->name);
  LanguageUpdate();
  RefreshCardUpdate(supportCardsIds, maxSupportCardCnt);
}

void CardEquipView::ShowGrade(bool show) {
  const CardData* card = FacadeManager::Meta ? FacadeManager::Meta->Card->Get(cardID_) : nullptr;
  if (!card) return;
  if (auto* g = Grade.Get()) {
    g->Owner()->SetActive(show);
    // Grades count from 1 and colours from 0: a grade of value 1 takes colors[0]. A value of 0
    // gives -1 and, like one past the list, leaves the frame's colour unchanged.
    const int i = static_cast<int>(card->grade) - 1;
    if (i >= 0 && i < static_cast<int>(colors.size())) g->SetColor(colors[static_cast<size_t>(i)]);
  }
  if (auto* t = TxT_Grade.Get()) t->Owner()->SetActive(show);
}

// Can be called alone once a card is set, to show a changed account record; on an empty tile it
// does nothing. The support marker is worked out afresh from the arguments, so a call without the
// list hides a marker shown before.
void CardEquipView::RefreshCardUpdate(const std::vector<int64_t>* supportCardsIds, int maxSupportCardCnt) {
  MetaDataManager* meta = FacadeManager::Meta;
  const CardData* card = meta ? meta->Card->Get(cardID_) : nullptr;
  if (!card) return;
  AccountData& account = DataFacade::Account();
  const CardDB* owned = account.GetMyCardDB(cardID_);
  cardLevel_ = owned ? owned->Level.Level : 0;
  lobby_view::SetText(txt_Level, owned ? "Lv." + std::to_string(cardLevel_) : "");
  CheckAndShowAnotherThemaInfo(supportCardsIds, maxSupportCardCnt);
  // A tile without a slider ends here: its progress text, level-up icon and canCardUp_ keep their
  // earlier values.
  if (!SliderProgress.Get()) return;
  CardData levelled = *card;
  const bool max = meta->Level && meta->Level->IsCardMaxLevel(levelled);
  const CardProgress progress =
      CardProgressOf(max, meta->Level ? meta->Level->GetCardCurExp(levelled) : 0, meta->Level ? meta->Level->GetCardNeedExp(levelled) : 0);
  engine::widgets::Slider& slider = *SliderProgress.Get();
  // The range goes in before the value. Otherwise 30 of 50 would be set on a slider still ending
  // at the previous card's maximum, say 20.
  slider.SetMinValue(0.f);
  slider.SetMaxValue(progress.max);
  slider.SetValueWithoutNotify(progress.value);
  lobby_view::SetText(ProgressText, progress.text);
  canCardUp_ = progress.canLevelUp;
  lobby_view::SetActive(Go_LevelUpIcon, canCardUp_);
}

void CardEquipView::CheckAndShowAnotherThemaInfo(const std::vector<int64_t>* anotherThemaCardIDs, int limit) {
  const std::string text = SupportMarkerText(cardID_, anotherThemaCardIDs, limit);
  // An empty tile has the id 0, so the first test keeps the marker off even if the list holds a 0.
  lobby_view::SetActive(AnotherThemaRect, cardID_ > 0 && !text.empty());
  lobby_view::SetText(AnotherThemaText, text);
}

// There is no flag of its own for this: the answer is the marker object's active state, as
// CheckAndShowAnotherThemaInfo or Init last left it.
bool CardEquipView::IsAnotherThemaCard() const {
  const engine::GameObject* marker = AnotherThemaRect.Get();
  return cardID_ > 0 && marker && marker->ActiveSelf();
}

void CardEquipView::LanguageUpdate() {
  const CardData* card = FacadeManager::Meta && cardID_ > 0 ? FacadeManager::Meta->Card->Get(cardID_) : nullptr;
  if (card) lobby_view::SetText(TxT_Grade, Const::GetGrade(card->grade));
}

engine::render::TexturePtr CardEquipView::Picture() const {
  return CardImage.Get() ? CardImage->GetTexture() : nullptr;
}

void CardEquipView::SetAlpha(float alpha) {
  if (auto* s = Splash.Get()) s->SetAlpha(alpha);
}

void CardEquipView::Blink(bool on) {
  isBlink_ = on;
  engine::ui::Image* splash = Splash.Get();
  if (!splash) return;
  // Starts from invisible, so the splash doesn't flash at the opacity where an earlier pulse
  // stopped.
  splash->SetAlpha(0.f);
  splash->Owner()->SetActive(on);
  // Without a splash image this point isn't reached: the flag is kept, but no pulse starts.
  if (on && !cycling_) BlinkCycles().Forget();
}

task::Task<void> CardEquipView::BlinkCycles() {
  engine::Weak<CardEquipView> self(this);
  cycling_ = true;
  // The flag is read before each cycle, so a tile switched off and on again within one cycle
  // keeps a single pulse running.
  while (self.Alive() && self->isBlink_) {
    auto fade = [self](const float& a) {
      if (CardEquipView* v = self.Get()) v->SetAlpha(a);
    };
    // Each fade takes 0.75 s of a 1.5 s wait, so the splash rests 0.75 s at half opacity and later
    // 0.75 s at zero, 3 s in all.
    tween::Tween(0.75f, 0.f, 0.5f, tween::Curve::Linear, self).Subscribe(fade);
    co_await task::Delay(1.5, self);
    // The tile may be destroyed during the wait, so members are reached only through self after
    // it. isBlink_ isn't read here; a switch-off takes effect at the end of the cycle, with the
    // splash already hidden by Blink.
    if (!self.Alive()) co_return;
    tween::Tween(0.75f, 0.5f, 0.f, tween::Curve::Linear, self).Subscribe(fade);
    co_await task::Delay(1.5, self);
  }
  // Lets the next Blink(true) start a new pulse.
  if (self.Alive()) self->cycling_ = false;
}

// Can return null, so callers have to check the result before using the tile.
CardEquipView* CardEquipView::Create(engine::GameObject* parent, float scale, const char* templateKey) {
  engine::GameObject* o = engine::Resources::Instantiate(templateKey, parent);
  if (!o) return nullptr;
  o->GetTransform().SetLocalScale({scale, scale, 1.f});
  return o->GetComponent<CardEquipView>();
}
