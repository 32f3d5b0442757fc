#pragma once
// The plain records of the game's content: a card, a character, a skill (chart rows) and one
// side's in-match deck. Chart columns come first, in column order.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "client/data/avatar_data.h"
#include "client/data/enums.h"

namespace rx {
template <class T>
class Observable;
}  // namespace rx
namespace engine {
class Lifetime;
}  // namespace engine

// The current MP cost of a card, in a cell of its own so a frame-sampled watch can read it
// without holding the card. A copy of the card gets its own cell.
class ManaCell {
 public:
  ManaCell() = default;
  ManaCell(const ManaCell& o) : value_(std::make_shared<int32_t>(*o.value_)) {}
  ManaCell& operator=(const ManaCell& o) {
    *value_ = *o.value_;
    return *this;
  }
  int32_t Get() const { return *value_; }
  void Set(int32_t v) { *value_ = v; }
  std::shared_ptr<const int32_t> Shared() const { return value_; }

 private:
  std::shared_ptr<int32_t> value_ = std::make_shared<int32_t>(0);
};

class CardData {
 public:
  UsedState used = UsedState::None;
  int64_t num = 0;
  std::string name;
  CardKindType cardKindType = CardKindType::None;
  CardCategory cardCategory = CardCategory::None;
  std::string cardStyle;
  std::string desc;
  GradeType grade = GradeType::None;
  int32_t level = 0;
  int32_t actionPoint = 0;
  int32_t credit = 0;
  int32_t raiseUp = 0;
  int32_t power = 0;
  std::string skills;
  FieldType fieldType = FieldType::None;
  ElementType firewallType = ElementType::None;
  int32_t slotSize = 0;
  std::string modelPath;
  int64_t effectId = 0;
  ThemaType thema = ThemaType::None;
  std::string story;

  int32_t indexOrder = 0;
  std::vector<int64_t> skillIds;

  void SetTotalMana(int32_t mana) { totalMana_.Set(mana); }
  int32_t GetTotalMana() const { return totalMana_.Get() < 0 ? 0 : totalMana_.Get(); }
  // GetTotalMana sampled once per frame, sent when it changed (the first sample too); ends
  // with the owner (defined in card_mana.cpp, library client_rules).
  rx::Observable<int32_t> ObservableMana(engine::Lifetime owner) const;

  // A match copy: the play-relevant columns and its own skill list; chart-only texts stay empty.
  CardData Clone() const;

 private:
  ManaCell totalMana_;
};

// The player record of the older web protocol, and the header it takes its room from.
struct WebPacketHeader {
  std::string room;
  std::string camp;
};
struct WebPlayerInfo {
  std::string id;
  std::string races;
  std::vector<std::string> cardIds;
  std::string speed;
  std::string room;
  std::string camp;
};

class CharacterData {
 public:
  UsedState used = UsedState::None;
  int64_t num = 0;
  int32_t price = 0;
  std::string name;
  RacesType races = RacesType::None;
  std::string style;
  std::string desc;
  std::string skills;
  std::string modelPath;
  std::string cardCoverPath;
  std::string spriteName;
  std::string backColor;
  ThemaType thema = ThemaType::None;

  std::vector<int64_t> skillIds;
  std::vector<int64_t> cardIds;
  std::vector<std::string> coverPaths;
  AvatarData avatar;

  // Splits cardCoverPath into coverPaths and parses skills into skillIds. Throws
  // std::invalid_argument when a skill id is not a number (the chart loader decides what
  // that means for the row).
  CharacterData& Init();
  // The battle deck: for each id, the chart id of that card at the level the account owns it
  // (`levelIdOf` is the card chart's owned-level lookup).
  void SettingCard(const std::vector<int64_t>& ids, const std::function<int64_t(int64_t)>& levelIdOf);
  void SetMatchingCard(std::vector<int64_t> ids) { cardIds = std::move(ids); }
  // Id and side as text, card ids as texts, avatar speed as text; room and camp from the
  // header when one is given.
  WebPlayerInfo ConvertPlayerInfo(const WebPacketHeader* header = nullptr) const;
};

struct SkillData {
  int64_t num = 0;
  std::string desc;
  SkillType skillType = SkillType::None;
  int32_t style = 0;
  int32_t amount = 0;
  int32_t credit = 0;
  int32_t coolTime = 0;
  int32_t remain = 0;
  int32_t token = 0;
  int32_t defaultToken = 0;
  int32_t tokenAdd = 0;
  int32_t dice = 0;
  int32_t defaultDice = 0;
  int32_t diceAdd = 0;
};

class DeckData {
 public:
  std::vector<std::shared_ptr<CardData>> deckCards;

  // Appends the cards, then resets every card's current MP cost (older ones too) to its credit.
  void SetDeck(const std::vector<CardData>& cards);
  // Cards of the event series: PotionElement, Event..DeActiveCreatureBuff, KeepBuff.
  std::vector<std::shared_ptr<CardData>> GetEventDeck() const;
  std::string ToString() const;
};

// Comma-separated ids ("1, 2") to numbers. Throws std::invalid_argument on a piece that is not
// a decimal int64 (empty pieces included).
std::vector<int64_t> ParseIdList(std::string_view text);

// The character record as it travels in the match's init packet (public members by name).
void to_json(nlohmann::ordered_json& j, const CharacterData& c);
// Throws nlohmann::json::exception or std::out_of_range on a malformed record.
void from_json(const nlohmann::ordered_json& j, CharacterData& c);
