#pragma once
// The box purchase popup: what a box holds (cards, gold, the grades it may give) and its price.
// Buying rolls the box, charges the row's currency and gives the rewards in one write; the
// reveal opens once that write succeeded.
#include <functional>
#include <memory>
#include <string>

#include "client/data/chart_enums.h"
#include "client/data/enums.h"
#include "client/framework/UI/popup_base.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

class ShopPurchase;
struct RandomBoxData;

class PopupSubBuyBox : public PopupSub {
 public:
  const char* TypeName() const override { return "PopupSubBuyBox"; }
  engine::Weak<engine::GameObject> Btn_BoxBuy, Btn_Help, Btn_Close;
  engine::Weak<engine::ui::Text> txt_boxName, txt_Include, txt_giveCount, txt_boxCoin, txt_boxPrice;
  engine::Weak<engine::ui::Image> img_box;

  PopupSubBuyBox();
  ~PopupSubBuyBox() override;
  // The box on offer: its item id, price and currency, sprite, random-box name and theme, and
  // the instant id of the victory package it opens (0: a shop box).
  struct Args {
    static constexpr PopupStyle kStyle = PopupStyle::SubLobbyBuyBox;
    int64_t id = 0;
    int32_t price = 0;
    std::string sprite = "shop_box_1";
    std::string box;
    ThemaType theme = ThemaType::None;
    PriceType priceType = PriceType::Dia;
    int64_t victoryId = 0;
  };

  void Initialize() override;
  void Show(const PopupData& data) override;
  void SetCloseAction(std::function<void()> action) override { onSuccessAction_ = std::move(action); }
  void OnClickBuy();
  // The help bubble's text: the legendary grade's name and the box's chance of one.
  static std::string HelpText(const RandomBoxData& row);

 private:
  std::unique_ptr<ShopPurchase> purchase_;
  std::function<void()> onSuccessAction_;
  int64_t victoryId_ = 0;  // the victory package opened, 0 for a shop box
  int32_t price_ = 0;
  PriceType priceType_ = PriceType::Dia;
  std::string sprite_, box_;
  ThemaType theme_ = ThemaType::None;
  bool built_ = false, buying_ = false;
};
