/*
 * Holds an account in memory and answers the AccountRecords queries from it by linear search.
 * Tests fill it through Own and OwnCharacter or edit the public fields directly, and the next
 * query sees the change.
 */
#pragma once
#include "client/data/account_records.h"

// The account side the chart queries read, filled by each test.
class FakeAccount : public AccountRecords {
 public:
  UserDB user;
  std::vector<NetworkBE::CharacterDB> characters;

  const UserDB& User() const override { return user; }
  const std::vector<NetworkBE::CharacterDB>& Characters() const override { return characters; }
  // The pointer leads into the vector, so a later Own may invalidate it.
  const CardDB* GetMyCardDB(int64_t id) const override {
    for (const auto& c : user.Cards) {
      if (c.CardId == id) return &c;
    }
    return nullptr;
  }
  const NetworkBE::CharacterDB* GetMyCharacterDB(int64_t id) const override {
    for (const auto& c : characters) {
      if (c.CharacterId == id) return &c;
    }
    return nullptr;
  }
  // Appends without looking for duplicates; for a repeated id the lookup returns the first entry.
  void Own(int64_t cardId, int level, int64_t exp = 0) {
    CardDB c;
    c.CardId = cardId;
    c.Level = {level, exp};
    user.Cards.push_back(c);
  }
  void OwnCharacter(int64_t id, bool bought) {
    NetworkBE::CharacterDB c;
    c.CharacterId = id;
    c.IsBuy = bought;
    characters.push_back(c);
  }
};
