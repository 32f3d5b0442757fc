/*
 * Fills the popup from the offer handed to Show. A touch on buy passes RandomBoxLink a request
 * with two callbacks: one starts the purchase through purchase_, the other clears buying_, runs
 * the success action if the purchase went through, and closes the popup. Initialize creates
 * purchase_ and wires the buttons once, while Show replaces the offer each time, so the handlers
 * read the members at the moment of the touch. Both callbacks hold the popup weakly, since it may
 * be gone when they run.
 */
#include "client/shop/popup_sub_buy_box.h"

#include <cstdio>

#include "client/data/account_data.h"
#include "client/data/meta_data_manager.h"
#include "client/data/small_meta_data.h"
#include "client/data/str_meta.h"
#include "client/framework/UI/flow_manager.h"
#include "client/framework/UI/message_manager.h"
#include "client/framework/const_ui.h"
#include "client/framework/data_facade.h"
#include "client/framework/facade_manager.h"
#include "client/shop/random_box_link.h"
#include "client/shop/shop_purchase.h"
#include "client/shop/shop_texts.h"
#include "client/shop/shop_view.h"
#include "client/tutorial/guide/lobby_guide_popups.h"

namespace {
void Close() {
  if (FacadeManager::Flow) FacadeManager::Flow->CloseSubPopup(PopupStyle::SubLobbyBuyBox);
}
}  // namespace

PopupSubBuyBox::PopupSubBuyBox() = default;
PopupSubBuyBox::~PopupSubBuyBox() = default;

void PopupSubBuyBox::Initialize() {
  PopupSub::Initialize();
  for (auto* t : {&txt_boxName, &txt_Include, &txt_giveCount, &txt_boxCoin, &txt_boxPrice}) shop_view::SetText(t->Get(), "");
  // The texts above are cleared on each call, but the handlers below are registered only once.
  if (built_) return;
  built_ = true;
  if (MetaDataManager* meta = FacadeManager::Meta) purchase_ = std::make_unique<ShopPurchase>(*meta, DataFacade::Account());
  shop_view::OnClick(Btn_BoxBuy.Get(), this, [this] { OnClickBuy(); });
  shop_view::OnClick(Btn_Close.Get(), this, [] { Close(); });
  shop_view::OnClick(Btn_Help.Get(), this, [this] {
    const RandomBoxData* row = FacadeManager::Meta ? FacadeManager::Meta->RandomBox->GetData(box_) : nullptr;
    if (row) PopupSubGuide::Open(HelpText(*row), Btn_Help.Get(), false);
  });
}

std::string PopupSubBuyBox::HelpText(const RandomBoxData& row) {
  char chance[32];
  std::snprintf(chance, sizeof chance, "%g", row.Legendary);
  // A Legendary value of 0.5 gives the grade's name followed by ", 0.5 %", because %g drops
  // trailing zeros.
  return Const::GetGrade(GradeType::Legendary) + ", " + chance + " %";
}

void PopupSubBuyBox::Show(const PopupData& data) {
  PopupSub::Show(data);
  const Args none;
  const Args* args = data.Get<Args>();
  if (!args) args = &none;
  const int64_t id = args->id;
  price_ = args->price;
  sprite_ = args->sprite;
  box_ = args->box;
  theme_ = args->theme;
  priceType_ = args->priceType;
  victoryId_ = args->victoryId;
  buying_ = false;
  if (!shop_view::SetSprite(img_box.Get(), "UI/Shop/" + sprite_ + ".png")) shop_view::SetSprite(img_box.Get(), "UI/Shop/shop_box_1.png");
  const RandomBoxData* row = FacadeManager::Meta ? FacadeManager::Meta->RandomBox->GetData(box_) : nullptr;
  const bool victory = row && row->RandomBoxName.find("Victory") != std::string::npos;
  shop_view::SetText(txt_boxName.Get(), StrMeta::Get(victory ? "LOBBY_VICTORY_REWARD_NAME_TITLE" : std::to_string(id)));
  // PriceText takes a ShopData, so this one carries just the price and currency.
  ShopData priced;
  priced.price = price_;
  priced.priceType = priceType_;
  // A price of zero or less shows the OPEN text in place of an amount.
  shop_view::SetText(txt_boxPrice.Get(), price_ <= 0 ? StrMeta::Get("OPEN") : ShopTexts::PriceText(priced));
  if (!row) return;
  shop_view::SetText(txt_giveCount.Get(), ShopTexts::BoxCountText(*row));
  shop_view::SetText(txt_boxCoin.Get(), ShopTexts::Thousands(row->CoinMin));
  shop_view::SetText(txt_Include.Get(), ShopTexts::BoxIncludeText(*row));
}

void PopupSubBuyBox::OnClickBuy() {
  // buying_ turns away a second touch while a purchase is under way; without purchase_ there is
  // nothing to buy with.
  if (!purchase_ || buying_) return;
  engine::Weak<PopupSubBuyBox> self(this);
  RandomBoxRequest request;
  request.sprite = sprite_;
  // A victory package leaves the inventory in the write that pays for and gives it.
  request.open = [self](ShopPurchase::Done done) {
    PopupSubBuyBox* p = self.Get();
    if (!p || !p->purchase_) return ShopPurchase::Result::NoBox;
    return p->victoryId_ != 0 ? p->purchase_->OpenVictoryBox(p->victoryId_, p->box_, p->price_, std::move(done))
                              : p->purchase_->OpenBox(p->box_, p->theme_, p->priceType_, p->price_, {}, std::move(done));
  };
  request.done = [self](ShopPurchase::Result result, const std::vector<RewardElementDB>&) {
    if (self.Alive()) {
      self->buying_ = false;
      if (result == ShopPurchase::Result::Done && self->onSuccessAction_) self->onSuccessAction_();
    }
    // Closing goes through the flow manager and needs no live popup, so it happens for each
    // result, failed ones included.
    Close();
  };
  if (RandomBoxLink::Open(std::move(request)) == ShopPurchase::Result::Done) buying_ = true;
}
