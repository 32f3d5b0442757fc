#pragma once
// A short digest of the shared part of a match's rules model: the state both clients reach by
// applying the same packets (run state, end, win points, credit). Two clients that logged
// different digests after the same packet have drifted apart. Local timers' state (action
// points, the clock, time phases) is left out: it is not carried by packets.
#include <cstdint>
#include <string>

class SkylatchMain;

struct MatchStateDigest {
  // Whether each client logs "[digest] CALL HEX" after every packet it applied (tests only).
  static inline bool logAfterPackets = false;

  static uint64_t Of(SkylatchMain& main);
  static std::string Hex(uint64_t digest);
};
