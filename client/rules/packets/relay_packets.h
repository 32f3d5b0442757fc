#pragma once
// The match packets, one record per kind. Members() walks a packet's members in wire order:
// its own fields in declaration order, then the base's "tick" and "racesType". The relay's JSON
// encoding (client/net/relay) is built on that walk, so each packet is defined once, here.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/data/enums.h"
#include "client/data/records.h"

// A list member that may also be absent (null on the wire), as distinct from an empty list.
// A new packet's lists are absent; assigning items makes them present.
template <class T>
class PacketList {
 public:
  PacketList() = default;
  PacketList(std::vector<T> items) : items_(std::move(items)), present_(true) {}  // NOLINT: a list is a list member
  PacketList& operator=(std::vector<T> items) {
    items_ = std::move(items);
    present_ = true;
    return *this;
  }
  bool IsNull() const { return !present_; }
  void SetNull() {
    items_.clear();
    present_ = false;
  }
  void push_back(T item) {
    items_.push_back(std::move(item));
    present_ = true;
  }
  operator const std::vector<T>&() const { return items_; }  // NOLINT: read as a plain list
  const std::vector<T>& Items() const { return items_; }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const T& operator[](size_t i) const { return items_[i]; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  bool operator==(const PacketList& other) const = default;

 private:
  std::vector<T> items_;
  bool present_ = false;
};

// Texts of a packet may be absent too (null on the wire).
using NullableText = std::optional<std::string>;

struct RelayPacket {
  int64_t tick = 0;  // the match clock when the sender is the room master, else 0
  RacesType racesType = RacesType::None;  // the sender's side

