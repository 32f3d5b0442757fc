#include "client/shop/popup_sub_ranking.h"

#include "client/data/str_meta.h"
#include "client/framework/UI/flow_manager.h"
#include "client/framework/facade_manager.h"
#include "client/net/backend/network_be_manager.h"
#include "client/shop/shop_texts.h"
#include "client/shop/shop_view.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rich_text.h"

using shop_view::Child;

engine::GameObject* PopupSubRanking::Row(int index) const {
  return index >= 0 && index < static_cast<int>(rows_.size()) ? rows_[static_cast<size_t>(index)].Get() : nullptr;
}

void PopupSubRanking::Initialize() {
  PopupSub::Initialize();
  if (built_) return;
  built_ = true;
  for (int i = 0;; ++i) {
    engine::GameObject* row = Rows.Get() ? Rows->Find("Row" + std::to_string(i)) : nullptr;
    if (!row) break;
    rows_.emplace_back(row);
  }
  shop_view::OnClick(Btn_Close.Get(), this, [] {
    if (FacadeManager::Flow) FacadeManager::Flow->CloseSubPopup(PopupStyle::SubLobbyRanking);
  });
  shop_view::OnClick(Btn_All.Get(), this, [this] { OnClickTab(0); });
  shop_view::OnClick(Btn_Demon.Get(), this, [this] { OnClickTab(1); });
  shop_view::OnClick(Btn_Runner.Get(), this, [this] { OnClickTab(2); });
  source = [](const std::string& title) -> std::pair<std::vector<RankElement>, RankElement> {
    NetworkBEManager* be = FacadeManager::NetBE.Get();
    if (!be) return {};
    return {be->GetRankDLocal(title), be->GetMyRankLocal(title)};
  };
  SetRankData(MyRank.Get(), nullptr, true);
}

void PopupSubRanking::Show(const PopupData& data) {
  PopupSub::Show(data);
  shop_view::SetText(txt_Header.Get(), StrMeta::Get("RANKING"));
  shop_view::SetText(txt_All.Get(), StrMeta::Get("RANK_ALL"));
  shop_view::SetText(txt_Demon.Get(), StrMeta::Get("DEMON"));
  shop_view::SetText(txt_Runner.Get(), StrMeta::Get("RUNNER"));
  shop_view::SetText(Child<engine::ui::Text>(Btn_Close.Get(), "txt_Close"), StrMeta::Get("CLOSE"));
  OnClickTab(0);
}

void PopupSubRanking::OnClickTab(int index) {
  if (index < 0 || index > 2) return;
  choiceBtnIndex_ = index;
  const auto [list, own] = source ? source(rankTitle[index]) : std::pair<std::vector<RankElement>, RankElement>{};
  engine::GameObject* tabs[3] = {Btn_All.Get(), Btn_Demon.Get(), Btn_Runner.Get()};
  for (int t = 0; t < 3; ++t)
    if (tabs[t]) shop_view::SetActive(tabs[t]->Find("img_On"), t == index);
  for (size_t i = 0; i < rows_.size(); ++i) {
    engine::GameObject* row = rows_[i].Get();
    shop_view::SetActive(row, i < list.size());
    if (i < list.size()) SetRankData(row, &list[i], index == 0);
  }
  shop_view::SetActive(txt_Empty.Get() ? txt_Empty->Owner() : nullptr, list.empty());
  shop_view::SetText(txt_Empty.Get(), StrMeta::Get("RANK_EMPTY"));
  SetRankData(MyRank.Get(), &own, index == 0);
}

void PopupSubRanking::SetRankData(engine::GameObject* slot, const RankElement* entry, bool isAll) {
  if (!slot) return;
  shop_view::SetSprite(Child<engine::ui::Image>(slot, "img_Trophy"), isAll ? "UI/Shop/trophy_all.png" : "UI/Shop/trophy_race.png");
  auto* medal = Child<engine::ui::Image>(slot, "img_Medal");
  if (!entry || entry->nickname.empty()) {
    shop_view::SetText(Child<engine::ui::Text>(slot, "txt_Rank"), "-");
    shop_view::SetText(Child<engine::ui::Text>(slot, "txt_Score"), "");
    shop_view::SetText(Child<engine::ui::Text>(slot, "txt_Nickname"), "");
    shop_view::SetActive(medal ? medal->Owner() : nullptr, false);
    return;
  }
  shop_view::SetText(Child<engine::ui::Text>(slot, "txt_Rank"), std::to_string(entry->rank));
  shop_view::SetText(Child<engine::ui::Text>(slot, "txt_Score"), ShopTexts::Thousands(entry->score));
  shop_view::SetText(Child<engine::ui::Text>(slot, "txt_Nickname"), engine::ui::EscapeRichText(entry->nickname));
  const int m = MedalOf(entry->rank);
  shop_view::SetActive(medal ? medal->Owner() : nullptr, m > 0);
  if (m > 0) shop_view::SetSprite(medal, "UI/Shop/rank_medal_" + std::to_string(m) + ".png");
}
