/*
 * Fills the profile from the account and the metadata on each Show, and lets the player open a
 * waiting account reward. The claim is passed to the box link as a request with two callbacks: one
 * opens the box through ShopPurchase, the other redraws once it is done. RefreshInfo covers the
 * part a claim can change and is therefore kept apart from Show. Without metadata the favourites
 * and statistics are left alone and experience reads zero.
 */
#include "client/shop/popup_sub_profile.h"

#include <cctype>

#include "client/data/account_data.h"
#include "client/data/card_meta_data.h"
#include "client/data/character_meta_data.h"
#include "client/data/debugb.h"
#include "client/data/enum_names.h"
#include "client/data/level_meta_data.h"
#include "client/data/meta_data_manager.h"
#include "client/data/str_meta.h"
#include "client/framework/UI/flow_manager.h"
#include "client/framework/UI/message_manager.h"
#include "client/framework/data_facade.h"
#include "client/framework/facade_manager.h"
#include "client/shop/random_box_link.h"
#include "client/shop/profile_rules.h"
#include "client/shop/shop_purchase.h"
#include "client/shop/shop_texts.h"
#include "client/shop/shop_view.h"
#include "platform/engine/ui/rich_text.h"

using shop_view::Child;

// Defined here, where ShopPurchase is a complete type; the header only declares it, and unique_ptr
// needs the full type to destroy it.
PopupSubProfile::PopupSubProfile() = default;
PopupSubProfile::~PopupSubProfile() = default;

void PopupSubProfile::Initialize() {
  PopupSub::Initialize();
  if (built_) return;
  built_ = true;
  // Made once, and only if the metadata is there at the first Initialize. Otherwise it stays null
  // and OnClickAccountRewardBtn gives up before touching the reward.
  if (MetaDataManager* meta = FacadeManager::Meta) purchase_ = std::make_unique<ShopPurchase>(*meta, DataFacade::Account());
  shop_view::OnClick(Btn_AccountReward.Get(), this, [this] { OnClickAccountRewardBtn(); });
  shop_view::OnClick(Img_RankRect.Get(), this, [] {
    if (FacadeManager::Flow) FacadeManager::Flow->AddSubPopup(PopupStyle::SubLobbyRanking, {});
  });
  shop_view::OnClick(btn_Close.Get(), this, [] {
    if (FacadeManager::Flow) FacadeManager::Flow->CloseSubPopup(PopupStyle::SubLobbyProfile);
  });
}

void PopupSubProfile::Show(const PopupData& data) {
  PopupSub::Show(data);
  MetaDataManager* meta = FacadeManager::Meta;
  AccountData& account = DataFacade::Account();
  shop_view::SetText(txt_Header.Get(), StrMeta::Get("PROFILE"));
  shop_view::SetText(txt_RatingTitle.Get(), StrMeta::Get("RATING"));
  shop_view::SetText(Child<engine::ui::Text>(btn_Close.Get(), "txt_Close"), StrMeta::Get("CLOSE"));
  RefreshInfo();
  // Each character's score goes to exactly one side, so the total is their sum: runner scores of
  // 300 and 200 with a demon score of 450 show 500, 450 and 950.
  int64_t runner = 0, demon = 0;
  for (const auto& c : account.characters) {
    const CharacterData* row = meta ? meta->Character->GetCharacter(c.CharacterId) : nullptr;
    (row && row->races == RacesType::Runner ? runner : demon) += c.Score;
  }
  shop_view::SetText(txt_TotalRanking.Get(), ShopTexts::Thousands(runner + demon));
  shop_view::SetText(txt_RunnerRanking.Get(), ShopTexts::Thousands(runner));
  shop_view::SetText(txt_DemonRanking.Get(), ShopTexts::Thousands(demon));
  shop_view::SetText(txt_Nickname.Get(), engine::ui::EscapeRichText(account.loginData().NickName));
  const UserDB& user = account.user();
  const int64_t need = meta ? meta->Level->GetAccountNeedExp(user.MyClass) : 0;
  const int64_t cur = meta ? meta->Level->GetAccountCurExp(user.MyClass) : 0;
  // The test on need avoids dividing by zero when there is no metadata or no experience to gain.
  // 30 of 120 fills the bar to 0.25; a need of 0 leaves it empty.
  if (auto* bar = sldr_AccountExp.Get()) bar->SetFillAmount(need > 0 ? static_cast<float>(cur) / static_cast<float>(need) : 0.f);
  shop_view::SetText(txt_AccountExp.Get(), "EXP " + std::to_string(cur) + "/" + std::to_string(need));
  InitFavorites();
  InitStatistics();
}

