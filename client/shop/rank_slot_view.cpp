/*
 * Fills one ranking line from a rank entry, or blanks it when there is no player to show.
 * SetRankData is the way in: it sets the trophy, then either falls back to Init or writes every
 * field. Lines may be filled again for another entry, so nothing is left over from the previous
 * one.
 */
#include "client/shop/rank_slot_view.h"

#include <cctype>

#include "client/shop/shop_texts.h"
#include "client/shop/shop_view.h"
#include "platform/engine/templates/component_registry.h"
#include "platform/engine/ui/rich_text.h"

namespace {
engine::GameObject* OwnerOf(engine::Component* c) { return c ? c->Owner() : nullptr; }
}  // namespace

// Lower-cases the name and builds the sprite path from it: "Gold" gives UI/Shop/class_gold.png. An
// empty name, or one with a digit, space, dot or slash in it, gives the class_none icon, so text
// from the service cannot form another path.
std::string RankSlotView::ClassIconKey(const std::string& classType) {
  std::string name = classType.empty() ? "none" : classType;
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The class names come from the service; only letters make a key.
  for (char c : name)
    if (c < 'a' || c > 'z') return "UI/Shop/class_none.png";
  return "UI/Shop/class_" + name + ".png";
}

void RankSlotView::Init() {
  shop_view::SetActive(OwnerOf(img_Medal.Get()), false);
  shop_view::SetActive(OwnerOf(img_Character.Get()), false);
  shop_view::SetText(txt_Rank.Get(), "-");
  shop_view::SetText(txt_Score.Get(), "");
  shop_view::SetText(txt_Nickname.Get(), "");
}

void RankSlotView::SetRankData(const RankElement* entry, int medal, bool allTrophy) {
  // Set before the check for a missing player, so a blank line still carries the trophy of its
  // table.
  shop_view::SetSprite(img_Trophy.Get(), allTrophy ? "UI/Shop/trophy_all.png" : "UI/Shop/trophy_race.png");
  // An entry with an empty nickname counts as no player, even if it has a rank and a score.
  if (!entry || entry->nickname.empty()) {
    Init();
    return;
  }
  shop_view::SetText(txt_Rank.Get(), std::to_string(entry->rank));
  shop_view::SetText(txt_Score.Get(), ShopTexts::Thousands(entry->score));
  shop_view::SetText(txt_Nickname.Get(), engine::ui::EscapeRichText(entry->nickname));
  // Switched off as well as on, since a line that showed a medal for rank 2 may now be showing
  // rank 12.
  shop_view::SetActive(OwnerOf(img_Medal.Get()), medal > 0 && entry->rank < 4);
  if (medal > 0) shop_view::SetSprite(img_Medal.Get(), "UI/Shop/rank_medal_" + std::to_string(medal) + ".png");
  shop_view::SetActive(OwnerOf(img_Character.Get()), true);
  shop_view::SetSprite(img_Character.Get(), ClassIconKey(entry->ClassType));
}

void RegisterRankSlotView() {
  auto& r = engine::ComponentRegistry::Get();
  // Makes repeated calls harmless: the component and its bindings are registered once.
  if (r.Find("RankSlotView")) return;
  r.Register<RankSlotView>("RankSlotView")
      .Bind("txt_Rank", &RankSlotView::txt_Rank)
      .Bind("txt_Nickname", &RankSlotView::txt_Nickname)
      .Bind("txt_Score", &RankSlotView::txt_Score)
      .Bind("img_Medal", &RankSlotView::img_Medal)
      .Bind("img_Trophy", &RankSlotView::img_Trophy)
      .Bind("img_Character", &RankSlotView::img_Character);
}
