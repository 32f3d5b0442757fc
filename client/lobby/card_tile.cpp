/*
 * Draws one card, or an empty slot, in a single pass: Set switches the parts on or off by whether
 * there is a card, then fills them from the card, the level data and the account's record. Set
 * also ends a blink and hides the support marker, so SetSupportMarker and Blink have to come after
 * it. BlinkCycles runs on between calls and is steered by Blink through blink_ and cycling_.
 */
#include "client/lobby/card_tile.h"

#include "client/data/account_data.h"
#include "client/data/card_meta_data.h"
#include "client/data/level_meta_data.h"
#include "client/data/meta_data_manager.h"
#include "client/lobby/card_tile_texts.h"
#include "client/lobby/lobby_view_util.h"
#include "platform/engine/templates/resources.h"
#include "platform/engine/transform.h"
#include "platform/task/waits.h"
#include "platform/tween/stream.h"

#include <algorithm>

void CardTile::Start() {
  lobby_view::OnClick(Owner(), [this] {
    if (cardId_ != 0 && onClick) onClick(cardId_);
  });
}

void CardTile::Set(const CardData* card, MetaDataManager& meta, AccountData& account) {
  Blink(false);
  // 0 stands for the empty slot; the click handler and ShowsSupportMarker both test for it.
  cardId_ = card ? card->num : 0;
  lobby_view::SetActive(obj_Empty, card == nullptr);
  for (auto* o : {img_Frame.Get() ? img_Frame->Owner() : nullptr, img_Icon.Get() ? img_Icon->Owner() : nullptr})
    if (o) o->SetActive(card != nullptr);
  for (const auto* t : {&txt_Cost, &txt_Name, &txt_Level, &txt_Progress})
    if (auto* text = t->Get()) text->Owner()->SetActive(card != nullptr);
  if (auto* g = img_Gauge.Get()) g->Owner()->SetActive(card != nullptr);
  SetSupportMarker("");
  if (!card) return;
  lobby_view::SetSprite(img_Frame, lobby_view::ElementFrameKey(card->firewallType));
  lobby_view::SetSprite(img_Icon, lobby_view::CategoryIconKey(card->cardCategory, card->firewallType));
  lobby_view::SetText(txt_Cost, std::to_string(card->credit));
  lobby_view::SetText(txt_Name, card->name);
  CardData levelled = *card;
  const CardDB* owned = account.GetMyCardDB(card->num);
  // A card the account doesn't own is shown at level 1.
  const int level = owned ? owned->Level.Level : 1;
  lobby_view::SetText(txt_Level, "Lv." + std::to_string(level));
  // For a card not owned this keeps its defaults: an empty text and 0 of 1, which draws an empty
  // gauge.
  CardProgress progress;
  if (meta.Level && owned) {
    progress = CardProgressOf(meta.Level->IsCardMaxLevel(levelled), meta.Level->GetCardCurExp(levelled),
                              meta.Level->GetCardNeedExp(levelled));
  }
  lobby_view::SetText(txt_Progress, progress.text);
  // 30 of 50 fills 0.6 of the gauge, and 70 of 50 is held at 1. A need of 0 counts as full, which
  // also avoids dividing by zero.
  if (auto* g = img_Gauge.Get()) g->SetFillAmount(progress.max > 0 ? std::min(1.f, progress.value / progress.max) : 1.f);
}

// An empty text means no marker, the same rule by which SupportMarkerText reports a card outside
// the support list.
void CardTile::SetSupportMarker(const std::string& text) {
  lobby_view::SetActive(obj_Support, !text.empty());
  lobby_view::SetText(txt_Support, text);
}

bool CardTile::ShowsSupportMarker() const {
  const engine::GameObject* marker = obj_Support.Get();
  return cardId_ != 0 && marker && marker->ActiveSelf();
}

void CardTile::Blink(bool on) {
  blink_ = on;
  engine::ui::Image* splash = img_Splash.Get();
  if (!splash) return;
  splash->SetAlpha(0.f);
  splash->Owner()->SetActive(on);
  // While an earlier pulse is still finishing its cycle, setting blink_ is enough to keep it
  // going; a second one would fight over the same alpha.
  if (on && !cycling_) BlinkCycles().Forget();
}

task::Task<void> CardTile::BlinkCycles() {
  engine::Weak<CardTile> self(this);
  cycling_ = true;
  // The flag is read before each cycle, so a tile switched off and on again within one cycle
  // keeps a single pulse running.
  while (self.Alive() && self->blink_) {
    // The fade holds the image itself, weakly, so a step that runs after the image is gone does
    // nothing. It is fetched again for each cycle.
    engine::Weak<engine::ui::Image> splash(self->img_Splash.Get());
    auto fade = [splash](const float& a) {
      if (auto* s = splash.Get()) s->SetAlpha(a);
    };
    tween::Tween(0.75f, 0.f, 0.5f, tween::Curve::Linear, self).Subscribe(fade);
    co_await task::Delay(1.5, self);
    // Checked after the wait, since the tile may have gone and the tween below is tied to it.
    if (!self.Alive()) co_return;
    tween::Tween(0.75f, 0.5f, 0.f, tween::Curve::Linear, self).Subscribe(fade);
    co_await task::Delay(1.5, self);
  }
  if (self.Alive()) self->cycling_ = false;
}

CardTile* CardTile::Create(engine::GameObject* parent, engine::Vec2 position, float scale) {
  engine::GameObject* o = engine::Resources::Instantiate(Template, parent);
  if (!o) return nullptr;
  engine::Transform& t = o->GetTransform();
  t.SetAnchoredPosition(position);
  t.SetLocalScale({scale, scale, 1.f});
  return o->GetComponent<CardTile>();
}
