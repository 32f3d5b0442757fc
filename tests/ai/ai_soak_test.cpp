// Whole matches between computer players on the game's own content, through the real board
// presenters of both sides and the real skills: every pairing of playable characters ends,
// with the board following the run on either side, and the training AI beats a random
// player on each side.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/ai_match.h"

namespace {

const ContentCharts& Charts() {
  static const ContentCharts charts;
  return charts;
}

std::string Name(int64_t id) {
  const CharacterData* c = Charts().meta.Character->GetCharacter(id);
  return c ? c->name : std::to_string(id);
}

TEST(AISoakTest, EveryPairingEndsWithEitherSideLocal) {
  const auto runners = Charts().PlayableCharacters(RacesType::Runner);
  const auto demons = Charts().PlayableCharacters(RacesType::Demon);
  ASSERT_EQ(runners.size(), 2u);
  ASSERT_EQ(demons.size(), 3u);
  int runs = 0, battles = 0;
  uint32_t seed = 1;
  for (int64_t r : runners)
    for (int64_t d : demons)
      for (RacesType local : {RacesType::Runner, RacesType::Demon})
        for (int again = 0; again < 2; ++again) {
          AIMatchSetup setup;
          setup.runnerCharacter = r;
          setup.demonCharacter = d;
          setup.local = local;
          setup.seed = seed++;
          const AIMatchResult out = PlayAIMatch(Charts(), setup);
          SCOPED_TRACE(Name(r) + " vs " + Name(d) + (local == RacesType::Runner ? ", Runner local" : ", Demon local") +
                       ", seed " + std::to_string(setup.seed));
          EXPECT_TRUE(out.ended) << out.unfinished;
          EXPECT_NE(out.winner, RacesType::None);
          EXPECT_TRUE(out.runnerPoints >= 5 || out.demonPoints >= 5) << out.runnerPoints << ":" << out.demonPoints;
          runs += out.runs;
          battles += out.battlesRun + out.battlesGivenUp;
        }
  // The Runner's AI ran lanes and answered battles through its presenter and the dialog.
  EXPECT_GT(runs, 0);
  EXPECT_GT(battles, 0);
}

// Seeded matches of the AI on one side against the random player on the other, with either
// side's board local (one entry each, so the four run side by side).
struct VersusRandom {
  RacesType aiSide;
  RacesType local;
};
class AIVersusRandomTest : public ::testing::TestWithParam<VersusRandom> {};

TEST_P(AIVersusRandomTest, TheAIWinsClearlyMoreOften) {
  const RacesType ai = GetParam().aiSide;
  const auto runners = Charts().PlayableCharacters(RacesType::Runner);
  const auto demons = Charts().PlayableCharacters(RacesType::Demon);
  const RacesType local = GetParam().local;
  int aiWins = 0, played = 0;
  uint32_t seed = local == RacesType::Runner ? 100 : 200;
  for (int64_t r : runners)
    for (int64_t d : demons)
      for (int again = 0; again < 3; ++again) {
        AIMatchSetup setup;
        setup.runnerCharacter = r;
        setup.demonCharacter = d;
        setup.local = local;
        setup.seed = seed++;
        setup.frameSeconds = 1.0 / 30;  // a strength comparison: the coarser step plays the same
        setup.runner = ai == RacesType::Runner ? AIMatchSetup::Player::AI : AIMatchSetup::Player::Random;
        setup.demon = ai == RacesType::Demon ? AIMatchSetup::Player::AI : AIMatchSetup::Player::Random;
        const AIMatchResult out = PlayAIMatch(Charts(), setup);
        EXPECT_TRUE(out.ended) << Name(r) << " vs " << Name(d) << ": " << out.unfinished;
        ++played;
        if (out.winner == ai) ++aiWins;
      }
  // Clearly more often: at least three wins for every two losses.
  EXPECT_GE(aiWins * 5, played * 3) << aiWins << " of " << played;
}

INSTANTIATE_TEST_SUITE_P(Sides, AIVersusRandomTest,
                         ::testing::Values(VersusRandom{RacesType::Runner, RacesType::Runner},
                                           VersusRandom{RacesType::Runner, RacesType::Demon},
                                           VersusRandom{RacesType::Demon, RacesType::Runner},
                                           VersusRandom{RacesType::Demon, RacesType::Demon}),
                         [](const auto& p) {
                           return std::string(p.param.aiSide == RacesType::Runner ? "RunnerAI" : "DemonAI") +
                                  (p.param.local == RacesType::Runner ? "RunnerLocal" : "DemonLocal");
                         });

}  // namespace
