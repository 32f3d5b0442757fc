/*
 * Parses, copies and serializes the content records. CharacterData::Init expands the chart's text
 * columns into lists, SettingCard fills the deck ids, and the JSON form carries both the raw texts
 * and the lists, so a receiver need not call Init. DeckData holds its cards by shared pointer, so
 * a list drawn from it refers to the same cards.
 */
#include "client/data/records.h"

#include <charconv>
#include <sstream>
#include <stdexcept>

#include "client/data/json_checked.h"
#include "client/data/text_trim.h"

namespace {

std::string_view Trim(std::string_view s) { return TrimBlanks(s); }

}  // namespace

// "7, +12" gives 7 and 12. There is no partial result: an empty text, "1,,2" and "1," all throw
// because each contains an empty piece.
std::vector<int64_t> ParseIdList(std::string_view text) {
  std::vector<int64_t> ids;
  text = Trim(text);
  size_t pos = 0;
  while (true) {
    size_t comma = text.find(',', pos);
    std::string_view piece = Trim(text.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos));
    // std::from_chars takes a minus sign but no plus, so one leading plus is removed first.
    if (!piece.empty() && piece[0] == '+') piece.remove_prefix(1);
    int64_t value = 0;
    auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // The ec test catches non-numbers and values beyond int64; the ptr test catches trailing
    // characters, as in "12a", where parsing stops after 12.
    if (piece.empty() || ec != std::errc() || ptr != piece.data() + piece.size()) {
      throw std::invalid_argument("not an id: \"" + std::string(piece) + "\"");
    }
    ids.push_back(value);
    if (comma == std::string_view::npos) break;
    pos = comma + 1;
  }
  return ids;
}

// Copies field by field, so a new column that matters in play must be added here or match copies
// keep its default. The current MP cost is not carried over: it starts at 0 until SetTotalMana is
// called, and grade stays None.
CardData CardData::Clone() const {
  CardData c;
  c.num = num;
  c.level = level;
  c.indexOrder = indexOrder;
  c.cardKindType = cardKindType;
  c.cardCategory = cardCategory;
  c.actionPoint = actionPoint;
  c.credit = credit;
  c.raiseUp = raiseUp;
  c.power = power;
  c.name = name;
  c.desc = desc;
  c.slotSize = slotSize;
  c.fieldType = fieldType;
  c.firewallType = firewallType;
  c.thema = thema;
  c.skillIds = skillIds;
  return c;
}

// An empty source text leaves its list untouched instead of clearing it. Covers are split before
// skills are parsed, so when a bad skill id throws, coverPaths is already replaced while skillIds
// keeps its old content.
CharacterData& CharacterData::Init() {
  if (!cardCoverPath.empty()) {
    coverPaths.clear();
    std::string_view text = Trim(cardCoverPath);
    size_t pos = 0;
    while (true) {
      size_t comma = text.find(',', pos);
      // Pieces are kept as they stand, inner blanks and empty ones included: "a, b" gives "a" and
      // " b".
      coverPaths.emplace_back(text.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos));
      if (comma == std::string_view::npos) break;
      pos = comma + 1;
    }
  }
  if (!skills.empty()) skillIds = ParseIdList(skills);
  return *this;
}

// Order and duplicates are kept, and without a lookup the ids pass unchanged. Building the list
// aside lets ids refer to cardIds itself and leaves the deck intact if the lookup throws.
void CharacterData::SettingCard(const std::vector<int64_t>& ids, const std::function<int64_t(int64_t)>& levelIdOf) {
  std::vector<int64_t> result;
  result.reserve(ids.size());
  for (int64_t id : ids) result.push_back(levelIdOf ? levelIdOf(id) : id);
  cardIds = std::move(result);
}

void DeckData::SetDeck(const std::vector<CardData>& cards) {
  // Each entry becomes its own copy, so two equal cards in the deck have separate MP costs.
  for (const auto& card : cards) deckCards.push_back(std::make_shared<CardData>(card));
  for (auto& card : deckCards) card->SetTotalMana(card->credit);
}

