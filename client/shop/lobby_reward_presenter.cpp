/*
 * Connects two reward models to the home page's widgets. Init builds the models and the purchase
 * helper, then watches the models' timers and counts; new values flow through the Set functions
 * into texts, gauge and box marks. A tap goes the other way: the model receives an opener that
 * runs the purchase through RandomBoxLink, reports the outcome to the model and then lets the
 * lobby refresh. Init must find meta data before taps or server times have an effect.
 */
#include "client/shop/lobby_reward_presenter.h"

#include <cstdio>

#include "client/data/account_data.h"
#include "client/data/const.h"
#include "client/data/meta_data_manager.h"
#include "client/data/str_meta.h"
#include "client/framework/UI/flow_manager.h"
#include "client/framework/UI/message_manager.h"
#include "client/framework/data_facade.h"
#include "client/framework/facade_manager.h"
#include "client/net/backend/network_be_manager.h"
#include "client/shop/random_box_link.h"
#include "client/shop/shop_view.h"
#include "client/shop/time_rules.h"
#include "client/tutorial/guide/lobby_guide_popups.h"
#include "platform/engine/templates/resources.h"

using shop_view::Child;

LobbyRewardPresenter::LobbyRewardPresenter() = default;
// The watches are cut here, while the models they listen to still exist; members are destroyed
// after this body.
LobbyRewardPresenter::~LobbyRewardPresenter() { watches_.Dispose(); }

LobbyRewardPresenter* LobbyRewardPresenter::Create(engine::GameObject* parent) {
  if (!parent) return nullptr;
  engine::GameObject* o = engine::Resources::Instantiate(Template, parent);
  return o ? o->GetComponent<LobbyRewardPresenter>() : nullptr;
}

// A repeated call replaces just the callback, since a second set of models would double the
// watches and click handlers. When meta data is absent nothing is built, so a later call can still
// complete the setup.
void LobbyRewardPresenter::Init(std::function<void()> changed) {
  changed_ = std::move(changed);
  MetaDataManager* meta = FacadeManager::Meta;
  if (!meta || daily_) return;
  AccountData& account = DataFacade::Account();
  purchase_ = std::make_unique<ShopPurchase>(*meta, account);
  const int offset = TimeRules::LocalOffset();
  daily_ = std::make_unique<DailyRewardModel>(*meta, account, offset);
  core_ = std::make_unique<CoreRewardModel>(*meta, account, offset);
  engine::Weak<LobbyRewardPresenter> self(this);
  // Answers nullopt at once when there is no network manager or this presenter is gone, so the
  // asking model still gets its reply and is not left waiting.
  AskServerTime ask = [self](std::function<void(std::optional<Const::SystemTime>)> answer) {
    NetworkBEManager* be = FacadeManager::NetBE.Get();
    if (!be || !self.Alive()) return answer(std::nullopt);
    be->ServerTime(self.Get(), std::move(answer));
  };
  core_->Init(this, ask);
  daily_->Init(this, ask);
  watches_.Add(core_->Timer().LeftSec.Subscribe([self](const int32_t& s) {
    if (!self.Alive()) return;
    shop_view::SetText(self->txt_CoreTime.Get(), TimeRules::Clock(s));
    // The tooltip text is renewed along with the visible clock, so ShowTooltip can use it without
    // asking the model.
    self->leftTime_ = CoreTooltipText(s);
  }));
  watches_.Add(core_->MyGetCoreCount.Subscribe([self](const int32_t& n) { if (self.Alive()) self->SetCore(n); }));
  watches_.Add(core_->MyUseCoreCount.Subscribe([self](const int32_t& n) { if (self.Alive()) self->SetUseCore(n); }));
  watches_.Add(daily_->Timer().LeftSec.Subscribe([self](const int32_t& s) {
    if (self.Alive()) shop_view::SetText(self->txt_LeftTime.Get(), TimeRules::Clock(s));
  }));
  watches_.Add(daily_->DailyRewardCount.Subscribe([self](const int32_t& n) { if (self.Alive()) self->SetRewardCount(n); }));
  shop_view::OnClick(BtnDaily.Get(), this, [this] { TakeDaily(); });
  shop_view::OnClick(Btn_CoreReward.Get(), this, [this] { TakeCore(); });
  shop_view::OnClick(Btn_CoreToolTip.Get(), this, [this] { ShowTooltip(); });
  LanguageUpdate();
}

void LobbyRewardPresenter::CalcServerTime(Const::SystemTime now) {
  if (!core_ || !daily_) return;
  core_->CalcServerTime(now);
  daily_->CalcServerTime(now);
}

void LobbyRewardPresenter::LanguageUpdate() {
  shop_view::SetText(txt_DailyTitle.Get(), StrMeta::Get("LOBBY_DAILY_BOX"));
  shop_view::SetText(txt_CoreTitle.Get(), StrMeta::Get("LOBBY_CORE_BOX"));
  shop_view::SetText(txt_Open.Get(), StrMeta::Get("OPEN"));
  // Two texts depend on the count, so the last one is applied again to redraw them in the new
  // language.
  SetRewardCount(count_);
}

