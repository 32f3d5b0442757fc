/*
 * Fills the shop page from the day's offers and the shop table, and leads a tap on a slot to a
 * purchase. Init finds the slots once; EnrollGoods then needs a server time, creates the daily
 * model and builds the page. Slots hold indexes into shopItemList_, so list and slots have to be
 * rebuilt together, which BuildPage does. A tap copies the item into holdItem_ and opens either
 * the box popup or the confirmation window; the buy button works from that copy, and results come
 * back through RefreshSlots, which also tells the lobby.
 */
#include "client/shop/lobby_shop_presenter.h"

#include "client/data/account_data.h"
#include "client/data/card_meta_data.h"
#include "client/data/const.h"
#include "client/data/meta_data_manager.h"
#include "client/data/shop_meta_data.h"
#include "client/data/small_meta_data.h"
#include "client/data/str_meta.h"
#include "client/framework/UI/flow_manager.h"
#include "client/framework/UI/message_manager.h"
#include "client/framework/UI/popup_base.h"
#include "client/framework/UI/popup_manager.h"
#include "client/framework/data_facade.h"
#include "client/framework/facade_manager.h"
#include "client/net/backend/network_be_manager.h"
#include "client/shop/daily_goods_model.h"
#include "client/shop/popup_sub_buy_box.h"
#include "client/shop/random_box_link.h"
#include "client/shop/shop_purchase.h"
#include "client/shop/shop_texts.h"
#include "client/shop/shop_view.h"
#include "client/shop/time_rules.h"
#include "platform/engine/templates/resources.h"
#include "platform/tween/stream.h"
#include "platform/log/log.h"

using shop_view::Child;

LobbyShopPresenter::LobbyShopPresenter() = default;
// Ends both watches before the members are destroyed, among them the daily model whose values they
// follow.
LobbyShopPresenter::~LobbyShopPresenter() {
  timerWatch_.Dispose();
  resetWatch_.Dispose();
}

LobbyShopPresenter* LobbyShopPresenter::Create(engine::GameObject* parent) {
  if (!parent) return nullptr;
  engine::GameObject* o = engine::Resources::Instantiate(Template, parent);
  return o ? o->GetComponent<LobbyShopPresenter>() : nullptr;
}

// Maps a category to the page section named "Section" plus this number. The order must match the
// titles array in LanguageUpdate. Categories without a section give -1, and BuildPage leaves their
// items out.
int LobbyShopPresenter::SectionOf(ItemCategory c) {
  switch (c) {
    case ItemCategory::Daily: return 0;
    case ItemCategory::SpecialA:
    case ItemCategory::SpecialB:
    case ItemCategory::ElementBox_Normal:
    case ItemCategory::ElementBox_Shiny:
    case ItemCategory::ThemaBox: return 1;
    case ItemCategory::Dia: return 2;
    case ItemCategory::Coin: return 3;
    default: return -1;
  }
}

void LobbyShopPresenter::Init(std::function<void()> changed) {
  changed_ = std::move(changed);
  shop_view::InstallTextSprites();
  // The callback above is renewed on each call, but the slot search and click handlers run once;
  // repeating them would add the handlers again.
  if (initialized_) return;
  initialized_ = true;
  if (MetaDataManager* meta = FacadeManager::Meta) purchase_ = std::make_unique<ShopPurchase>(*meta, DataFacade::Account());
  sections_.assign(SECTION_COUNT, {});
  sectionTitles_.assign(SECTION_COUNT, {});
  for (int s = 0; s < SECTION_COUNT; ++s) {
    engine::GameObject* section = Content.Get() ? Content->Find("Section" + std::to_string(s)) : nullptr;
    // A section absent from the template keeps an empty slot list, so its number stays valid and
    // BuildPage shows nothing there.
    if (!section) continue;
    sectionTitles_[static_cast<size_t>(s)] = engine::Weak<engine::ui::Text>(Child<engine::ui::Text>(section, "txt_Section"));
    // Slots are counted from Slot0 to the first missing name. With Slot0, Slot1 and Slot3 in the
    // template, just the first two are used.
    for (int i = 0;; ++i) {
      engine::GameObject* slot = section->Find("Slot" + std::to_string(i));
      if (!slot) break;
      sections_[static_cast<size_t>(s)].push_back({engine::Weak<engine::GameObject>(slot), -1});
      // The handler keeps section and slot numbers rather than an item, so it remains right when
      // the page is rebuilt with other goods.
      shop_view::OnClick(slot, this, [this, s, i] { ShopSlotTouch(s, i); });
    }
  }
  shop_view::OnClick(Btn_Buy.Get(), this, [this] { OnClickBuyButton(); });
  shop_view::OnClick(Btn_Cancel.Get(), this, [this] { HideBuyView(); });
  shop_view::OnClick(Background.Get(), this, [this] { HideBuyView(); });
  HideBuyView();
  ClearSlots();
  LanguageUpdate();
}

