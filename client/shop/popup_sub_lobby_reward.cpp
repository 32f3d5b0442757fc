/*
 * Reveals a list of rewards in two stages: a box that waits for the open button, then cards that
 * fly one by one into a scrolling grid. Show copies the rewards, puts every view back to its
 * starting state and fills the texts; OnClickOpenBtn starts Reveal, a coroutine that runs the
 * whole animation and shows the close button at its end. rewards_ and views_ share an index, and
 * Home turns that index into a place in the grid. Nothing is granted here: the account is only
 * read, for card levels. landed_, opened_ and finished_ record how far the reveal has come.
 */
#include "client/shop/popup_sub_lobby_reward.h"

#include <algorithm>
#include <cmath>

#include "client/data/account_data.h"
#include "client/data/card_meta_data.h"
#include "client/data/const.h"
#include "client/data/level_meta_data.h"
#include "client/data/meta_data_manager.h"
#include "client/data/str_meta.h"
#include "client/framework/UI/flow_manager.h"
#include "client/framework/data_facade.h"
#include "client/framework/facade_manager.h"
#include "client/framework/sound_manager.h"
#include "client/shop/shop_view.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/canvas.h"
#include "platform/task/waits.h"
#include "platform/tween/stream.h"

using shop_view::Child;

namespace {
void Sound(const char* name) {
  if (auto* s = FacadeManager::Sound.Get()) s->PlaySFX(std::string(name));
}
void Scale(engine::GameObject* o, float s) {
  if (o) o->GetTransform().SetLocalScale({s, s, 1.f});
}
}  // namespace

// A card reward of 3 gives "x3", with the exchange sprite added when overMax is set; 500 coins
// give "500 " and the GOLD text. Other types give an empty string.
std::string PopupSubLobbyReward::AmountText(const RewardElementDB& reward, bool overMax) {
  switch (reward.RewardType) {
    case RewardType::Card:
      return "x" + std::to_string(reward.Amount) + (overMax ? std::string(Const::TEXT_SPRITE_EXCHANGE) : "");
    case RewardType::Coin: return std::to_string(reward.Amount) + " " + StrMeta::Get("GOLD");
    case RewardType::FreeDia: return std::to_string(reward.Amount) + " " + StrMeta::Get("DIA");
    default: return "";
  }
}

void PopupSubLobbyReward::Initialize() {
  PopupSub::Initialize();
  if (built_) return;
  built_ = true;
  // Views are collected from Reward0 upwards until a number is missing, so the layout decides how
  // many rewards can be shown.
  for (int i = 0;; ++i) {
    engine::GameObject* v = Content.Get() ? Content->Find("Reward" + std::to_string(i)) : nullptr;
    if (!v) break;
    views_.emplace_back(v);
  }
  shop_view::OnClick(btn_Open.Get(), this, [this] { OnClickOpenBtn(); });
  shop_view::OnClick(btn_Close.Get(), this, [] {
    if (FacadeManager::Flow) FacadeManager::Flow->CloseSubPopup(PopupStyle::SubLobbyCardReward);
  });
}

engine::GameObject* PopupSubLobbyReward::View(int index) const {
  return index >= 0 && index < static_cast<int>(views_.size()) ? views_[static_cast<size_t>(index)].Get() : nullptr;
}

// Position of a view inside Content, filled row by row. Index 0 lies at (-225, -170); index
// COLUMNS starts the second row, at the same x and CELL_HEIGHT lower. Column 0 is on the left and
// any other column on the right.
engine::Vec2 PopupSubLobbyReward::Home(int index) const {
  const int row = index / COLUMNS, column = index % COLUMNS;
  return {column == 0 ? -225.f : 225.f, -170.f - CELL_HEIGHT * static_cast<float>(row)};
}

int PopupSubLobbyReward::ShownViews() const {
  int n = 0;
  for (const auto& v : views_) n += v.Get() && v->ActiveSelf() ? 1 : 0;
  return n;
}

float PopupSubLobbyReward::ContentOffset() const { return Content.Get() ? Content->GetTransform().AnchoredPosition().y : 0.f; }

