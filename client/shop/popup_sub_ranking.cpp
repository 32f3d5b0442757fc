/*
 * Shows one of three rankings in a list that reuses its row objects, with the player's own entry
 * in a separate slot. OnClickTab drives it: it asks the source for the ranking, stores it in
 * rankDatas_ and sets the list's count, and the list fills its rows through UpdateRank. Show
 * starts on the first tab, so each opening reads the ranking again.
 */
#include "client/shop/popup_sub_ranking.h"

#include "client/data/str_meta.h"
#include "client/framework/UI/flow_manager.h"
#include "client/framework/facade_manager.h"
#include "client/net/backend/network_be_manager.h"
#include "client/shop/shop_view.h"

using shop_view::Child;

// Null for an index outside the list's count, and also when the row has no active view at the
// moment.
RankSlotView* PopupSubRanking::Row(int index) const {
  ReuseComponent* list = SlotLists.Get();
  if (!list || index < 0 || index >= list->Count()) return nullptr;
  engine::GameObject* view = list->GetContext<engine::GameObject>(index);
  return view && view->ActiveSelf() ? view->GetComponent<RankSlotView>() : nullptr;
}

void PopupSubRanking::Initialize() {
  PopupSub::Initialize();
  if (built_) return;
  built_ = true;
  shop_view::OnClick(Btn_Close.Get(), this, [] {
    if (FacadeManager::Flow) FacadeManager::Flow->CloseSubPopup(PopupStyle::SubLobbyRanking);
  });
  // The tab numbers are shared with rankTitle and the tabs array in OnClickTab: 0 for all, 1 for
  // demon, 2 for runner.
  shop_view::OnClick(Btn_All.Get(), this, [this] { OnClickTab(0); });
  shop_view::OnClick(Btn_Demon.Get(), this, [this] { OnClickTab(1); });
  shop_view::OnClick(Btn_Runner.Get(), this, [this] { OnClickTab(2); });
  source = [](const std::string& title) -> std::pair<std::vector<RankElement>, RankElement> {
    NetworkBEManager* be = FacadeManager::NetBE.Get();
    // An empty pair makes the tab show its empty text instead of failing.
    if (!be) return {};
    return {be->GetRankDLocal(title), be->GetMyRankLocal(title)};
  };
  if (ReuseComponent* list = SlotLists.Get()) {
    engine::Weak<PopupSubRanking> self(this);
    list->UpdateItem = [self](int index, engine::GameObject* item) {
      if (self.Alive()) self->UpdateRank(index, item);
    };
  }
  if (myRankSlotView) myRankSlotView->Init();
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
  // Guards rankTitle and the chosen tab; a refused index leaves the current tab and list as they
  // were.
  if (index < 0 || index > 2) return;
  choiceBtnIndex_ = index;
  auto [list, own] = source ? source(rankTitle[index]) : std::pair<std::vector<RankElement>, RankElement>{};
  engine::GameObject* tabs[3] = {Btn_All.Get(), Btn_Demon.Get(), Btn_Runner.Get()};
  for (int t = 0; t < 3; ++t)
    if (tabs[t]) shop_view::SetActive(tabs[t]->Find("img_On"), t == index);
  // Replaced before SetCount, because UpdateRank reads it, together with choiceBtnIndex_, for each
  // row the list asks for.
  rankDatas_ = std::move(list);
  if (ReuseComponent* reuse = SlotLists.Get()) {
    reuse->Clear();
    reuse->ResetPosition();
    reuse->SetCount(static_cast<int>(rankDatas_.size()));
  }
  shop_view::SetActive(txt_Empty.Get() ? txt_Empty->Owner() : nullptr, rankDatas_.empty());
  shop_view::SetText(txt_Empty.Get(), StrMeta::Get("RANK_EMPTY"));
  if (myRankSlotView) myRankSlotView->SetRankData(&own, RankSlotView::MedalOf(own.rank), index == 0);
}

void PopupSubRanking::UpdateRank(int index, engine::GameObject* item) {
  RankSlotView* slot = item ? item->GetComponent<RankSlotView>() : nullptr;
  // An index past the current ranking leaves the item untouched, which covers a row requested
  // after the list has become shorter.
  if (!slot || index < 0 || static_cast<size_t>(index) >= rankDatas_.size()) return;
  const RankElement& entry = rankDatas_[static_cast<size_t>(index)];
  slot->SetRankData(&entry, RankSlotView::MedalOf(entry.rank), choiceBtnIndex_ == 0);
}
