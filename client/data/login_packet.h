#pragma once
// The sign-in record. Its members by name (all but the password) are the content of
// "account.json"; the password lives in the credential store.
#include <nlohmann/json.hpp>
#include <string>

#include "client/data/enums.h"

struct LoginPacket {
  std::string Id;
  std::string Password;
  std::string NickName;
  std::string ErrorCode;
  std::string StatusCode;
  std::string InDate;  // the backend's key of the account's rows
  RacesType Influence = RacesType::None;
};

// The file form: every member but the password, in declared order.
nlohmann::ordered_json LoginPacketFileJson(const LoginPacket& packet);
// Reads the file form, tolerating unknown or ill-typed members (they read empty); a
// "Password" member of an older file is read too.
LoginPacket LoginPacketFromJson(const nlohmann::ordered_json& j);