// Sections are hidden as well as slots; BuildPage shows a section again once an item lands in it,
// so empty sections leave no bare title.
void LobbyShopPresenter::ClearSlots() {
  for (auto& section : sections_)
    for (Slot& slot : section) {
      slot.item = -1;
      shop_view::SetActive(slot.root.Get(), false);
    }
  for (int s = 0; s < SECTION_COUNT && s < static_cast<int>(sections_.size()); ++s)
    if (Content.Get()) shop_view::SetActive(Content->Find("Section" + std::to_string(s)), false);
}

// May be called again with a newer server time: the daily model is replaced and the page rebuilt.
// Does nothing before Init or without meta data.
void LobbyShopPresenter::EnrollGoods(Const::SystemTime now) {
  MetaDataManager* meta = FacadeManager::Meta;
  if (!meta || !initialized_) return;
  engine::Weak<LobbyShopPresenter> self(this);
  DailyGoodsModel::AskServerTime ask = [self](std::function<void(std::optional<Const::SystemTime>)> answer) {
    NetworkBEManager* be = FacadeManager::NetBE.Get();
    if (!be || !self.Alive()) return answer(std::nullopt);
    be->ServerTime(self.Get(), std::move(answer));
  };
  // The old watches go first, since the next assignment destroys the model they are subscribed to.
  timerWatch_.Dispose();
  resetWatch_.Dispose();
  daily_ = std::make_unique<DailyGoodsModel>(*meta, DataFacade::Account(), RandomBoxDraws::Game(), TimeRules::LocalOffset());
  daily_->Init(now, this, ask);
  daily_->LanguageUpdate();
  BuildPage();
  timerWatch_ = daily_->Timer().LeftSec.Subscribe(
      [self](const int32_t& left) { if (self.Alive()) shop_view::SetText(self->Txt_DailyGoodsTimer.Get(), TimeRules::Clock(left)); });
  // The page has just been built from the current offers, so a reset raised during the model's
  // Init is already covered. Clearing the flag before subscribing avoids a second build.
  daily_->isResetDailyGoods.SetValue(false);
  resetWatch_ = daily_->isResetDailyGoods.Subscribe([self](const bool& reset) {
    // ReSetDailyGoods writes false back into this property; testing `reset` keeps that write from
    // starting another rebuild.
    if (reset && self.Alive()) self->ReSetDailyGoods();
  });
}

void LobbyShopPresenter::BuildPage() {
  MetaDataManager* meta = FacadeManager::Meta;
  if (!meta || !daily_) return;
  // The page is emptied first, so a new server time or a new day never stacks items twice.
  shopItemList_ = daily_->Offers();
  // The daily offers stand first in the list and the shop table follows. Within a section, items
  // take slots in list order.
  for (const ShopData& item : meta->Shop->GetAll(true)) shopItemList_.push_back(item);
  ClearSlots();
  // Counts the slots used per section, which gives the next free slot. If a section has 4 slots
  // and 5 items, the fifth finds filled = 4 and is skipped.
  std::vector<size_t> filled(sections_.size(), 0);
  for (size_t i = 0; i < shopItemList_.size(); ++i) {
    const int s = SectionOf(shopItemList_[i].itemCategory);
    if (s < 0 || s >= static_cast<int>(sections_.size())) continue;
    auto& section = sections_[static_cast<size_t>(s)];
    if (filled[static_cast<size_t>(s)] >= section.size()) continue;  // more items than slots: not shown
    SetSlot(section[filled[static_cast<size_t>(s)]++], static_cast<int>(i));
    if (Content.Get()) shop_view::SetActive(Content->Find("Section" + std::to_string(s)), true);
  }
}

