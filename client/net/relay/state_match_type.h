#pragma once
// The relay client manager's progress through connection, matchmaking and the match, and a
// player's loading state in the match scene (player property "ingame_load").
#include <cstdint>

enum class StateMatchType : int32_t {
  None = -1,
  Connect = 1,
  ReConnect = 2,
  WaitMasterServer = 3,
  Wait = 4,
  WaitPlayer = 5,
  JoinedRoom = 6,
  JoinedLobby = 7,
  ConnectRoom = 8,
  SuccessMatching = 9,
  LoadScene = 10,
  StartGame = 11,
  PlayGame = 12,
  EndGame = 13,
  LoadFail = 14,
  GameOut = 15,
  Disconnected = 16,
};

enum class PlayerLoadType : int32_t { None = 0, Init = 1, End = 2 };

const char* ToString(StateMatchType state);
