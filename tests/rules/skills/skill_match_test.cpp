// Whole headless matches with skills on both sides: the scripted match, and a soak of seeded
// random legal-move matches that must all reach game over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "tests/rules/skills/skill_match.h"

namespace {

TEST(SkillMatchTest, ScriptedMatchWithSkillsOnBothSidesReachesGameOver) {
  MatchHarness h(1.0 / 60.0, true);
  ASSERT_TRUE(skill_match::PlayScripted(h));
  EXPECT_TRUE(h.Main().IsGameOver());
  EXPECT_EQ(h.Main().WinnerType(), RacesType::Runner);
  EXPECT_GT(h.Env().endSkillCount, 0);
  EXPECT_FALSE(h.Env().skillPackets.empty());
}

TEST(SkillMatchTest, SoakOfSeededRandomMatchesAllEnd) {
  constexpr int kMatches = 200;
  int ended = 0, runnerWins = 0, demonWins = 0;
  std::vector<double> lengths;
  for (uint32_t seed = 1; seed <= kMatches; ++seed) {
    // Coarse frames keep a match cheap; every timer still runs in order.
    MatchHarness h(0.1, true);
    const auto out = skill_match::PlayRandom(h, seed, 1500.0);
    EXPECT_TRUE(out.ended) << "seed " << seed << " did not end";
    if (!out.ended) continue;
    ++ended;
    (out.winner == RacesType::Runner ? runnerWins : demonWins) += 1;
    lengths.push_back(out.seconds);
  }
  std::sort(lengths.begin(), lengths.end());
  if (!lengths.empty())
    std::printf("soak: %d/%d ended; Runner %d, Demon %d; match seconds min %.0f median %.0f p90 %.0f max %.0f\n", ended,
                kMatches, runnerWins, demonWins, lengths.front(), lengths[lengths.size() / 2],
                lengths[lengths.size() * 9 / 10], lengths.back());
}

}  // namespace
