#pragma once
// The lobby's Shop page: the day's three offers with the countdown to the next local midnight,
// then the shop chart's items in sections (boxes, dia, gold). A touch on an item opens the
// confirmation window; buying goes through ShopPurchase, and a box's rewards are revealed once
// its write succeeded. The page is built again at each server time the lobby receives.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/data/backend_records.h"
#include "client/data/const.h"
#include "client/data/shop_data.h"
#include "platform/engine/component.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/widgets/scroll_rect.h"
#include "platform/rx/disposable.h"

class DailyGoodsModel;
class ShopPurchase;

class LobbyShopPresenter : public engine::Component {
 public:
  const char* TypeName() const override { return "LobbyShopPresenter"; }
  static constexpr const char* Template = "UI/Lobby/ShopPage";
  static constexpr int SECTION_COUNT = 4;  // the day's offers, boxes, dia, gold

  LobbyShopPresenter();
  ~LobbyShopPresenter() override;

  // The page under `parent` (the lobby's Shop page), or null when there is no parent or template.
  static LobbyShopPresenter* Create(engine::GameObject* parent);

  // `changed` runs after every purchase that changed the account (the lobby refreshes its bars).
  void Init(std::function<void()> changed);
  void EnrollGoods(Const::SystemTime now);
  void LanguageUpdate();
  // 0 top (the day's offers), 1 the boxes, anything else the bottom; animated over 0.125 s
  // when asked (the top bar's plus buttons on a page already shown).
  void SetScrollPos(int serialNum, bool animate = false);

  // Touch handlers, open for tests.
  void ShopSlotTouch(int section, int index);
  void OnClickBuyButton();
  void HideBuyView();

  // Which section of the page an item's category belongs to; -1 for none.
  static int SectionOf(ItemCategory category);
  const std::vector<ShopData>& Items() const { return shopItemList_; }
  const ShopData* SlotItem(int section, int index) const;
  DailyGoodsModel* DailyGoods() const { return daily_.get(); }
  bool BuyViewShown() const;

  engine::Weak<engine::ui::Text> txt_Title, Txt_DailyGoodsTimer, txt_BuyName, txt_BuyPrice, txt_BuyDesc, txt_Buy,
      txt_Cancel;
  engine::Weak<engine::ui::Image> img_BuyItem;
  engine::Weak<engine::GameObject> Content, ItemBuyView, Background, Btn_Buy, Btn_Cancel;
  engine::Weak<engine::widgets::ScrollRect> ShopScrollView;

 private:
  struct Slot {
    engine::Weak<engine::GameObject> root;
    int item = -1;  // index in shopItemList_
  };
  void ClearSlots();
  void SetSlot(Slot& slot, int item);
  void RefreshSlot(const Slot& slot);
  // Every slot shown again, and the lobby told (counters, pages).
  void RefreshSlots();
  void BuildPage();
  void ReSetDailyGoods();
  void ShowBuyView(const ShopData& item);
  // Coins, dia and card packs: the goods and a notice (boxes are revealed by the lobby).
  void Bought(const ShopData& item, int result);
  std::string SpriteKey(const ShopData& item) const;

  std::vector<std::vector<Slot>> sections_;
  std::vector<engine::Weak<engine::ui::Text>> sectionTitles_;
  std::vector<ShopData> shopItemList_;
  std::unique_ptr<DailyGoodsModel> daily_;
  std::unique_ptr<ShopPurchase> purchase_;
  std::optional<ShopData> holdItem_;
  std::function<void()> changed_;
  rx::Disposable timerWatch_, resetWatch_;
  bool initialized_ = false;
};
