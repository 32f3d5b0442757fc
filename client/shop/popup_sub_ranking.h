#pragma once
// The ranking popup: one of the three rank tables in a recycling list, with the player's own
// entry pinned below; every opening starts on the all-sides table. Nicknames are players'
// text, shown literally.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "client/framework/UI/popup_base.h"
#include "client/framework/UI/reuse_component.h"
#include "client/net/backend/rank_records.h"
#include "client/shop/rank_slot_view.h"
#include "platform/engine/ui/text.h"

class PopupSubRanking : public PopupSub {
 public:
  const char* TypeName() const override { return "PopupSubRanking"; }
  static inline const char* const rankTitle[3] = {"Total_All", "Total_Demon", "Total_Runner"};
  // The table of a title and the player's own entry in it.
  using Source = std::function<std::pair<std::vector<RankElement>, RankElement>(const std::string& title)>;

  engine::Weak<engine::GameObject> Btn_Close, Btn_All, Btn_Demon, Btn_Runner;
  engine::Weak<ReuseComponent> SlotLists;
  engine::Weak<RankSlotView> myRankSlotView;
  engine::Weak<engine::ui::Text> txt_Header, txt_All, txt_Demon, txt_Runner, txt_Empty;

  void Initialize() override;
  void Show(const PopupData& data) override;
  void OnClickTab(int index);
  int Tab() const { return choiceBtnIndex_; }
  // The line showing entry `index` of the table (null while it is scrolled out of view).
  RankSlotView* Row(int index) const;
  const std::vector<RankElement>& Entries() const { return rankDatas_; }
  Source source;

 private:
  void UpdateRank(int index, engine::GameObject* item);
  std::vector<RankElement> rankDatas_;
  int choiceBtnIndex_ = 0;
  bool built_ = false;
};
