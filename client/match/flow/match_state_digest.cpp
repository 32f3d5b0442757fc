/*
 * Folds the match state both clients share, one value after another, into a single 64-bit number
 * and prints that number as text for comparison.
 */
#include "client/match/flow/match_state_digest.h"

#include <cstdio>

#include "client/rules/skylatch_main.h"

namespace {

// FNV-1a over 64-bit words: small, stable across processes and builds.
struct Fnv {
  uint64_t h = 1469598103934665603ull;
  // Feeds the value in byte by byte, lowest first, by shifting, so the machine's byte order has no
  // effect.
  void Add(int64_t v) {
    for (int i = 0; i < 8; ++i) {
      h ^= static_cast<uint64_t>(v >> (8 * i)) & 0xffu;
      h *= 1099511628211ull;
    }
  }
};

}  // namespace

uint64_t MatchStateDigest::Of(SkylatchMain& main) {
  Fnv f;
  f.Add(static_cast<int64_t>(main.GetStateRun()));
  f.Add(main.IsGameOver() ? 1 : 0);
  f.Add(static_cast<int64_t>(main.WinnerType()));
  // The order counts: both clients must add the Runner before the Demon.
  for (RacesType side : {RacesType::Runner, RacesType::Demon}) {
    const PlayerData& p = main.GetPlayerData(side);
    f.Add(p.winPoint);
    f.Add(p.credit);
  }
  return f.h;
}

std::string MatchStateDigest::Hex(uint64_t digest) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
  return text;
}