// Above 0 the open label shows, at exactly 0 the time to the next box. The marks are named On0
// upwards: with n = 2, On0 and On1 are on and the rest up to COUNT_CAP are off.
void LobbyRewardPresenter::SetRewardCount(int32_t n) {
  count_ = n;
  shop_view::SetActive(txt_Open.Get() ? txt_Open->Owner() : nullptr, n > 0);
  shop_view::SetActive(txt_LeftTime.Get() ? txt_LeftTime->Owner() : nullptr, n == 0);
  shop_view::SetText(txt_Search.Get(), StrMeta::Get(n < 1 ? "LOBBY_DAILY_REWARD_SEARCH" : "LOBBY_DAILY_REWARD"));
  for (int i = 0; i < DailyRewardModel::COUNT_CAP; ++i)
    shop_view::SetActive(BtnDaily.Get() ? BtnDaily->FindDeep("On" + std::to_string(i)) : nullptr, i < n);
}

void LobbyRewardPresenter::SetCore(int32_t gained) {
  const int32_t max = core_ ? core_->maxCoreCount : 0, use = core_ ? core_->useCoreCount : 0;
  if (auto* g = sldr_CoreGauge.Get()) g->SetFillAmount(max > 0 ? static_cast<float>(gained) / static_cast<float>(max) : 0.f);
  shop_view::SetText(txt_curCore.Get(), std::to_string(gained) + "/" + std::to_string(max) + std::string(Const::TEXT_SPRITE_CORE));
  // Integer division counts full steps only. With useCoreCount 10 and 25 cores gained, 25 / 10 =
  // 2, so Box0 and Box1 are drawn in full colour and the other two dark. A step of 0, as before
  // the model exists, lights none.
  const int32_t lit = use > 0 ? gained / use : 0;
  for (int i = 0; i < 4; ++i)
    if (auto* box = Child<engine::ui::Image>(Btn_CoreReward.Get(), "Box" + std::to_string(i)))
      box->SetColor(i < lit ? engine::Color{1, 1, 1, 1} : engine::Color{0.25f, 0.25f, 0.25f, 1});
}

// Works in cores spent, not boxes: with a step of 10, 20 spent marks Got0 and Got1 as taken.
// SetCore colours the boxes by cores gained, so a box can be both lit and marked.
void LobbyRewardPresenter::SetUseCore(int32_t spent) {
  const int32_t use = core_ ? core_->useCoreCount : 0;
  for (int i = 0; i < 4; ++i)
    shop_view::SetActive(Btn_CoreReward.Get() ? Btn_CoreReward->FindDeep("Got" + std::to_string(i)) : nullptr,
                         use > 0 && i < spent / use);
}

// Builds the function a model calls to open its box. The returned Result is that of the request
// itself; the final outcome comes later through `done`. The presenter is held weakly because the
// reveal can outlast it.
BoxOpener LobbyRewardPresenter::Opener() {
  engine::Weak<LobbyRewardPresenter> self(this);
  return [self](const std::string& box, const std::string& sprite, ShopPurchase::Extra extra, std::function<void(bool)> done) {
    if (!self.Alive() || !self->purchase_) return ShopPurchase::Result::NoBox;
    // Read when the model opens the box and kept in the request, so a character change before the
    // purchase runs does not alter the theme.
    const ThemaType theme = DataFacade::Account().character.thema;
    RandomBoxRequest request;
    request.sprite = sprite;
    request.open = [self, box, theme, extra](ShopPurchase::Done answered) {
      // Price type None with price 0: these boxes cost nothing, and `extra` from the model travels
      // with the purchase.
      return self.Alive() && self->purchase_ ? self->purchase_->OpenBox(box, theme, PriceType::None, 0, extra, std::move(answered))
                                             : ShopPurchase::Result::NoBox;
    };
    // The model hears the outcome first, so its state is up to date when changed_ redraws the
    // lobby. changed_ runs for failed results too, and `done` is called even if the presenter has
    // gone.
    request.done = [self, done](ShopPurchase::Result r, const std::vector<RewardElementDB>&) {
      if (done) done(r == ShopPurchase::Result::Done);
      if (self.Alive() && self->changed_) self->changed_();
    };
    return RandomBoxLink::Open(std::move(request));
  };
}

void LobbyRewardPresenter::TakeDaily() {
  if (daily_) daily_->Take(Opener(), DataFacade::Account().character.thema);
}

// Negative time is shown as zero. For 3725 seconds: 3725 / 3600 = 1 hour, 62 - 60 = 2 minutes and
// 3725 % 60 = 5 seconds, giving "01:02:05". Hours are not wrapped at 24.
std::string LobbyRewardPresenter::CoreTooltipText(int32_t seconds) {
  char clock[48];
  seconds = seconds < 0 ? 0 : seconds;
  std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", seconds / 3600, seconds / 60 - seconds / 3600 * 60, seconds % 60);
  return StrMeta::Get("LOBBY_CORE_REWARD_RESET") + "\n\n" + clock;
}

void LobbyRewardPresenter::ShowTooltip() { PopupSubGuide::Open(leftTime_, Btn_CoreToolTip.Get(), true); }

void LobbyRewardPresenter::TakeCore() {
  if (core_) core_->Take(Opener(), DataFacade::Account().character.thema);
}
