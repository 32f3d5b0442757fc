#pragma once
// One line of a ranking: place (a medal for the first three), the table's trophy, the player's
// class icon, nickname and score. A line without a player reads "-".
#include <string>

#include "client/net/backend/rank_records.h"
#include "platform/engine/component.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

class RankSlotView : public engine::Component {
 public:
  const char* TypeName() const override { return "RankSlotView"; }
  engine::Weak<engine::ui::Text> txt_Rank, txt_Nickname, txt_Score;
  engine::Weak<engine::ui::Image> img_Medal, img_Trophy, img_Character;

  // Medal and class icon hidden, place "-", no score and no nickname.
  void Init();
  // `medal` 1..3, 0 for none; `allTrophy` picks the all-sides table's trophy over the sides'.
  void SetRankData(const RankElement* entry, int medal, bool allTrophy);

  // Medal of a rank: 1..3 for the first three, 0 for none.
  static int MedalOf(int32_t rank) { return rank >= 1 && rank <= 3 ? rank : 0; }
  // The class icon of a rank entry's class name ("Gold"), any case.
  static std::string ClassIconKey(const std::string& classType);
};

void RegisterRankSlotView();
