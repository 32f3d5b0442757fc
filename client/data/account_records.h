#pragma once
// The read side of the signed-in account that the chart queries combine with chart rows
// (owned cards and levels, character records). AccountData implements it.
#include <cstdint>
#include <vector>

#include "client/data/backend_records.h"

class AccountRecords {
 public:
  virtual ~AccountRecords() = default;
  virtual const UserDB& User() const = 0;
  virtual const std::vector<NetworkBE::CharacterDB>& Characters() const = 0;
  virtual const CardDB* GetMyCardDB(int64_t id) const = 0;
  virtual const NetworkBE::CharacterDB* GetMyCharacterDB(int64_t id) const = 0;
};