// Reads the account afresh on each call, so it can run at any time: on Show, right after a claim
// starts and again when it ends. With no reward waiting the counter is hidden, the button is
// greyed and its text changes.
void PopupSubProfile::RefreshInfo() {
  const UserDB& user = DataFacade::Account().user();
  const size_t n = user.Inventory.AccountRewards.size();
  shop_view::SetText(txt_AccountRewardCount.Get(), std::to_string(n));
  shop_view::SetText(txt_AccountLevel.Get(), std::to_string(user.Level.Level));
  shop_view::SetActive(go_rewardCountParent.Get(), n > 0);
  if (auto* b = img_RewardButton.Get()) b->SetColor(n > 0 ? engine::Color{1, 1, 1, 1} : engine::Color{0.45f, 0.45f, 0.45f, 1});
  shop_view::SetText(txt_AccountRewardDesc.Get(), StrMeta::Get(n > 0 ? "PROFILE_ACCOUNT_REWARD" : "PROFILE_ACCOUNT_REWARD_NEED"));
  std::string name(EnumName(user.MyClass));
  // The sprite files use lower case, so a class named Abc would load class_abc.png. The cast to
  // unsigned char is needed because tolower is undefined for negative values.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  shop_view::SetSprite(img_AccountIcon.Get(), "UI/Shop/class_" + name + ".png");
}

void PopupSubProfile::OnClickAccountRewardBtn() {
  AccountData& account = DataFacade::Account();
  const AccountRewardDB* reward = account.user().Inventory.GetAccountReward();
  MetaDataManager* meta = FacadeManager::Meta;
  if (!reward) {
    MessageManager::ShowNotice(StrMeta::Get("MSG_NO_ACCOUNT_REWARD"));
    return;
  }
  if (!meta || !purchase_) return;
  // Copied because reward points into the inventory, where the apply step erases an entry and
  // would leave the pointer dangling. The revert step needs the value as well.
  const AccountRewardDB taken = *reward;
  // Looked up by the level and class stored in the reward, not the player's current ones, so
  // changing either before opening it does not change what it holds.
  const RewardCheckData* row = meta->RewardCheck->GetMyDailyReward(taken.GetRewardLevel, static_cast<ClassType>(taken.GetRewardClass));
  if (!row) {
    Debugb::Warn("[Shop] no reward row for the account level reward");
    return;
  }
  ShopPurchase::Extra extra;
  // Takes the front entry out, and revert puts the copy back in front: A, B becomes B and then A,
  // B again. Both assume that GetAccountReward hands out the front entry. The empty check matters
  // because erasing from an empty vector is undefined.
  extra.apply = [](UserDB& u) {
    if (!u.Inventory.AccountRewards.empty()) u.Inventory.AccountRewards.erase(u.Inventory.AccountRewards.begin());
  };
  extra.revert = [taken](UserDB& u) { u.Inventory.AccountRewards.insert(u.Inventory.AccountRewards.begin(), taken); };
  const ThemaType theme = account.character.thema;
  engine::Weak<PopupSubProfile> self(this);
  RandomBoxRequest request;
  request.sprite = "shop_box_1";
  request.overOpenPopups = true;  // the profile stays under the reveal
  // The name is copied out of the row so that the open callback, which may run later, does not
  // depend on a pointer into the metadata.
  const std::string box = row->rewardName;
  // purchase_ belongs to the popup, so the popup must still be alive before it is used; if not,
  // the answer is NoBox and nothing is opened. The price is None and 0 because the reward itself
  // is what gets spent.
  request.open = [self, box, theme, extra](ShopPurchase::Done done) {
    return self.Alive() && self->purchase_ ? self->purchase_->OpenBox(box, theme, PriceType::None, 0, extra, std::move(done))
                                           : ShopPurchase::Result::NoBox;
  };
  // Ignores the result on purpose: after a success the count has dropped, after a failure revert
  // may have restored it, and RefreshInfo shows either correctly.
  request.done = [self](ShopPurchase::Result, const std::vector<RewardElementDB>&) {
    if (self.Alive()) self->RefreshInfo();
  };
  RandomBoxLink::Open(std::move(request));
  // Also redrawn at once, so that a removal already made during Open shows without waiting for the
  // done callback.
  RefreshInfo();
}

