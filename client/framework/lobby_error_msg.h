#pragma once
// The error word a cancelled match leaves for the lobby, shown once when the lobby next opens.
// Kept in the framework so the relay client below the lobby can leave it.
#include <string>

struct LobbyErrorMsg {
  static inline std::string ERROR_MSG;
};
