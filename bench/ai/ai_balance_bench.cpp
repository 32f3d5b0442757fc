// The balance run: seeded matches of the training AI against itself on the game's own
// content, over every pairing of playable characters and with the board following the run
// on either side. Prints the win rates per side and per pairing and the match length, and
// the match-clock seconds simulated per wall second against the scripted harness match
// (no presenters, no AI) measured in the same run.
//
//   bench_ai_balance [--matches N] [--seed S] [--from I] [--verbose] [--debug]
//                    [--runner ai|random] [--demon ai|random] [--fps F]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "tests/support/ai_match.h"
#include "tests/support/scripted_match.h"

namespace {

using Clock = std::chrono::steady_clock;

double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const double at = q * static_cast<double>(v.size() - 1);
  const size_t lo = static_cast<size_t>(at);
  const size_t hi = std::min(lo + 1, v.size() - 1);
  return v[lo] + (v[hi] - v[lo]) * (at - static_cast<double>(lo));
}

std::string Name(const ContentCharts& charts, int64_t id) {
  const CharacterData* c = charts.meta.Character->GetCharacter(id);
  return c ? c->name : std::to_string(id);
}

struct Tally {
  int played = 0, runner = 0, demon = 0, unfinished = 0;
  void Add(const AIMatchResult& r) {
    ++played;
    if (!r.ended) ++unfinished;
    if (r.winner == RacesType::Runner) ++runner;
    if (r.winner == RacesType::Demon) ++demon;
  }
  double Pct(int n) const { return played ? 100.0 * n / played : 0; }
};

}  // namespace

int main(int argc, char** argv) {
  int matches = 1000;
  uint32_t seed = 1;
  bool verbose = false;
  int from = 0;
  // Frames per match second, of the AI matches and of the baseline. 30 by default: the
  // balance table at 60 agrees with it within its noise, at half the frames.
  int fps = 30;
  AIMatchSetup::Player runnerPlayer = AIMatchSetup::Player::AI, demonPlayer = AIMatchSetup::Player::AI;  // the first match's number (its pairing, side and seed)
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--verbose") verbose = true;
    if (a == "--debug") slog::SetLevel(slog::Level::Debug);
    if (i + 1 >= argc) break;
    if (a == "--matches") matches = std::max(1, std::atoi(argv[++i]));
    else if (a == "--runner") runnerPlayer = std::string(argv[++i]) == "random" ? AIMatchSetup::Player::Random : AIMatchSetup::Player::AI;
    else if (a == "--demon") demonPlayer = std::string(argv[++i]) == "random" ? AIMatchSetup::Player::Random : AIMatchSetup::Player::AI;
    else if (a == "--fps") fps = std::max(1, std::atoi(argv[++i]));
    else if (a == "--from") from = std::max(0, std::atoi(argv[++i]));
    else if (a == "--seed") seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
  }

  // Baseline: the scripted harness match, with neither presenters nor AI, at the same step.
  double baseMatch = 0, baseWall = 0;
  while (baseWall < 1.0) {  // long enough for the clock's resolution and a busy machine
    const auto t0 = Clock::now();
    MatchHarness h(1.0 / fps);
    if (!PlayScriptedMatch(h)) {
      std::fprintf(stderr, "the scripted match did not reach game over\n");
      return 1;
    }
    baseWall += std::chrono::duration<double>(Clock::now() - t0).count();
    baseMatch += h.MatchSeconds();
  }

  const ContentCharts charts;
  const auto runners = charts.PlayableCharacters(RacesType::Runner);
  const auto demons = charts.PlayableCharacters(RacesType::Demon);
  std::vector<std::pair<int64_t, int64_t>> pairings;
  for (int64_t r : runners)
    for (int64_t d : demons) pairings.emplace_back(r, d);
  if (pairings.empty()) {
    std::fprintf(stderr, "no playable pairing in the content\n");
    return 1;
  }

  Tally all;
  std::map<std::pair<int64_t, int64_t>, Tally> perPairing;
  std::vector<double> lengths;
  double aiMatch = 0, aiWall = 0;
  for (int i = from; i < from + matches; ++i) {
    AIMatchSetup setup;
    const auto& p = pairings[static_cast<size_t>(i) % pairings.size()];
    setup.runnerCharacter = p.first;
    setup.demonCharacter = p.second;
    setup.local = (i / static_cast<int>(pairings.size())) % 2 == 0 ? RacesType::Runner : RacesType::Demon;
    setup.seed = seed + static_cast<uint32_t>(i);
    setup.frameSeconds = 1.0 / fps;
    setup.runner = runnerPlayer;
    setup.demon = demonPlayer;
    const auto t0 = Clock::now();
    const AIMatchResult r = PlayAIMatch(charts, setup);
    aiWall += std::chrono::duration<double>(Clock::now() - t0).count();
    aiMatch += r.seconds;
    all.Add(r);
    perPairing[p].Add(r);
    if (r.ended) lengths.push_back(r.seconds / 60.0);
    if (verbose)
      std::printf("match %d %s v %s: %s %d:%d in %.0f s, %d runs, battles %d run %d given up\n", i,
                  Name(charts, p.first).c_str(), Name(charts, p.second).c_str(),
                  r.winner == RacesType::Runner ? "Runner" : r.winner == RacesType::Demon ? "Demon" : "none",
                  r.runnerPoints, r.demonPoints, r.seconds, r.runs, r.battlesRun, r.battlesGivenUp);
    if (!r.ended) std::printf("  unfinished: %s\n", r.unfinished.c_str());
  }

  std::printf("\n%d AI-against-AI matches (seed %u, %d frames per match second)\n", all.played, seed, fps);
  std::printf("  Runner wins %5.1f %%   Demon wins %5.1f %%   unfinished %d\n", all.Pct(all.runner),
              all.Pct(all.demon), all.unfinished);
  std::printf("  match length (match minutes): median %.2f, quartiles %.2f - %.2f, min %.2f, max %.2f\n",
              Quantile(lengths, 0.5), Quantile(lengths, 0.25), Quantile(lengths, 0.75), Quantile(lengths, 0.0),
              Quantile(lengths, 1.0));
  std::printf("  %-22s %7s %9s %9s\n", "pairing", "matches", "Runner %", "Demon %");
  for (const auto& [p, t] : perPairing)
    std::printf("  %-22s %7d %9.1f %9.1f\n", (Name(charts, p.first) + " v " + Name(charts, p.second)).c_str(),
                t.played, t.Pct(t.runner), t.Pct(t.demon));

  const double baseRate = baseMatch / baseWall;
  const double aiRate = aiMatch / aiWall;
  std::printf("\nmatch seconds per wall second: AI against AI through the presenters %.0f (%.0f s in %.2f s), "
              "scripted harness match %.0f (%.0f s in %.2f s)\n",
              aiRate, aiMatch, aiWall, baseRate, baseMatch, baseWall);
  std::printf("ratio ai_presenters/scripted_harness = %.3f\n", aiRate / baseRate);
  return all.unfinished == 0 ? 0 : 2;
}
