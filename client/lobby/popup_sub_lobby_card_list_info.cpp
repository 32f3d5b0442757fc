/*
 * Lists a character's cards as rows of differing height, stacked from the top of a scrolling list.
 * Show works in two passes: it first fills the rows through RowAt and Fill, then measures the
 * texts and places everything, because a row's height is known only once its texts are set. rows_
 * is a pool that grows and is never cut back, so rows beyond the current list are emptied and
 * hidden instead of removed.
 */
#include "client/lobby/popup_sub_lobby_card_list_info.h"

#include "client/data/account_data.h"
#include "client/data/card_meta_data.h"
#include "client/data/meta_data_manager.h"
#include "client/data/skill_meta_data.h"
#include "client/data/str_meta.h"
#include "client/framework/UI/flow_manager.h"
#include "client/framework/data_facade.h"
#include "client/framework/facade_manager.h"
#include "client/lobby/card_tile.h"
#include "client/lobby/lobby_view_util.h"
#include "client/data/records.h"
#include "platform/engine/templates/resources.h"

#include <algorithm>

void PopupSubLobbyCardListInfo::Initialize() {
  PopupSub::Initialize();
  if (built_) return;
  built_ = true;
  lobby_view::OnClick(btn_Close.Get(), [] { FacadeManager::Flow->CloseSubPopup(PopupStyle::SubLobbyCardListInfo); });
}

// Grows the pool until row i exists. The reference points into rows_, so it holds only until a
// later call adds a row; Show uses it up before asking for the next.
PopupSubLobbyCardListInfo::Row& PopupSubLobbyCardListInfo::RowAt(size_t i) {
  while (rows_.size() <= i) {
    Row row;
    auto* root = engine::Resources::Instantiate("UI/Lobby/CardListRow", Content.Get());
    if (root) {
      row.root = engine::Weak<engine::GameObject>(root);
      if (CardTile* tile = CardTile::Create(root->Find("TileHolder"), {0.f, 0.f}, 0.85f)) row.tile = engine::Weak<CardTile>(tile);
      auto text = [root](const char* name) {
        engine::GameObject* o = root->Find(name);
        return engine::Weak<engine::ui::Text>(o ? o->GetComponent<engine::ui::Text>() : nullptr);
      };
      row.title = text("txt_Title");
      row.summary = text("txt_Summary");
      row.skills = text("txt_Skills");
    }
    // Pushed even when the row's object could not be made: the loop needs the growth to end, and
    // row i must stay matched to card i. Such a row has empty references, which Fill and the
    // layout skip.
    rows_.push_back(row);
  }
  return rows_[i];
}

void PopupSubLobbyCardListInfo::Fill(Row& row, int64_t cardId) {
  row.cardId = cardId;
  MetaDataManager* meta = FacadeManager::Meta;
  // Id 0 asks for an empty row, and an id without a chart row ends the same way.
  const CardData* card = cardId && meta ? meta->Card->Get(cardId) : nullptr;
  if (auto* root = row.root.Get()) root->SetActive(card != nullptr);
  if (!card) {
    // A row without a card is emptied, so nothing of an earlier character stays behind.
    row.cardId = 0;
    lobby_view::SetText(row.title, "");
    lobby_view::SetText(row.summary, "");
    lobby_view::SetText(row.skills, "");
    return;
  }
  AccountData& account = DataFacade::Account();
  if (CardTile* tile = row.tile.Get()) tile->Set(card, *meta, account);
  const CardDB* owned = account.GetMyCardDB(cardId);
  // A card the account does not own shows the level of its chart row.
  const int32_t level = owned ? owned->Level.Level : card->level;
  lobby_view::SetText(row.title, lobby_view::FormatArgs("Lv {0} {1}", {std::to_string(level), card->name}));
  lobby_view::SetText(row.summary, card->desc);
  // The skills of the card as the account has it.
  const CardData* levelled = meta->Card->Get(meta->Card->GetMyLevelCardID(cardId));
  std::string skills;
  // Falls back to the listed card's own skills when the account's level has no chart row. Skills
  // without a description are left out, so they make no blank lines.
  for (const SkillData* skill : meta->Skill->Get((levelled ? levelled : card)->skillIds)) {
    if (!skill || skill->desc.empty()) continue;
    if (!skills.empty()) skills += "\n";
    skills += skill->desc;
  }
  lobby_view::SetText(row.skills, skills);
}

