#pragma once
// The ranking popup: one of the three rank tables with the player's own entry pinned below;
// every opening starts on the all-sides table. Nicknames are players' text, shown literally.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "client/framework/UI/popup_base.h"
#include "client/net/backend/rank_records.h"
#include "platform/engine/ui/text.h"

class PopupSubRanking : public PopupSub {
 public:
  const char* TypeName() const override { return "PopupSubRanking"; }
  static inline const char* const rankTitle[3] = {"Total_All", "Total_Demon", "Total_Runner"};
  // The table of a title and the player's own entry in it.
  using Source = std::function<std::pair<std::vector<RankElement>, RankElement>(const std::string& title)>;

  engine::Weak<engine::GameObject> Rows, MyRank, Btn_Close, Btn_All, Btn_Demon, Btn_Runner;
  engine::Weak<engine::ui::Text> txt_Header, txt_All, txt_Demon, txt_Runner, txt_Empty;

  void Initialize() override;
  void Show(const PopupData& data) override;
  void OnClickTab(int index);
  int Tab() const { return choiceBtnIndex_; }
  engine::GameObject* Row(int index) const;
  Source source;

  // Medal of a rank: 1..3 for the first three, 0 for none.
  static int MedalOf(int32_t rank) { return rank >= 1 && rank <= 3 ? rank : 0; }

 private:
  void SetRankData(engine::GameObject* slot, const RankElement* entry, bool isAll);
  std::vector<engine::Weak<engine::GameObject>> rows_;
  int choiceBtnIndex_ = 0;
  bool built_ = false;
};
