#pragma once
// How the account model writes its records to the backend. The backend client implements it;
// tests use a fake that fails chosen writes. Each completion is called once, on the main thread.
#include <functional>
#include <string>

#include "client/data/backend_records.h"

class IAccountWriter {
 public:
  using Completion = std::function<void(bool success, const std::string& text)>;
  virtual ~IAccountWriter() = default;
  // Writes this whole user record (plus the "lastLogin" stamp) to the account's "UserInfo" row.
  virtual void UpdateUserDB(const UserDB& record, Completion done) = 0;
  // Writes one character record to its "CharacterInfo" row. `done` may be empty.
  virtual void UpdateCharacterDB(const NetworkBE::CharacterDB& record, Completion done) = 0;
};