// The flag is lowered after the rebuild, which readies it for the next day's change.
void LobbyShopPresenter::ReSetDailyGoods() {
  BuildPage();
  if (daily_) daily_->isResetDailyGoods.SetValue(false);
}

// Card packs show the art of the card whose number is in `num`; other goods name a picture in the
// shop folder.
std::string LobbyShopPresenter::SpriteKey(const ShopData& item) const {
  if (item.itemType == ItemType::CardPack) return CardMetaData::GetCardSpritePath(item.num, false);
  return "UI/Shop/" + item.spriteName + ".png";
}

void LobbyShopPresenter::SetSlot(Slot& slot, int item) {
  slot.item = item;
  shop_view::SetActive(slot.root.Get(), true);
  RefreshSlot(slot);
}

// Redraws a slot from its item without changing which item it holds, so it can run at any time.
// Empty slots carry item -1 and are left alone.
void LobbyShopPresenter::RefreshSlot(const Slot& slot) {
  engine::GameObject* root = slot.root.Get();
  if (!root || slot.item < 0 || slot.item >= static_cast<int>(shopItemList_.size())) return;
  const ShopData& item = shopItemList_[static_cast<size_t>(slot.item)];
  shop_view::SetText(Child<engine::ui::Text>(root, "txt_Name"), ShopTexts::ItemName(item));
  shop_view::SetText(Child<engine::ui::Text>(root, "txt_Price"), ShopTexts::PriceText(item));
  shop_view::SetActive(root->FindDeep("BonusBadge"), item.itemCategory == ItemCategory::Dia);
  shop_view::SetText(Child<engine::ui::Text>(root, "txt_Bonus"), ShopTexts::BonusText(item));
  // An item whose own picture can't be set falls back to a stock box picture, so a reused slot
  // does not go on showing the previous item's.
  if (auto* image = Child<engine::ui::Image>(root, "img_Item"))
    if (!shop_view::SetSprite(image, SpriteKey(item))) shop_view::SetSprite(image, "UI/Shop/shop_box_1.png");
  // Sold-out applies to daily goods alone and is asked from the model by instanceID at each
  // redraw, which is why a refresh after buying is enough to show it.
  const bool sold = item.itemCategory == ItemCategory::Daily && daily_ && daily_->IsBoughtDailyGoods(item.instanceID);
  shop_view::SetActive(root->Find("obj_Sold"), sold);
  shop_view::SetText(Child<engine::ui::Text>(root, "obj_Sold/txt_Sold"), StrMeta::Get("SHOP_SOLD_OUT"));
}

// Gives nullptr for a number out of range or an empty slot. The pointer leads into shopItemList_,
// so it must not be kept past the next BuildPage.
const ShopData* LobbyShopPresenter::SlotItem(int section, int index) const {
  if (section < 0 || section >= static_cast<int>(sections_.size())) return nullptr;
  const auto& slots = sections_[static_cast<size_t>(section)];
  if (index < 0 || index >= static_cast<int>(slots.size())) return nullptr;
  const int item = slots[static_cast<size_t>(index)].item;
  return item >= 0 && item < static_cast<int>(shopItemList_.size()) ? &shopItemList_[static_cast<size_t>(item)] : nullptr;
}

void LobbyShopPresenter::LanguageUpdate() {
  shop_view::SetText(txt_Title.Get(), StrMeta::Get("SHOP"));
  const char* titles[SECTION_COUNT] = {"DAILY_GOODS", "SHOP_BOXES", "DIA", "GOLD"};
  for (size_t s = 0; s < sectionTitles_.size(); ++s) shop_view::SetText(sectionTitles_[s].Get(), StrMeta::Get(titles[s]));
  shop_view::SetText(txt_Buy.Get(), StrMeta::Get("SHOP_BUY"));
  shop_view::SetText(txt_Cancel.Get(), StrMeta::Get("CANCEL"));
  if (daily_) {
    daily_->LanguageUpdate();
    // shopItemList_ holds copies of the offers, so the names renewed in the model have to be
    // carried over, matched by instanceID. Without this the slots would be redrawn with names in
    // the old language.
    for (const ShopData& offer : daily_->Offers())
      for (ShopData& item : shopItemList_)
        if (item.itemCategory == ItemCategory::Daily && item.instanceID == offer.instanceID) item.name = offer.name;
  }
  for (const auto& section : sections_)
    for (const Slot& slot : section) RefreshSlot(slot);
}