// The result shares the deck's card objects, so a change made through it shows in the deck too.
std::vector<std::shared_ptr<CardData>> DeckData::GetEventDeck() const {
  std::vector<std::shared_ptr<CardData>> out;
  for (const auto& card : deckCards) {
    auto f = static_cast<int>(card->fieldType);
    // The same numeric range as in MetaDataManager::IsBattleEventSeriseCard; keep the two in step.
    if (card->fieldType == FieldType::PotionElement || (f >= 9 && f <= 13) || card->fieldType == FieldType::KeepBuff) {
      out.push_back(card);
    }
  }
  return out;
}

std::string DeckData::ToString() const {
  std::ostringstream out;
  out << "DeckData count " << deckCards.size() << "\n";
  for (const auto& card : deckCards) {
    out << card->num << " || " << card->name << " || " << EnumName(card->fieldType) << " || \n";
  }
  return out.str();
}

// The keys are the ones from_json looks up, so a rename must be made on both sides. Enums travel
// as their numbers.
void to_json(nlohmann::ordered_json& j, const CharacterData& c) {
  j = nlohmann::ordered_json{{"used", static_cast<int32_t>(c.used)},
                             {"num", c.num},
                             {"price", c.price},
                             {"name", c.name},
                             {"races", static_cast<int32_t>(c.races)},
                             {"style", c.style},
                             {"desc", c.desc},
                             {"skills", c.skills},
                             {"modelPath", c.modelPath},
                             {"cardCoverPath", c.cardCoverPath},
                             {"spriteName", c.spriteName},
                             {"backColor", c.backColor},
                             {"thema", static_cast<int32_t>(c.thema)},
                             {"skillIds", c.skillIds},
                             {"cardIds", c.cardIds},
                             // The observable copy of the deck the lobby keeps; it travels as the same ids.
                             {"_cardIds", c.cardIds},
                             {"coverPaths", c.coverPaths},
                             {"avatar", {{"speed", c.avatar.speed}}}};
}

// Reads into a temporary and assigns it last, so a malformed record throws without changing c.
// "_cardIds" is not read back; the deck comes from "cardIds".
void from_json(const nlohmann::ordered_json& j, CharacterData& c) {
  using namespace json_checked;
  CharacterData r;
  r.used = ReadEnum<UsedState>(j, "used");
  r.num = ReadInt<int64_t>(j, "num");
  r.price = ReadInt<int32_t>(j, "price");
  r.name = ReadText(j, "name");
  r.races = ReadEnum<RacesType>(j, "races");
  r.style = ReadText(j, "style");
  r.desc = ReadText(j, "desc");
  r.skills = ReadText(j, "skills");
  r.modelPath = ReadText(j, "modelPath");
  r.cardCoverPath = ReadText(j, "cardCoverPath");
  r.spriteName = ReadText(j, "spriteName");
  r.backColor = ReadText(j, "backColor");
  r.thema = ReadEnum<ThemaType>(j, "thema");
  r.skillIds = ReadIntList<int64_t>(j, "skillIds");
  r.cardIds = ReadIntList<int64_t>(j, "cardIds");
  const auto& covers = j.at("coverPaths");
  // Checked first because iterating a JSON object would walk its values as if they were list
  // items.
  if (!covers.is_array()) throw std::out_of_range("coverPaths: not a list");
  for (const auto& cover : covers) {
    if (!cover.is_string()) throw std::out_of_range("coverPaths: not a text");
    r.coverPaths.push_back(cover.get<std::string>());
  }
  r.avatar.speed = ReadInt<int32_t>(j.at("avatar"), "speed");
  c = std::move(r);
}

// Here the side travels as its enum name, not as the number to_json writes. Without a header, room
// and camp stay empty.
WebPlayerInfo CharacterData::ConvertPlayerInfo(const WebPacketHeader* header) const {
  WebPlayerInfo info;
  info.id = std::to_string(num);
  info.races = std::string(EnumName(races));
  for (int64_t id : cardIds) info.cardIds.push_back(std::to_string(id));
  info.speed = std::to_string(avatar.speed);
  if (header) {
    info.room = header->room;
    info.camp = header->camp;
  }
  return info;
}