  template <class V>
  void BaseMembers(V& v) {
    v("tick", tick);
    v("racesType", racesType);
  }
  template <class V>
  void Members(V& v) {
    BaseMembers(v);
  }
};

struct InitInGamePacket : RelayPacket {
  static constexpr const char* TypeName = "InitInGamePacket";
  NullableText nickName;
  int32_t level = 0;
  std::optional<CharacterData> characterData;
  template <class V>
  void Members(V& v) {
    v("nickName", nickName);
    v("level", level);
    v("characterData", characterData);
    BaseMembers(v);
  }
};

struct UseCardPacket : RelayPacket {
  static constexpr const char* TypeName = "UseCardPacket";
  int64_t instantId = 0;
  int64_t cardId = 0;
  int32_t lineIndex = 0;
  int32_t lineSlotIndex = 0;
  int64_t itemId = 0;  // the device slot a card is played onto (0: none)
  template <class V>
  void Members(V& v) {
    v("instantId", instantId);
    v("cardId", cardId);
    v("lineIndex", lineIndex);
    v("lineSlotIndex", lineSlotIndex);
    v("itemId", itemId);
    BaseMembers(v);
  }
};

struct UseSlotPacket : RelayPacket {
  static constexpr const char* TypeName = "UseSlotPacket";
  int64_t instantId = 0;
  int32_t stageIndex = 0;
  int32_t lineIndex = 0;
  int64_t itemId = 0;
  ActionSlotType actionSlotType = ActionSlotType::None;
  template <class V>
  void Members(V& v) {
    v("instantId", instantId);
    v("stageIndex", stageIndex);
    v("lineIndex", lineIndex);
    v("itemId", itemId);
    v("actionSlotType", actionSlotType);
    BaseMembers(v);
  }
};

struct UseSkillPacket : RelayPacket {
  static constexpr const char* TypeName = "UseSkillPacket";
  int64_t skillInstanceID = 0;
  int32_t lineIndex = 0;
  int32_t slotIndex = 0;
  int32_t amount = 0;
  int32_t result = 0;
  template <class V>
  void Members(V& v) {
    v("skillInstanceID", skillInstanceID);
    v("lineIndex", lineIndex);
    v("slotIndex", slotIndex);
    v("amount", amount);
    v("result", result);
    BaseMembers(v);
  }
};

struct EndSkillPacket : RelayPacket {
  static constexpr const char* TypeName = "EndSkillPacket";
  int32_t temp = 0;
  template <class V>
  void Members(V& v) {
    v("temp", temp);
    BaseMembers(v);
  }
};

struct EmoticonPacket : RelayPacket {
  static constexpr const char* TypeName = "EmoticonPacket";
  NullableText emoticonPath;
  int32_t choiceIndex = 0;
  template <class V>
  void Members(V& v) {
    v("emoticonPath", emoticonPath);
    v("choiceIndex", choiceIndex);
    BaseMembers(v);
  }
};

struct RemoveRunnerSlotPacket : RelayPacket {
  static constexpr const char* TypeName = "RemoveRunnerSlotPacket";
  PacketList<int64_t> crashSkills;  // instance ids of the Runner slots to destroy
  int32_t defenceResult = 0;
  template <class V>
  void Members(V& v) {
    v("crashSkills", crashSkills);
    v("defenceResult", defenceResult);
    BaseMembers(v);
  }
};

struct MiniGamePacket : RelayPacket {
  static constexpr const char* TypeName = "MiniGamePacket";
  NullableText path;
  int32_t result = 0;  // 0: a pick (path is the picked card's), 1: show the result
  template <class V>
  void Members(V& v) {
    v("path", path);
    v("result", result);
    BaseMembers(v);
  }
};

struct ReverseSpawnPacket : RelayPacket {
  static constexpr const char* TypeName = "ReverseSpawnPacket";
  int32_t lineIndex = 0;
  int32_t stageIndex = 0;
  template <class V>
  void Members(V& v) {
    v("lineIndex", lineIndex);
    v("stageIndex", stageIndex);
    BaseMembers(v);
  }
};

struct PlayRunPacket : RelayPacket {
  static constexpr const char* TypeName = "PlayRunPacket";
  int64_t instantId = 0;
  StateRun stateRun = StateRun::None;
  int32_t stageIndex = 0;
  int32_t lineIndex = 0;
  int32_t lineSlotIndex = 0;
  int64_t creatureId = 0;
  int64_t itemId = 0;
  int64_t cardId = 0;
  int32_t result = 0;
  int32_t selectAccessHandIndex = 0;
  PacketList<int64_t> crashSkills;
  PacketList<int32_t> accessHands;
  template <class V>
  void Members(V& v) {
    v("instantId", instantId);
    v("stateRun", stateRun);
    v("stageIndex", stageIndex);
    v("lineIndex", lineIndex);
    v("lineSlotIndex", lineSlotIndex);
    v("creatureId", creatureId);
    v("itemId", itemId);
    v("cardId", cardId);
    v("result", result);
    v("selectAccessHandIndex", selectAccessHandIndex);
    v("crashSkills", crashSkills);
    v("accessHands", accessHands);
    BaseMembers(v);
  }
};

struct PassCreaturePacket : RelayPacket {
  static constexpr const char* TypeName = "PassCreaturePacket";
  int32_t isPass = 0;
  template <class V>
  void Members(V& v) {
    v("isPass", isPass);
    BaseMembers(v);
  }
};

struct BattlePassPacket : RelayPacket {
  static constexpr const char* TypeName = "BattlePassPacket";
  int32_t passResult = 0;
  int32_t isCreature = 0;
  int32_t isSkill = 0;
  int32_t runnerMp = 0;
  int32_t runnerSp = 0;
  template <class V>
  void Members(V& v) {
    v("passResult", passResult);
    v("isCreature", isCreature);
    v("isSkill", isSkill);
    v("runnerMp", runnerMp);
    v("runnerSp", runnerSp);
    BaseMembers(v);
  }
};

struct PingPacket : RelayPacket {
  static constexpr const char* TypeName = "PingPacket";
  int64_t time = 0;  // the ping's number within the match, from 0
  template <class V>
  void Members(V& v) {
    v("time", time);
    BaseMembers(v);
  }
};

// The start call's packet: only the base members. Its tick, stamped by the room master that
// sends the call, is the one start that both clients count the match clock from; a call
// without a packet (or a packet without a tick) starts the clock at its arrival.
struct StartInGamePacket : RelayPacket {
  static constexpr const char* TypeName = "StartInGamePacket";
  template <class V>
  void Members(V& v) {
    BaseMembers(v);
  }
};

// A power-up record that has no call; nothing sends it.
struct UsePowerUp : RelayPacket {
  static constexpr const char* TypeName = "UsePowerUp";
  int64_t selectSlotId = 0;
  int32_t addPower = 0;
  int32_t targetPower = 0;
  template <class V>
  void Members(V& v) {
    v("selectSlotId", selectSlotId);
    v("addPower", addPower);
    v("targetPower", targetPower);
    BaseMembers(v);
  }
};