void PopupSubLobbyReward::Show(const PopupData& data) {
  PopupSub::Show(data);
  // Data without Args leaves the list empty, so no reward of an earlier showing remains.
  rewards_.clear();
  std::string sprite = "shop_box_1";
  if (const Args* args = data.Get<Args>()) {
    rewards_ = args->rewards;
    if (!args->sprite.empty()) sprite = args->sprite;
  }
  landed_ = 0;
  // Clearing opened_ makes the open button work again for this showing.
  opened_ = finished_ = false;
  shop_view::SetText(txt_Title.Get(), StrMeta::Get("REWARD_TITLE"));
  shop_view::SetText(txt_Open.Get(), StrMeta::Get("OPEN"));
  shop_view::SetText(txt_Close.Get(), StrMeta::Get("CONFIRM"));
  shop_view::SetActive(btn_Close.Get(), false);
  shop_view::SetActive(btn_Open.Get(), true);
  shop_view::SetActive(go_BoxWindow.Get(), true);
  shop_view::SetActive(go_CardWindow.Get(), false);
  if (auto* box = img_Box.Get()) {
    // Reveal switches the box off, so a second showing has to switch it on again.
    box->Owner()->SetActive(true);
    if (!shop_view::SetSprite(box, "UI/Shop/" + sprite + ".png")) shop_view::SetSprite(box, "UI/Shop/shop_box_1.png");
    Scale(box->Owner(), 1.f);
  }
  Scale(tf_Circle.Get(), 0.f);
  if (Content.Get()) Content->GetTransform().SetAnchoredPosition({0.f, 0.f});
  for (size_t i = 0; i < views_.size(); ++i) {
    engine::GameObject* v = views_[i].Get();
    if (!v) continue;
    // More rewards than views: only as many as there are views are shown.
    v->SetActive(i < rewards_.size());
    if (i < rewards_.size()) SetReward(v, rewards_[i]);
    // The view itself is active but its Card child stays hidden until Reveal brings it in.
    shop_view::SetActive(v->Find("Card"), false);
    shop_view::SetActive(v->Find("Card/UpIcon"), false);
  }
}

void PopupSubLobbyReward::SetReward(engine::GameObject* view, const RewardElementDB& reward) {
  // The index comes from the element's address, so `reward` must be a reference into rewards_; a
  // copy would give a meaningless position.
  view->GetTransform().SetAnchoredPosition(Home(static_cast<int>(&reward - rewards_.data())));
  std::string key, name;
  bool overMax = false;
  MetaDataManager* meta = FacadeManager::Meta;
  switch (reward.RewardType) {
    case RewardType::Card: {
      key = CardMetaData::GetCardSpritePath(reward.RewardId, false);
      const CardData* card = meta ? meta->Card->Get(reward.RewardId) : nullptr;
      name = card ? engine::ui::EscapeRichText(card->name) : "";
      const CardDB* owned = DataFacade::Account().GetMyCardDB(reward.RewardId);
      // The level and the over-max mark are shown only for a card the account has. The chart row
      // is copied first, so the level calculation works on the copy and the shared row stays as it
      // is.
      if (card && owned && meta->Level) {
        CardData levelled = *card;
        overMax = meta->Level->GetCardExpMaxOver(levelled) >= 1;
        name += "  Lv " + std::to_string(owned->Level.Level);
      }
      break;
    }
    case RewardType::Coin: key = "UI/Shop/shop_coin_1.png"; break;
    case RewardType::FreeDia: key = "UI/Shop/shop_diamond_1.png"; break;
    default: break;
  }
  shop_view::SetSprite(Child<engine::ui::Image>(view, "Card/img_Item"), key);
  shop_view::SetText(Child<engine::ui::Text>(view, "Card/txt_Name"), name);
  shop_view::SetText(Child<engine::ui::Text>(view, "Card/Amount/txt_Amount"), AmountText(reward, overMax));
}

void PopupSubLobbyReward::OnClickOpenBtn() {
  // A second touch would start another Reveal moving the same views, so only the first one counts.
  if (opened_) return;
  opened_ = true;
  Reveal().Forget();
}

