// The two tutorial scripts as shipped: every step is of a kind the tutorial plays, for its
// side, with cards of the tutorial decks, halts that are resumed, and both languages alike.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "client/data/small_meta_data.h"
#include "client/tutorial/tutorial_steps.h"

namespace {

// Loads chart JSON from a content directory, which SKYLATCH_CONTENT_DIR can override, and turns it
// into one side's list of tutorial steps. One test walks that list per language, carrying a halt
// counter and a run flag from step to step; another compares the English and Korean lists index by
// index. The cards a step may name come from comma-separated ConfigMeta text, split here without
// TutorialDeck, whose own parser the last test checks. The tests share no loaded data, because the
// helpers read their files again on each call.
std::filesystem::path Charts() {
  const char* c = std::getenv("SKYLATCH_CONTENT_DIR");
  return (c ? std::filesystem::path(c) : std::filesystem::path("content")) / "charts";
}

// A file that can't be opened records a non-fatal failure and gives an empty object, while
// malformed JSON throws out of parse.
nlohmann::json Read(const std::string& name) {
  std::ifstream in(Charts() / (name + ".json"));
  EXPECT_TRUE(in) << name;
  return in ? nlohmann::json::parse(in) : nlohmann::json::object();
}

// The side picks both the loader and the chart: Runner with "Kor" reads TutoRunnerMetaKor.json.
// The steps are returned by value, so they outlive the local meta.
std::vector<TutorialData> Script(RacesType side, const std::string& lang) {
  TutorialMetaData meta;
  if (side == RacesType::Runner)
    meta.LoadRunnerChart(Read("TutoRunnerMeta" + lang));
  else
    meta.LoadDemonChart(Read("TutoDemonMeta" + lang));
  return meta.GetData(side);
}

// A set is enough because callers only ask whether a card belongs. std::stoll skips leading blanks
// but throws on a piece that doesn't start with a number. With no row for the key the set stays
// empty, so each card check against it fails.
std::set<int64_t> Deck(const char* key) {
  std::set<int64_t> ids;
  const nlohmann::json config = Read("ConfigMeta");
  for (const auto& r : config["rows"])
    if (r["num"] == key) {
      std::stringstream s(r["text"].get<std::string>());
      std::string piece;
      while (std::getline(s, piece, ',')) ids.insert(std::stoll(piece));
    }
  return ids;
}

// Focus types that can never find their target on that side's screen.
bool FocusStops(TutorialType t, RacesType side) {
  const int v = static_cast<int>(t);
  // The cut-off uses the enum's numeric value, so renumbering TutorialType moves it: 135 stops on
  // both sides, 134 goes on to the side's own list.
  if (t == TutorialType::FocusAccessView || v >= 135) return true;
  if (side == RacesType::Runner) return t == TutorialType::FocusEventCard || t == TutorialType::FocusLine;
  return t == TutorialType::FocusRun || t == TutorialType::FocusHand;
}

class TutorialChartsTest : public ::testing::TestWithParam<RacesType> {};

TEST_P(TutorialChartsTest, EveryStepIsPlayableAndTheScriptEnds) {
  const RacesType side = GetParam();
  const std::set<int64_t> runnerDeck = Deck("TutorialRunnerCards"), demonDeck = Deck("TutorialDemonCards");
  for (const char* lang : {"Eng", "Kor"}) {
    SCOPED_TRACE(lang);
    const std::vector<TutorialData> steps = Script(side, lang);
    ASSERT_GE(steps.size(), 10u) << "a script that teaches a run";
    const int64_t base = side == RacesType::Runner ? 90000000 : 91000000;
    // Both start afresh for each language, so each script must close its halts and start a run by
    // itself.
    int openHalts = 0;
    bool runStarted = false;
    for (const TutorialData& s : steps) {
      SCOPED_TRACE(s.num);
      EXPECT_GE(s.num, base) << "no step is skipped";
      switch (ClassifyStep(s.sequenceType)) {
        case TutorialStepKind::Unhandled: ADD_FAILURE() << "a step the tutorial does not play"; break;
        case TutorialStepKind::Focus:
          EXPECT_FALSE(FocusStops(s.sequenceType, side));
          if (s.sequenceType == TutorialType::FocusArrow) runStarted = true;
          break;
        case TutorialStepKind::Say: {
          const int speaker = static_cast<int>(s.actionType);
          EXPECT_TRUE(speaker >= 9 && speaker <= 11) << "a speaker box";
          EXPECT_FALSE(s.actorText.empty());
          break;
        }
        case TutorialStepKind::ActionDemon:
        case TutorialStepKind::ActionRunner: {
          const TutorialActionKind a = ClassifyAction(s.actionType);
          EXPECT_NE(a, TutorialActionKind::Unhandled);
          // The deck follows who acts, not whose script it is: a Demon card play inside the Runner
          // script is looked up in the Demon deck.
          const bool demonAct = ClassifyStep(s.sequenceType) == TutorialStepKind::ActionDemon;
          if (a == TutorialActionKind::UseCard) {
            EXPECT_TRUE((demonAct ? demonDeck : runnerDeck).count(s.actionCode));
          }
          if (a == TutorialActionKind::UseRun) runStarted = true;
          break;
        }
        case TutorialStepKind::Halt:
          EXPECT_NE(ConvertStateRun(s.sequenceType), StateRun::None);
          ++openHalts;
          break;
        // One resume clears all halts before it: halt, halt, resume ends at 0, but a halt after
        // the last resume leaves 1 and fails below.
        case TutorialStepKind::Resume: openHalts = 0; break;
        default: break;
      }
      // Here the card must be in the deck of the script's own side, unlike the card plays above.
      if (s.sequenceType == TutorialType::FocusCard || s.sequenceType == TutorialType::FocusHandElement) {
        EXPECT_TRUE((side == RacesType::Runner ? runnerDeck : demonDeck).count(s.actionCode)) << "a card of the deck";
      }
    }
    EXPECT_EQ(openHalts, 0) << "every halt is resumed";
    EXPECT_TRUE(runStarted) << "the script runs down a lane";
  }
}

TEST_P(TutorialChartsTest, BothLanguagesPlayTheSameSteps) {
  const std::vector<TutorialData> eng = Script(GetParam(), "Eng"), kor = Script(GetParam(), "Kor");
  // Must be fatal, since the loop indexes both lists by the English size.
  ASSERT_EQ(eng.size(), kor.size());
  for (size_t i = 0; i < eng.size(); ++i) {
    EXPECT_EQ(eng[i].num, kor[i].num);
    EXPECT_EQ(eng[i].sequenceType, kor[i].sequenceType);
    EXPECT_EQ(eng[i].actionType, kor[i].actionType);
    EXPECT_EQ(eng[i].actionCode, kor[i].actionCode);
    EXPECT_EQ(eng[i].lineIndex, kor[i].lineIndex);
    EXPECT_EQ(eng[i].timer, kor[i].timer);
    // The wording differs by language, so only the presence of text is compared.
    EXPECT_EQ(eng[i].actorText.empty(), kor[i].actorText.empty()) << eng[i].num;
  }
}

INSTANTIATE_TEST_SUITE_P(Sides, TutorialChartsTest, ::testing::Values(RacesType::Runner, RacesType::Demon));

}  // namespace

#include "client/data/card_meta_data.h"
#include "client/tutorial/tutorial_deck.h"

namespace {

TEST(TutorialDeckTest, BadPiecesAreSkippedAndOrderIsKept) {
  CardMetaData cards;
  cards.LoadChart(Read("CardMetaEng"));
  struct Case {
    const char* text;
    std::vector<int64_t> ids;
  };
  const Case cases[] = {
      {"21000068,21000069", {21000068, 21000069}},
      {"21000069, 21000068 ", {21000069, 21000068}},
      {"21000068,x1,21000070", {21000068, 21000070}},  // a piece that is no number
      {"21000068,,2.5,21000071", {21000068, 21000071}},
      {"99999999,21000072", {21000072}},  // an id of no card
      {"", {}},
  };
  for (const Case& c : cases) {
    // Collected into a vector so that the comparison also catches a changed order.
    std::vector<int64_t> got;
    for (const CardData& card : TutorialDeck::FromText(cards, c.text)) got.push_back(card.num);
    EXPECT_EQ(got, c.ids) << c.text;
  }
}

}  // namespace