// Page 0 goes to position 1, page 1 to 0.3 and other numbers to 0. When animated, it moves evenly
// from the current position, and the view is held weakly in case it is destroyed during the move.
void LobbyShopPresenter::SetScrollPos(int serialNum, bool animate) {
  auto* scroll = ShopScrollView.Get();
  if (!scroll) return;
  const float to = serialNum == 0 ? 1.f : serialNum == 1 ? 0.3f : 0.f;
  if (!animate) return scroll->SetVerticalNormalizedPosition(to);
  engine::Weak<engine::widgets::ScrollRect> view(scroll);
  tween::Tween(0.125f, scroll->VerticalNormalizedPosition(), to, tween::Curve::Linear, this).Subscribe([view](const float& p) {
    if (auto* v = view.Get()) v->SetVerticalNormalizedPosition(p);
  });
}

void LobbyShopPresenter::ShopSlotTouch(int section, int index) {
  const ShopData* item = SlotItem(section, index);
  if (!item) return;
  // Kept as a copy because the list may be rebuilt, for example at the daily reset, while the
  // confirmation window is open. The buyer then still gets the item that was shown.
  holdItem_ = *item;
  // Element and side boxes open the box popup, which shows what they hold; anything else asks
  // in the confirmation window.
  if (item->itemType == ItemType::NormalBox || item->itemType == ItemType::RunnerBox || item->itemType == ItemType::DemonBox) {
    if (FacadeManager::Flow)
      FacadeManager::Flow->ChangeSubPopup(
          PopupSubBuyBox::Args{item->num, item->price, item->spriteName, item->chanceName, ThemaType::None, item->priceType});
    // Fetched after the popup change above, so that the close action is attached to the box popup.
    // The lobby is refreshed on closing, whether or not something was bought.
    if (auto* popup = FacadeManager::Popup ? FacadeManager::Popup->GetPopup(PopupStyle::SubLobbyBuyBox) : nullptr) {
      engine::Weak<LobbyShopPresenter> self(this);
      popup->SetCloseAction([self] {
        if (self.Alive() && self->changed_) self->changed_();
      });
    }
    return;
  }
  ShowBuyView(*item);
}

bool LobbyShopPresenter::BuyViewShown() const { return ItemBuyView.Get() && ItemBuyView->ActiveSelf(); }

// Fills the window for display only; the buy button reads holdItem_, so the caller has to set that
// to the same item first.
void LobbyShopPresenter::ShowBuyView(const ShopData& item) {
  shop_view::SetText(txt_BuyName.Get(), ShopTexts::ItemName(item));
  shop_view::SetText(txt_BuyPrice.Get(), ShopTexts::PriceText(item));
  std::string desc;
  MetaDataManager* meta = FacadeManager::Meta;
  // A box found by chanceName takes precedence over the item type, and its count and contents
  // become the description. An empty chanceName is not looked up. Goods matching no branch get an
  // empty description, which also clears the text of the item shown before.
  if (const RandomBoxData* box = meta && !item.chanceName.empty() ? meta->RandomBox->GetData(item.chanceName) : nullptr)
    desc = ShopTexts::BoxCountText(*box) + "   " + ShopTexts::BoxIncludeText(*box);
  else if (item.itemType == ItemType::Coin)
    desc = std::string(Const::TEXT_SPRITE_COIN) + " " + ShopTexts::Thousands(item.amount);
  else if (item.itemType == ItemType::Dia)
    desc = std::string(Const::TEXT_SPRITE_DIA) + " " + ShopTexts::Thousands(item.amount);
  else if (item.itemType == ItemType::CardPack)
    desc = ShopTexts::Format(StrMeta::Get("SHOP_CARD_EXP"), {std::to_string(item.amount)});
  shop_view::SetText(txt_BuyDesc.Get(), desc);
  if (!shop_view::SetSprite(img_BuyItem.Get(), SpriteKey(item))) shop_view::SetSprite(img_BuyItem.Get(), "UI/Shop/shop_box_1.png");
  shop_view::SetActive(ItemBuyView.Get(), true);
}