task::Task<void> PopupSubLobbyReward::Reveal() {
  engine::Weak<PopupSubLobbyReward> self(this);
  shop_view::SetActive(btn_Open.Get(), false);
  Sound("lobby_randombox_shake");
  engine::Weak<engine::GameObject> box(img_Box.Get() ? img_Box->Owner() : nullptr), circle(tf_Circle.Get());
  // The box shakes while the burst circle grows over it.
  tween::Stream(1.f, self).Subscribe([box](const float& p) {
    // The swing is strongest at the start and dies out: its limit is 8 at p = 0, 4 at p = 0.5 and
    // 0 at p = 1, where the box is upright again.
    if (auto* b = box.Get()) b->GetTransform().SetLocalEuler({0.f, 0.f, 8.f * std::sin(p * 40.f) * (1.f - p)});
  });
  tween::Tween(1.f, 0.f, 12.5f, tween::Curve::OutCubic, self).Subscribe([circle](const float& s) { Scale(circle.Get(), s); });
  // The delay equals the length of both tweens, so the box vanishes when the circle is at its
  // largest and covers it.
  co_await task::Delay(1.0, self);
  shop_view::SetActive(box.Get(), false);
  tween::Tween(0.5f, 12.5f, 0.f, tween::Curve::OutQuart, self).Subscribe([circle](const float& s) { Scale(circle.Get(), s); });
  co_await task::Delay(0.5, self);
  shop_view::SetActive(go_BoxWindow.Get(), false);
  shop_view::SetActive(go_CardWindow.Get(), true);
  co_await task::Delay(0.2, self);

  const engine::Vec2 appear = tf_AppearLoc.Get() ? tf_AppearLoc->GetTransform().AnchoredPosition() : engine::Vec2{0.f, 0.f};
  // Rewards without a view are left out of the animation too, which keeps every index below valid
  // for both vectors.
  const int count = std::min(static_cast<int>(rewards_.size()), static_cast<int>(views_.size()));
  // With 2 columns and 3 visible rows, for example, perScreen would be 6 and perStep 4: before the
  // seventh card onScreen drops from 6 to 2 and the content moves up two rows, leaving one filled
  // row in view.
  const int perScreen = COLUMNS * VISIBLE_ROWS;
  const int perStep = perScreen - COLUMNS;  // the cards that leave the view at each scroll step
  int onScreen = 0;
  for (int i = 0; i < count; ++i) {
    if (onScreen >= perScreen) {
      // The visible part is full: the content moves up by all rows but one.
      onScreen -= perStep;
      engine::Weak<engine::GameObject> content(Content.Get());
      const float from = ContentOffset(), to = from + CELL_HEIGHT * static_cast<float>(perStep / COLUMNS);
      tween::Tween(0.2f, from, to, tween::Curve::Linear, self).Subscribe([content](const float& y) {
        if (auto* c = content.Get()) c->GetTransform().SetAnchoredPosition({0.f, y});
      });
      // The wait is longer than the 0.2 s scroll, so ContentOffset has its final value when the
      // next card's start is worked out.
      co_await task::Delay(0.45, self);
    }
    // The place counts as taken even when its card isn't found, since the grid keeps the gap.
    ++onScreen;
    engine::GameObject* view = View(i);
    engine::Weak<engine::GameObject> card(view ? view->Find("Card") : nullptr);
    if (!card.Get()) continue;
    Sound("lobby_card_whick");
    card->SetActive(true);
    // The card's position is relative to its view, so the view's place and the scroll offset are
    // subtracted from the appear point. With that point at (0, 0), a view at (-225, -170) and no
    // scroll, the card starts at (225, 170) and moves to (0, 0).
    const engine::Vec2 start{appear.x - Home(i).x, appear.y - Home(i).y - ContentOffset()};
    tween::Tween(0.2f, 0.f, 1.f, tween::Curve::OutQuint, self).Subscribe([card, start](const float& p) {
      if (auto* c = card.Get()) c->GetTransform().SetAnchoredPosition({start.x * (1.f - p), start.y * (1.f - p)});
    });
    tween::Tween(0.2f, UP_SCALE, 1.f, tween::Curve::InOutCubic, self).Subscribe([card](const float& s) { Scale(card.Get(), s); });
    co_await task::Delay(0.2, self);
    // The card may have been destroyed during the wait, so the handle is tested again before its
    // final place and size are set.
    if (card.Get()) {
      card->GetTransform().SetAnchoredPosition({0.f, 0.f});
      Scale(card.Get(), 1.f);
    }
    ++landed_;
    engine::Weak<engine::ui::CanvasGroup> fade(view->Find("Card/Amount") ? view->Find("Card/Amount")->GetComponent<engine::ui::CanvasGroup>() : nullptr);
    // The amount fades in without being waited for, so the next card already flies while this text
    // appears.
    tween::Tween(0.45f, 0.f, 1.f, tween::Curve::Linear, self).Subscribe([fade](const float& a) {
      if (auto* f = fade.Get()) f->SetAlpha(a);
    });
  }
  // Gives the last amount its full 0.45 s to fade in before the content scrolls back to the top.
  co_await task::Delay(0.45, self);
  engine::Weak<engine::GameObject> content(Content.Get());
  tween::Tween(0.15f, ContentOffset(), 0.f, tween::Curve::Linear, self).Subscribe([content](const float& y) {
    if (auto* c = content.Get()) c->GetTransform().SetAnchoredPosition({0.f, y});
  });
  co_await task::Delay(0.15, self);
  Sound("lobby_done");
  // Cards that can now level up say so.
  MetaDataManager* meta = FacadeManager::Meta;
  for (int i = 0; i < count && meta && meta->Level; ++i) {
    const RewardElementDB& reward = rewards_[static_cast<size_t>(i)];
    const CardData* card = reward.RewardType == RewardType::Card ? meta->Card->Get(reward.RewardId) : nullptr;
    // Only a card the account has can be levelled up; other rewards are passed over.
    if (!card || !DataFacade::Account().GetMyCardDB(card->num)) continue;
    CardData levelled = *card;
    if (!meta->Level->CanLevelUp(levelled)) continue;
    if (engine::GameObject* view = View(i)) {
      shop_view::SetActive(view->Find("Card/UpIcon"), true);
      shop_view::SetText(Child<engine::ui::Text>(view, "Card/UpIcon/txt_Up"), StrMeta::Get("LEVEL_UP"));
    }
  }
  // The close button comes last, so the popup can't be closed with it while cards are still
  // moving.
  shop_view::SetActive(btn_Close.Get(), true);
  finished_ = true;
}
