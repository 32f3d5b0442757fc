/*
 * Keeps the card rows in one list and answers lookups over it: by id, by the level the player
 * owns, and by theme, side or ownership, along with picture paths and labels. LoadChart fills the
 * list, and the queries hand out pointers into it, so a later LoadChart or Clear can leave those
 * pointers dangling; only the ConvertCardIds pair returns copies. GetCharacterAllCards is the base
 * filter for a theme, and the wider queries call it, or the filters built on it, once per
 * character. Those characters and the ownership records come through the pointers set by Link, so
 * Link has to run before the wider queries can find anything.
 */
#include "client/data/card_meta_data.h"

#include <charconv>
#include <unordered_map>

#include "client/data/account_records.h"
#include "client/data/character_meta_data.h"
#include "client/data/chart_row.h"
#include "client/data/const.h"
#include "client/data/data_hooks.h"
#include "client/data/debugb.h"
#include "client/data/str_meta.h"
#include "platform/prefs/store.h"

namespace {

// Binds chart column names to CardData fields; the static local is built once, on the first call.
// skillIds has no column here because LoadChart derives it from the skills text.
const ChartSchema<CardData>& Schema() {
  static const ChartSchema<CardData> schema = {
      Column<&CardData::used>("used"),         Column<&CardData::num>("num"),
      Column<&CardData::name>("name"),         Column<&CardData::cardKindType>("cardKindType"),
      Column<&CardData::cardCategory>("cardCategory"), Column<&CardData::cardStyle>("cardStyle"),
      Column<&CardData::desc>("desc"),         Column<&CardData::grade>("grade"),
      Column<&CardData::level>("level"),       Column<&CardData::actionPoint>("actionPoint"),
      Column<&CardData::credit>("credit"),     Column<&CardData::raiseUp>("raiseUp"),
      Column<&CardData::power>("power"),       Column<&CardData::skills>("skills"),
      Column<&CardData::fieldType>("fieldType"), Column<&CardData::firewallType>("firewallType"),
      Column<&CardData::slotSize>("slotSize"), Column<&CardData::modelPath>("modelPath"),
      Column<&CardData::effectId>("effectId"), Column<&CardData::thema>("thema"),
      Column<&CardData::story>("story"),
  };
  return schema;
}

// The "{0}" in the Element and Creature labels is a slot that GetCardProperty fills with an
// element name. A category without a case, such as ReinForce, gets an empty label. Returning a
// view is fine because each result is a string literal.
std::string_view CategoryLabel(CardCategory category) {
  switch (category) {
    case CardCategory::Element: return "[아이템-엘리먼트({0})] ";
    case CardCategory::Tool: return "[아이템-도구] ";
    case CardCategory::Food: return "[아이템-음식] ";
    case CardCategory::Potion: return "[이벤트-포션] ";
    case CardCategory::Run: return "[이벤트-런] ";
    case CardCategory::Spell: return "[이벤트-스펠] ";
    case CardCategory::Fortify: return "[이벤트-강화] ";
    case CardCategory::Dominent: return "[이벤트-지배] ";
    case CardCategory::Creature: return "[크리처-{0}] ";
    case CardCategory::Treasure: return "[보물-보물] ";
    case CardCategory::Trap: return "[보물-함정] ";
    case CardCategory::Core: return "[보물-코어] ";
    default: return "";
  }
}

std::string_view ElementLabel(ElementType element) {
  switch (element) {
    case ElementType::Fire: return "불";
    case ElementType::Water: return "물";
    case ElementType::Earth: return "땅";
    case ElementType::Light: return "백";
    case ElementType::Dark: return "흑";
    default: return "";
  }
}

std::vector<int64_t> Ids(const std::vector<const CardData*>& cards) {
  std::vector<int64_t> ids;
  ids.reserve(cards.size());
  for (const auto* c : cards) ids.push_back(c->num);
  return ids;
}

// The two vectors must be different objects, since inserting a vector's own range into itself is
// undefined. Duplicates are kept.
void Append(std::vector<const CardData*>& to, const std::vector<const CardData*>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

// Rows are adjusted after conversion and then merged into cards_ by num. The returned vector holds
// the adjusted rows of this chart alone, not the whole list.
std::vector<CardData> CardMetaData::LoadChart(const nlohmann::json& chart) {
  auto rows = ConvertChart(&chart, Schema(), "CardMetaCSV");
  std::unordered_map<int64_t, size_t> earlier;
  // Maps each id already stored to its position, so the merge needs no scan per row. emplace keeps
  // the first position if an id occurs twice, which is the same row Get returns.
  for (size_t i = 0; i < cards_.size(); ++i) earlier.emplace(cards_[i].num, i);
  for (auto& row : rows) {
    // The theme queries compare for equality, so folding Kara into Qarah here puts both spellings
    // under one theme.
    if (row.thema == ThemaType::Kara) row.thema = ThemaType::Qarah;
    row.skillIds.clear();
    if (!row.skills.empty()) {
      try {
        // A skills text that ParseIdList rejects with invalid_argument costs the row only its
        // skill ids: the list was cleared above, the error is logged, and the row is still stored.
        row.skillIds = ParseIdList(row.skills);
      } catch (const std::invalid_argument& e) {
        Debugb::Error(std::string("[ERR] ") + e.what());
        Debugb::Error("[ERR] cardName = " + row.name + " . Level = " + std::to_string(row.level));
      }
    }
    auto it = earlier.find(row.num);
    if (it != earlier.end()) {
      // Overwriting in place keeps the card's position, and with it the order in which queries
      // list the cards.
      cards_[it->second] = row;
    } else {
      cards_.push_back(row);
    }
  }
  return rows;
}

// Linear search in which the first match wins. The pointer refers to an element of cards_, so use
// it before the list is next loaded or cleared.
const CardData* CardMetaData::Get(int64_t id) const {
  for (const auto& c : cards_) {
    if (c.num == id) return &c;
  }
  return nullptr;
}

// Blanks digits 3 to 6, so ids that differ only there share one default id: 22010311 splits into
// "22", "0103" and "11" and gives "22000011".
std::string CardMetaData::GetDefaultID(int64_t id) {
  std::string text = std::to_string(id);
  // The sign needs its own test because -1234567 is also eight characters long.
  if (text.size() != 8 || id < 0) {
    Debugb::Warn("[ERR] GetDefaultID : not a card id " + text);
    return {};
  }
  return text.substr(0, 2) + "0000" + text.substr(6, 2);
}

const CardData* CardMetaData::GetDefaultCard(int64_t id) const {
  std::string text = GetDefaultID(id);
  if (text.empty()) return nullptr;
  // stoll cannot fail here, as GetDefaultID returns either an empty text, handled above, or eight
  // digits.
  return Get(std::stoll(text));
}

// In solo mode the card comes back as given and no account is consulted. Otherwise its num goes to
// the overload below, which may return null even for a valid card.
const CardData* CardMetaData::GetMyLevelCard(const CardData* card) const {
  if (!card) {
    Debugb::Error("[Err] card is Null");
    return nullptr;
  }
  if (DataHooks::IsSolo()) return card;
  return GetMyLevelCard(card->num);
}

// Finds the player's record for the id, builds the level's id from the record's CardId and level,
// and looks that row up. Null therefore also means that no account is linked or that the chart has
// no row for that level.
const CardData* CardMetaData::GetMyLevelCard(int64_t id) const {
  // A card the player does not own has no level of theirs: null, and the caller picks the
  // fallback (the tutorial's decks are made of such cards by design), so it is not an error.
  const CardDB* owned = account_ ? account_->GetMyCardDB(id) : nullptr;
  if (!owned) return nullptr;
  return Get(Const::GetLevelID(owned->CardId, owned->Level.Level));
}

// Never reports failure: whenever no row for the player's level is found, the caller gets
// defaultId back.
int64_t CardMetaData::GetMyLevelCardID(int64_t defaultId) const {
  if (DataHooks::IsSolo()) {
    const CardData* row = Get(defaultId);
    return row ? row->num : defaultId;
  }
  const CardData* row = GetMyLevelCard(defaultId);
  return row ? row->num : defaultId;
}

// Unknown ids are logged and skipped, so the result can be shorter than the input and positions
// need not match. Order and repeated ids are kept.
std::vector<CardData> CardMetaData::ConvertCardIds(const std::vector<int64_t>& ids) const {
  std::vector<CardData> out;
  for (int64_t id : ids) {
    const CardData* row = Get(id);
    if (!row) {
      Debugb::Error("[ERR] cardData null : " + std::to_string(id));
      continue;
    }
    out.push_back(row->Clone());
  }
  return out;
}

// Texts that do not read as numbers are dropped before the lookup, so their errors are logged
// ahead of those for unknown ids.
std::vector<CardData> CardMetaData::ConvertCardIds(const std::vector<std::string>& ids) const {
  std::vector<int64_t> numbers;
  for (const auto& text : ids) {
    int64_t value = 0;
    if (chart_cells::Convert(text, value)) {
      numbers.push_back(value);
    } else {
      Debugb::Error("[ERR] cardData null : " + text);
    }
  }
  return ConvertCardIds(numbers);
}

// With onlyOwned the list is assembled side by side from the characters, Runner first, and is
// empty when no characters are linked. Without it the cards are read straight from the chart in
// chart order, which needs no link.
std::vector<const CardData*> CardMetaData::GetDefaultAllCards(bool onlyOwned) const {
  if (onlyOwned) {
    auto out = GetRacesAllCards(RacesType::Runner, true);
    Append(out, GetRacesAllCards(RacesType::Demon, true));
    return out;
  }
  std::vector<const CardData*> out;
  for (const auto& c : cards_) {
    if (c.used == UsedState::DEFAULT) out.push_back(&c);
  }
  return out;
}

// Only rows whose used state is DEFAULT pass. The theme and shared filters below start from this
// list, so they inherit that condition.
std::vector<const CardData*> CardMetaData::GetCharacterAllCards(ThemaType theme) const {
  std::vector<const CardData*> out;
  for (const auto& c : cards_) {
    if (c.used == UsedState::DEFAULT && c.thema == theme) out.push_back(&c);
  }
  return out;
}

std::vector<const CardData*> CardMetaData::GetMyThemaCards(ThemaType theme) const {
  std::vector<const CardData*> out;
  for (const auto* c : GetCharacterAllCards(theme)) {
    if (c->cardKindType == CardKindType::Thema) out.push_back(c);
  }
  return out;
}

std::vector<int64_t> CardMetaData::GetMyThemaCardIDs(ThemaType theme) const { return Ids(GetMyThemaCards(theme)); }

std::vector<const CardData*> CardMetaData::GetMySharedCards(ThemaType theme) const {
  std::vector<const CardData*> out;
  for (const auto* c : GetCharacterAllCards(theme)) {
    if (c->cardKindType == CardKindType::Shared) out.push_back(c);
  }
  return out;
}

// Tutorial characters and those marked FALSE are left out. Cards come grouped by character, and
// two characters with the same theme would list its cards twice.
std::vector<const CardData*> CardMetaData::GetAllCharacterAllCards() const {
  std::vector<const CardData*> out;
  if (!characters_) return out;
  for (const auto* character : characters_->GetAllCharacters(true)) {
    if (character->used == UsedState::FALSE) continue;
    Append(out, GetCharacterAllCards(character->thema));
  }
  return out;
}

// With onlyOwned, a bought character adds all of its theme's cards, while one not bought still
// adds its Shared cards. Without onlyOwned each character of the side adds everything. An unlinked
// account counts as nothing bought.
std::vector<const CardData*> CardMetaData::GetRacesAllCards(RacesType side, bool onlyOwned) const {
  std::vector<const CardData*> out;
  if (!characters_) return out;
  for (const auto* character : characters_->GetAllCharacters(true)) {
    if (character->races != side || character->used == UsedState::FALSE) continue;
    const NetworkBE::CharacterDB* record = account_ ? account_->GetMyCharacterDB(character->num) : nullptr;
    if (!onlyOwned || (record && record->IsBuy)) {
      Append(out, GetCharacterAllCards(character->thema));
    } else {
      Append(out, GetMySharedCards(character->thema));
    }
  }
  return out;
}

// Collects the Thema cards of the other characters the player has bought on the same side. The
// character's own theme is skipped, so its cards have to come from GetMyThemaCards.
std::vector<const CardData*> CardMetaData::GetAnotherThemaCard(const CharacterData& character) const {
  std::vector<const CardData*> out;
  if (!characters_ || !account_) return out;
  for (const auto& record : account_->Characters()) {
    if (!record.IsBuy) continue;
    const CharacterData* other = characters_->GetCharacter(record.CharacterId);
    if (!other || other->thema == character.thema || other->races != character.races) continue;
    Append(out, GetMyThemaCards(other->thema));
  }
  return out;
}

std::vector<int64_t> CardMetaData::GetAnotherThemaCardIDs(const CharacterData& character) const {
  return Ids(GetAnotherThemaCard(character));
}

// Unlike GetAnotherThemaCard, this does not test IsBuy and does not skip the character's own
// theme: a record in the account is enough, provided the character is marked DEFAULT or TRUE.
std::vector<const CardData*> CardMetaData::GetSharedCards(const CharacterData& character) const {
  std::vector<const CardData*> out;
  if (!characters_ || !account_) return out;
  for (const auto& record : account_->Characters()) {
    const CharacterData* other = characters_->GetCharacter(record.CharacterId);
    if (!other || other->races != character.races) continue;
    if (other->used != UsedState::DEFAULT && other->used != UsedState::TRUE) continue;
    Append(out, GetMySharedCards(other->thema));
  }
  return out;
}

std::vector<int64_t> CardMetaData::GetSharedCardIDs(const CharacterData& character) const {
  return Ids(GetSharedCards(character));
}

// The conditions are joined by "or", so theme widens the side rather than narrowing it: Runner
// with Rian gives the Ellie, Eleos and Rian cards. RacesType::None lets every DEFAULT card
// through.
std::vector<const CardData*> CardMetaData::GetThemaRewardCards(RacesType side, ThemaType theme) const {
  std::vector<const CardData*> out;
  for (const auto& c : cards_) {
    if (c.used != UsedState::DEFAULT) continue;
    if (c.thema == theme || side == RacesType::None || CardRacesType(c.thema) == side) out.push_back(&c);
  }
  return out;
}

// The picture is looked up by default id, so 22010311 uses "Cards/22000011.png". When that asset
// does not exist, the path of FallbackCardId is returned instead.
std::string CardMetaData::GetCardSpritePath(int64_t id, bool) {
  std::string key = std::string(CardSpritePath) + GetDefaultID(id) + ".png";
  if (DataHooks::AssetExists(key)) return key;
  return std::string(CardSpritePath) + std::string(FallbackCardId) + ".png";
}

std::string CardMetaData::GetSlotTexturePath(int64_t id) {
  std::string key = std::string(CardSpritePath) + "slot_" + GetDefaultID(id) + ".png";
  if (DataHooks::AssetExists(key)) return key;
  return std::string(CardSpritePath) + "slot_dummy.png";
}

// The model comes from the default row, so the given id needs no row of its own as long as its
// default id has one.
std::string CardMetaData::GetCardModelPath(int64_t id) const {
  const CardData* row = GetDefaultCard(id);
  if (!row) {
    Debugb::Warn("[ERR] GetCardModelPath : no card " + std::to_string(id));
    return {};
  }
  return std::string(CardModelPath) + row->modelPath + ".prefab";
}

// Three categories return fixed names; the others use their enum name in lower case.
std::string CardMetaData::GetCardCategoryPath(CardCategory category) {
  switch (category) {
    case CardCategory::Tool: return "gadget";
    case CardCategory::Potion: return "portion";
    case CardCategory::ReinForce: return "up";
    default: break;
  }
  std::string name(EnumName(category));
  for (auto& ch : name) ch = enum_names_detail::Lower(ch);
  return name;
}

std::string CardMetaData::GetCardCategorySpriteIngame(CardCategory category) {
  switch (category) {
    case CardCategory::Spell: return "category_icon30_spell";
    case CardCategory::Core: return "category_icon30_core";
    case CardCategory::Dominent: return "category_icon30_event";
    case CardCategory::Fortify: return "category_icon30_fortify";
    default: return "category_icon30_up";
  }
}

// Gives an empty string in any language but Korean. For a Creature card with field type Creature
// and element Fire, "[크리처-{0}] " becomes "[크리처-불] ", trailing space included.
std::string CardMetaData::GetCardProperty(const CardData& card) const {
  if (StrMeta::GetLang() != Const::LANG_KOREAN) return {};
  std::string label(CategoryLabel(card.cardCategory));
  if (card.fieldType == FieldType::Creature || card.fieldType == FieldType::Element) {
    auto pos = label.find("{0}");
    // Labels without the slot must be left alone, because replace throws when given npos. The 3 is
    // the length of "{0}".
    if (pos != std::string::npos) label.replace(pos, 3, ElementLabel(card.firewallType));
  }
  return label;
}

// Kara is not listed because LoadChart stores such cards as Qarah.
bool CardMetaData::IsDemonCard(ThemaType theme) {
  return theme == ThemaType::Rian || theme == ThemaType::Patria || theme == ThemaType::Qarah;
}

// Works by exclusion: a theme other than Ellie or Eleos counts as Demon, including values
// IsDemonCard does not accept.
RacesType CardMetaData::CardRacesType(ThemaType theme) {
  return (theme == ThemaType::Ellie || theme == ThemaType::Eleos) ? RacesType::Runner : RacesType::Demon;
}

std::string CardMetaData::GetHandCardName(int index) const {
  if (index < 0 || index >= static_cast<int>(enterpriseHandCards_.size())) {
    Debugb::Warn("[ERR] GetHandCardName : index " + std::to_string(index));
    return {};
  }
  return enterpriseHandCards_[static_cast<size_t>(index)];
}

// Returns the first match or -1. Labels repeat, so an index does not always survive the round
// trip: position 2 holds "승점 1", which is found at position 0.
int CardMetaData::GetHandCardIndex(std::string_view label) const {
  for (size_t i = 0; i < enterpriseHandCards_.size(); ++i) {
    if (enterpriseHandCards_[i] == label) return static_cast<int>(i);
  }
  return -1;
}

std::vector<std::string> CardMetaData::GetHandCardListClone() const {
  return {enterpriseHandCards_.begin(), enterpriseHandCards_.end()};
}

std::string CardMetaData::GetCardCoverPath(int id) {
  if (id == 0) return "Thema2/Prefabs/CoverTresure2D.prefab";
  if (id == 1) return "Thema2/Prefabs/CoverDice2D.prefab";
  Debugb::Warn("[ERR] GetCardCoverPath : cover " + std::to_string(id));
  return {};
}

void CardMetaData::SaveCardList(std::string_view account, ThemaType theme, const std::vector<int64_t>& ids) const {
  std::string joined;
  for (size_t i = 0; i < ids.size(); ++i) {
    // The separator goes before each id but the first, so 5 and 7 give "5|7" and an empty list
    // gives an empty string.
    if (i) joined += "|";
    joined += std::to_string(ids[i]);
  }
  Debugb::Debug("[Deck] SaveCardList " + std::string(account) + " " + std::string(EnumName(theme)) + " " + joined);
}

// Fields without a parameter keep CardData's defaults. The card is not added to the list, so Get
// does not find it by this num.
CardData CardMetaData::CreateTestCard(int64_t num, std::string name, CardCategory category, FieldType fieldType,
                                      ElementType element, int32_t credit, int32_t actionPoint, int32_t power,
                                      ThemaType thema) {
  CardData c;
  c.num = num;
  c.name = std::move(name);
  c.cardCategory = category;
  c.fieldType = fieldType;
  c.firewallType = element;
  c.credit = credit;
  c.actionPoint = actionPoint;
  c.power = power;
  c.thema = thema;
  return c;
}

void CardMetaData::ResetSaveData() { prefs::DeleteAll(); }