void PopupSubLobbyCardListInfo::Show(const PopupData& data) {
  PopupSub::Show(data);
  const Args* args = data.Get<Args>();
  const CharacterData* character = args ? args->character : nullptr;
  MetaDataManager* meta = FacadeManager::Meta;
  const std::vector<int64_t> ids = character && meta ? meta->Card->GetMyThemaCardIDs(character->thema) : std::vector<int64_t>{};
  lobby_view::SetText(txt_Close, StrMeta::Get("CLOSE"));
  lobby_view::SetText(txt_Title, character ? lobby_view::FormatArgs(StrMeta::Get("CARD_LIST_TITLE"),
                                                                    {lobby_view::CharacterText(character->num, "NAME", character->name)})
                                           : "");
  for (size_t i = 0; i < ids.size(); ++i) Fill(RowAt(i), ids[i]);
  // Clears what a longer list left behind: after 5 cards, a list of 3 empties rows 3 and 4.
  for (size_t i = ids.size(); i < rows_.size(); ++i) Fill(rows_[i], 0);
  // Each row as tall as its texts: the title, the summary below it and the skills below that.
  float top = 0.f;
  for (size_t i = 0; i < ids.size() && i < rows_.size(); ++i) {
    Row& row = rows_[i];
    engine::GameObject* root = row.root.Get();
    if (!root) continue;
    // An empty text counts as 0 high, though the fixed gaps around it stay in the sum below.
    auto height = [](const engine::Weak<engine::ui::Text>& t) { return t.Get() && !t->GetText().empty() ? t->PreferredHeight() : 0.f; };
    const float summary = height(row.summary), skills = height(row.skills);
    // The fixed parts add up to 136. A summary of 60 and skills of 160 give 356, while 40 and 80
    // give 256, which is raised to 300.
    const float h = std::max(RowHeight, 30.f + 50.f + 10.f + summary + 16.f + skills + 30.f);
    auto place = [h](const engine::Weak<engine::ui::Text>& t, float fromTop, float textHeight) {
      if (engine::ui::Text* text = t.Get()) {
        engine::Transform& tt = text->Owner()->GetTransform();
        tt.SetSizeDelta({tt.SizeDelta().x, textHeight});
        // Turns a distance from the row's top edge into an offset from its centre, with y pointing
        // up: in a row 300 high the title lands at 150 - 30 - 25 = 95.
        tt.SetAnchoredPosition({tt.AnchoredPosition().x, h / 2.f - fromTop - textHeight / 2.f});
      }
    };
    place(row.title, 30.f, 50.f);
    place(row.summary, 90.f, summary);
    // Starts below the measured summary, so a long summary pushes the skills down instead of
    // running into them.
    place(row.skills, 90.f + summary + 16.f, skills);
    if (engine::GameObject* holder = root->Find("TileHolder")) {
      engine::Transform& ht = holder->GetTransform();
      // Keeps the tile at a fixed distance from the row's top however tall the row gets; left at
      // the centre it would sink in tall rows.
      ht.SetAnchoredPosition({ht.AnchoredPosition().x, h / 2.f - 30.f - 119.f});
    }
    engine::Transform& t = root->GetTransform();
    t.SetSizeDelta({t.SizeDelta().x, h});
    // top is the space already used and the row is placed by its centre: a first row of 300 sits
    // at -150, then top is 314 and a second row of 356 sits at -314 - 178 = -492.
    t.SetAnchoredPosition({0.f, -top - h / 2.f});
    top += h + 14.f;
  }
  if (engine::GameObject* content = Content.Get()) {
    engine::Transform& t = content->GetTransform();
    t.SetSizeDelta({t.SizeDelta().x, top});
    t.SetAnchoredPosition({t.AnchoredPosition().x, 0.f});  // back to the top
  }
}

std::vector<int64_t> PopupSubLobbyCardListInfo::RowCards() const {
  std::vector<int64_t> out;
  // Covers the whole pool, so emptied rows at the end show up as zeros and the result can be
  // longer than the current list.
  for (const Row& r : rows_) out.push_back(r.cardId);
  return out;
}

std::vector<std::string> PopupSubLobbyCardListInfo::RowTexts(size_t i) const {
  // A row that was never made gives an empty list, while an emptied row gives three empty strings.
  if (i >= rows_.size()) return {};
  const Row& r = rows_[i];
  auto get = [](const engine::Weak<engine::ui::Text>& t) { return t.Get() ? t->GetText() : std::string(); };
  return {get(r.title), get(r.summary), get(r.skills)};
}
