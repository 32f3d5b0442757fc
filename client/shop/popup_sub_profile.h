#pragma once
// The profile popup: level, nickname, class, experience and rating totals; the account level
// rewards waiting (opened here, the reward leaving the inventory in the write that gives it);
// the four most used cards of each side; and each side's victories and collection.
#include <memory>

#include "client/framework/UI/popup_base.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

class ShopPurchase;

class PopupSubProfile : public PopupSub {
 public:
  const char* TypeName() const override { return "PopupSubProfile"; }
  engine::Weak<engine::GameObject> Btn_AccountReward, Img_RankRect, go_rewardCountParent, Favorites, Statistics, btn_Close;
  engine::Weak<engine::ui::Image> img_AccountIcon, sldr_AccountExp, img_RewardButton;
  engine::Weak<engine::ui::Text> txt_Header, txt_AccountLevel, txt_Nickname, txt_TotalRanking, txt_RunnerRanking,
      txt_DemonRanking, txt_AccountExp, txt_AccountRewardCount, txt_AccountRewardDesc, txt_RatingTitle;

  PopupSubProfile();
  ~PopupSubProfile() override;
  void Initialize() override;
  void Show(const PopupData& data) override;
  void OnClickAccountRewardBtn();
  void RefreshInfo();

 private:
  void InitFavorites();
  void InitStatistics();
  std::unique_ptr<ShopPurchase> purchase_;
  bool built_ = false;
};