void PopupSubProfile::InitFavorites() {
  MetaDataManager* meta = FacadeManager::Meta;
  if (!meta) return;
  AccountData& account = DataFacade::Account();
  // Holds copies of the owned records only, so OrderByUse can sort them without disturbing the
  // account. The sort comes before Favorites, which takes its picks from this list.
  std::vector<CardDB> records;
  for (const CardData* card : meta->Card->GetDefaultAllCards(true))
    if (const CardDB* owned = account.GetMyCardDB(card->num)) records.push_back(*owned);
  ProfileRules::OrderByUse(records);
  const auto sides = ProfileRules::Favorites(records, *meta);
  // The order must match the sides Favorites returns: index 0 is the runner, 1 the demon.
  const char* names[2] = {"Runner", "Demon"};
  for (int s = 0; s < 2; ++s) {
    engine::GameObject* side = Favorites.Get() ? Favorites->Find(names[s]) : nullptr;
    if (!side) continue;
    shop_view::SetText(Child<engine::ui::Text>(side, "txt_Races"), StrMeta::Get(s == 0 ? "RUNNER" : "DEMON"));
    for (size_t i = 0; i < sides[static_cast<size_t>(s)].size(); ++i) {
      auto* image = Child<engine::ui::Image>(side, "Card" + std::to_string(i));
      shop_view::SetActive(image ? image->Owner() : nullptr, true);
      shop_view::SetSprite(image, CardMetaData::GetCardSpritePath(sides[static_cast<size_t>(s)][i].CardId, false));
    }
  }
}

void PopupSubProfile::InitStatistics() {
  MetaDataManager* meta = FacadeManager::Meta;
  if (!meta) return;
  const StatisticDB& s = DataFacade::Account().user().Statistic;
  // stats, races and names are read with the same index, so a change of order in one must be made
  // in all three.
  const ProfileRules::SideStats stats[2] = {ProfileRules::Runner(s), ProfileRules::Demon(s)};
  const RacesType races[2] = {RacesType::Runner, RacesType::Demon};
  const char* names[2] = {"Runner", "Demon"};
  for (int i = 0; i < 2; ++i) {
    engine::GameObject* side = Statistics.Get() ? Statistics->Find(names[i]) : nullptr;
    if (!side) continue;
    shop_view::SetText(Child<engine::ui::Text>(side, "txt_races"), StrMeta::Get(i == 0 ? "PROFILE_STATIS_RUNNER" : "PROFILE_STATIS_DEMON"));
    shop_view::SetText(Child<engine::ui::Text>(side, "txt_victoryCount"), std::to_string(stats[i].victories));
    shop_view::SetText(Child<engine::ui::Text>(side, "txt_coreVictoryCount"), std::to_string(stats[i].coreVictories));
    // Two card counts for the same side, the one asked for with true on the left: 12 and 40 read
    // as 12/40.
    shop_view::SetText(Child<engine::ui::Text>(side, "txt_collectCount"),
                       std::to_string(meta->Card->GetRacesAllCards(races[i], true).size()) + "/" +
                           std::to_string(meta->Card->GetRacesAllCards(races[i], false).size()));
    shop_view::SetText(Child<engine::ui::Text>(side, "lbl_Victory"), StrMeta::Get("PROFILE_VICTORY"));
    shop_view::SetText(Child<engine::ui::Text>(side, "lbl_Core"), StrMeta::Get("PROFILE_CORE_VICTORY"));
    shop_view::SetText(Child<engine::ui::Text>(side, "lbl_Collect"), StrMeta::Get("PROFILE_COLLECTION"));
  }
}
