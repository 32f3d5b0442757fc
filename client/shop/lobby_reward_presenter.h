#pragma once
// The home page's timed boxes: the daily reward box (boxes waiting and the time to the next)
// and the core reward (cores gained towards today's boxes, the boxes taken and the time to the
// daily reset). It owns both models; the lobby hands it each server time.
#include <memory>
#include <string>

#include "client/data/const.h"
#include "client/shop/reward_models.h"
#include "platform/engine/component.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/rx/disposable.h"

class LobbyRewardPresenter : public engine::Component {
 public:
  const char* TypeName() const override { return "LobbyRewardPresenter"; }
  static constexpr const char* Template = "UI/Lobby/HomeRewards";

  engine::Weak<engine::GameObject> BtnDaily, Btn_CoreReward, Btn_CoreToolTip;
  engine::Weak<engine::ui::Text> txt_Search, txt_Open, txt_LeftTime, txt_curCore, txt_CoreTime, txt_DailyTitle, txt_CoreTitle;
  engine::Weak<engine::ui::Image> sldr_CoreGauge;

  LobbyRewardPresenter();
  ~LobbyRewardPresenter() override;
  static LobbyRewardPresenter* Create(engine::GameObject* parent);

  // `changed` runs after a box was given (the lobby refreshes its bars).
  void Init(std::function<void()> changed);
  void CalcServerTime(Const::SystemTime now);
  void LanguageUpdate();
  void TakeDaily();
  void TakeCore();
  // The hint above the core box's info button: the time left to the daily reset.
  void ShowTooltip();
  const std::string& TooltipText() const { return leftTime_; }
  // "<reset text>\n\nhh:mm:ss" of the seconds left.
  static std::string CoreTooltipText(int32_t seconds);
  DailyRewardModel* Daily() const { return daily_.get(); }
  CoreRewardModel* Core() const { return core_.get(); }

 private:
  void SetRewardCount(int32_t n);
  void SetCore(int32_t gained);
  void SetUseCore(int32_t spent);
  BoxOpener Opener();
  std::unique_ptr<DailyRewardModel> daily_;
  std::unique_ptr<CoreRewardModel> core_;
  std::unique_ptr<ShopPurchase> purchase_;
  std::function<void()> changed_;
  rx::CompositeDisposable watches_;
  int32_t count_ = 0;
  std::string leftTime_;  // the core tooltip's text as last set
};