// holdItem_ is left as it is, which OnClickBuyButton relies on: it hides the window first and
// reads the item afterwards.
void LobbyShopPresenter::HideBuyView() { shop_view::SetActive(ItemBuyView.Get(), false); }

void LobbyShopPresenter::OnClickBuyButton() {
  HideBuyView();
  if (!holdItem_ || !purchase_) return;
  // A second copy, because the callbacks below can run after another slot has been touched and
  // holdItem_ has changed.
  const ShopData item = *holdItem_;
  engine::Weak<LobbyShopPresenter> self(this);
  if (ShopPurchase::IsBox(item.itemType)) {
    // A box is opened, paid and revealed by the lobby; the goods show their new state after.
    RandomBoxRequest box;
    box.sprite = item.spriteName;
    // The purchase is passed as a function so that RandomBoxLink decides when it starts. If the
    // presenter is gone by then, it answers NoBox instead of using purchase_.
    box.open = [self, item](ShopPurchase::Done done) {
      return self.Alive() && self->purchase_ ? self->purchase_->BuyItem(item, std::move(done)) : ShopPurchase::Result::NoBox;
    };
    box.done = [self](ShopPurchase::Result, const std::vector<RewardElementDB>&) {
      if (self.Alive()) self->RefreshSlots();
    };
    RandomBoxLink::Open(std::move(box));
    return;
  }
  const ShopPurchase::Result r = purchase_->BuyItem(item, [self, item](ShopPurchase::Result result, const std::vector<RewardElementDB>&) {
    if (self.Alive()) self->Bought(item, static_cast<int>(result));
  });
  // Two results are in play: `r` comes straight back, the callback's comes with the answer. For
  // Done the message is left to Bought, and Busy stays silent so that repeated taps raise no
  // window. Other values are reported here.
  if (r == ShopPurchase::Result::Done || r == ShopPurchase::Result::Busy) return;
  MessageManager::ShowMsg(StrMeta::Get(ShopPurchase::MessageId(r)), "CONFIRM", "");
}

void LobbyShopPresenter::Bought(const ShopData& item, int result) {
  const auto r = static_cast<ShopPurchase::Result>(result);
  // Runs before the result is checked, so slots and lobby are brought up to date after a failed
  // purchase too.
  RefreshSlots();
  if (r != ShopPurchase::Result::Done) {
    MessageManager::ShowMsg(StrMeta::Get(ShopPurchase::MessageId(r)), "CONFIRM", "");
    return;
  }
  switch (item.itemType) {
    case ItemType::Coin:
      MessageManager::ShowNotice(std::string(Const::TEXT_SPRITE_COIN) + " " + std::to_string(item.amount) + " " + StrMeta::Get("GAIN"));
      break;
    case ItemType::Dia:
      MessageManager::ShowNotice(std::string(Const::TEXT_SPRITE_DIA) + " " + std::to_string(item.amount) + " " + StrMeta::Get("GAIN"));
      break;
    case ItemType::CardPack:
      // The notice is drawn as rich text, so the item name is escaped; otherwise markup characters
      // in it would be read as tags.
      MessageManager::ShowNotice(ShopTexts::Format(StrMeta::Get("MSG_DAILY_GOODS_BUY_COMPLETED"), {engine::ui::EscapeRichText(item.name)}));
      break;
    default: break;
  }
}

// Beyond the redraw that LanguageUpdate also does, this runs changed_, so it belongs after
// purchases, when the lobby's own display may be out of date. It keeps the items in their slots;
// new goods need BuildPage.
void LobbyShopPresenter::RefreshSlots() {
  for (const auto& section : sections_)
    for (const Slot& slot : section) RefreshSlot(slot);
  if (changed_) changed_();
}
