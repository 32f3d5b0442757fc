/*
 * Plays the presentation of a bought character as one coroutine: Show resets the popup and starts
 * Present, which fills the texts and pictures, flashes, slides the tiles in and at last shows the
 * close button. Initialize must have collected tiles_ and home_ first; the two vectors share an
 * index, and home_ keeps the resting place each tile returns to. The tweens run beside the
 * coroutine, so its delays have to match their durations. Close resets the state and then runs the
 * opener's action.
 */
#include "client/shop/popup_sub_buy_character.h"

#include "client/data/card_meta_data.h"
#include "client/data/meta_data_manager.h"
#include "client/data/str_meta.h"
#include "client/framework/UI/flow_manager.h"
#include "client/framework/facade_manager.h"
#include "client/framework/sound_manager.h"
#include "client/shop/shop_view.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/rich_text.h"
#include "platform/task/waits.h"
#include "platform/tween/stream.h"

namespace {
void Sound(const char* name) {
  if (auto* s = FacadeManager::Sound.Get()) s->PlaySFX(std::string(name));
}
void Alpha(engine::GameObject* o, float a) {
  if (auto* g = o ? o->GetComponent<engine::ui::CanvasGroup>() : nullptr) g->SetAlpha(a);
}
}  // namespace

void PopupSubBuyCharacter::Initialize() {
  PopupSub::Initialize();
  if (!built_) {
    built_ = true;
    // Tiles are found by name from Card0 upwards, and the search ends at the first missing number:
    // with Card0, Card1 and Card3, only two are collected.
    for (int i = 0;; ++i) {
      engine::GameObject* tile = Cards.Get() ? Cards->Find("Card" + std::to_string(i)) : nullptr;
      if (!tile) break;
      tiles_.emplace_back(tile);
      home_.push_back(tile->GetTransform().AnchoredPosition());
    }
    shop_view::OnClick(Btn_Close.Get(), this, [this] { Close(); });
  }
  Reset();
}

void PopupSubBuyCharacter::Reset() {
  // The button stays hidden until Present ends, so the presentation can't be closed by it halfway.
  shop_view::SetActive(Btn_Close.Get(), false);
  if (auto* b = img_Blink.Get()) b->SetColor({1, 1, 1, 0});
  for (auto* t : {&txt_Name, &txt_Type, &txt_Level}) shop_view::SetText(t->Get(), "");
  presented_ = false;
  shown_ = 0;
}

void PopupSubBuyCharacter::Close() {
  Reset();
  if (FacadeManager::Flow) FacadeManager::Flow->CloseSubPopup(PopupStyle::SubLobbyBuyCharacter);
  // The opener's action runs once; a later showing needs a new one.
  auto action = std::move(closeAction_);
  // A moved-from std::function has no specified content, so it is emptied explicitly. The action
  // runs from the local copy, which lets it set a new closeAction_ without losing it.
  closeAction_ = nullptr;
  if (action) action();
}

void PopupSubBuyCharacter::Show(const PopupData& data) {
  PopupSub::Show(data);
  const Args* args = data.Get<Args>();
  if (!args) return;
  Reset();
  Present(args->character).Forget();
}

// The character is taken by value because the coroutine goes on after Show has returned, when the
// popup's data may no longer exist.
task::Task<void> PopupSubBuyCharacter::Present(CharacterData c) {
  engine::Weak<PopupSubBuyCharacter> self(this);
  shop_view::SetText(txt_Close.Get(), StrMeta::Get("CONFIRM"));
  shop_view::SetText(txt_Name.Get(), StrMeta::Get(std::to_string(c.num) + "_NAME"));
  shop_view::SetText(txt_Type.Get(), StrMeta::Get(std::to_string(c.num) + "_STYLE"));
  shop_view::SetText(txt_Level.Get(), "Lv 1");
  if (auto* back = img_BackColor.Get())
    if (auto color = engine::ui::ParseColor("#" + c.backColor)) back->SetColor(*color);
  shop_view::SetSprite(img_Charcater.Get(), "UI/Lobby/portrait_" + c.spriteName + ".png");
  MetaDataManager* meta = FacadeManager::Meta;
  const std::vector<int64_t> ids = meta ? meta->Card->GetMyThemaCardIDs(c.thema) : std::vector<int64_t>{};
  for (size_t i = 0; i < tiles_.size(); ++i) {
    engine::GameObject* tile = tiles_[i].Get();
    if (!tile) continue;
    // Each tile starts transparent and SLIDE (150) below its resting place; one resting at y = 0
    // starts at -150.
    Alpha(tile, 0.f);
    tile->GetTransform().SetAnchoredPosition({home_[i].x, home_[i].y - SLIDE});
    // ids is empty when there is no meta, so meta can be used inside this branch. Tiles beyond the
    // last id keep the picture and text they had.
    if (i < ids.size()) {
      shop_view::SetSprite(shop_view::Child<engine::ui::Image>(tile, "img_Card"), CardMetaData::GetCardSpritePath(ids[i], false));
      const CardData* card = meta->Card->Get(ids[i]);
      shop_view::SetText(shop_view::Child<engine::ui::Text>(tile, "txt_Card"), card ? engine::ui::EscapeRichText(card->name) : "");
    }
  }
  engine::Weak<engine::ui::Image> blink(img_Blink.Get());
  auto flash = [blink](float a) {
    if (auto* b = blink.Get()) b->SetColor({1, 1, 1, a});
  };
  co_await task::Delay(0.35, self);
  Sound("lobby_buy_character_blink");
  // The flash rises for 0.35 s and falls for 0.35 s; the second tween starts only after the first
  // one's time, or both would set the same alpha.
  tween::Tween(0.35f, 0.f, 1.f, tween::Curve::Linear, self).Subscribe([flash](const float& a) { flash(a); });
  co_await task::Delay(0.35, self);
  tween::Tween(0.35f, 1.f, 0.f, tween::Curve::Linear, self).Subscribe([flash](const float& a) { flash(a); });
  co_await task::Delay(0.35, self);
  co_await task::Delay(0.525, self);
  // Every tile fades and slides, the ones without a card too.
  for (size_t i = 0; i < tiles_.size(); ++i) {
    engine::Weak<engine::GameObject> tile(tiles_[i].Get());
    if (!tile.Get()) continue;
    Sound("lobby_card_slide");
    const engine::Vec2 to = home_[i];
    tween::Tween(0.3f, 0.f, 1.f, tween::Curve::Linear, self).Subscribe([tile](const float& a) { Alpha(tile.Get(), a); });
    tween::Tween(0.45f, to.y - SLIDE, to.y, tween::Curve::InCubic, self).Subscribe([tile, to](const float& y) {
      if (auto* t = tile.Get()) t->GetTransform().SetAnchoredPosition({to.x, y});
    });
    ++shown_;
    // The next tile starts 0.075 s later, long before this one's 0.45 s slide ends, so several
    // move at once: the third starts 0.15 s after the first.
    co_await task::Delay(0.075, self);
  }
  // The last tile's slide takes 0.45 s. After it every tile is put exactly in its final state,
  // whatever the tweens' last step was.
  co_await task::Delay(0.45, self);
  for (size_t i = 0; i < tiles_.size(); ++i)
    if (auto* t = tiles_[i].Get()) {
      Alpha(t, 1.f);
      t->GetTransform().SetAnchoredPosition(home_[i]);
    }
  co_await task::Delay(0.25, self);
  shop_view::SetActive(Btn_Close.Get(), true);
  presented_ = true;
}
