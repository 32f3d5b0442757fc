// The versus screen of the training fallback for a Runner and for a Demon player, in Korean and
// English: each panel names and draws the side its player plays, and is coloured by whose panel
// it is (the local player's blue below, the opponent's red above). Frames under screenshots/.
#include <gtest/gtest.h>

#include "client/data/str_meta.h"
#include "tests/matching/overlay_fixture.h"
#include "tests/platform/engine/render/screen_util.h"

namespace {

using testutil::Rgba;

// Language codes as StrMeta::SetLang takes them; English is also the one that TearDown puts back.
constexpr int kKorean = 23, kEnglish = 10;
// These colours belong to the panel's place, not to Runner or Demon, so a Demon player's own panel
// is still blue.
constexpr engine::Color kLocal = engine::Color::Rgba8(0x31, 0xa4, 0xdf), kOpponent = engine::Color::Rgba8(0xd4, 0x3d, 0x4f);

struct Case {
  RacesType side;
  int lang;
};

// OverlayTest already brings the gtest base class, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class VersusScreenTest : public matching_test::OverlayTest, public ::testing::WithParamInterface<Case> {
 protected:
  // The language is switched after the base SetUp, which has by then loaded the charts in the
  // language set before.
  void SetUp() override {
    OverlayTest::SetUp();
    StrMeta::Init();
    StrMeta::SetLang(GetParam().lang);
  }
  // The language is kept by StrMeta, not by the fixture, so it is put back for the tests that
  // follow.
  void TearDown() override {
    StrMeta::SetLang(kEnglish);
    OverlayTest::TearDown();
  }
  static bool SameColour(engine::Color a, engine::Color b) {
    // A tolerance of 0.01 allows two steps of an 8-bit channel (2/255 is about 0.008) but not
    // three. Alpha is left out of the comparison.
    auto near = [](float x, float y) { return x > y - 0.01f && x < y + 0.01f; };
    return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b);
  }
  testutil::Screen screen_;
};

TEST_P(VersusScreenTest, PanelsShowTheirPlayersSideInTheirPlacesColour) {
  const bool demon = GetParam().side == RacesType::Demon;
  // Replaces the Runner chosen by the base SetUp, and has to come before the overlay opens and the
  // match succeeds.
  SelectCharacter(GetParam().side);
  overlay_->ShowMatchingUI();
  Seconds(1.5);
  overlay_->MatchingSuccess(true);
  Seconds(1.4);
  screen_.Render();
  screen_.Save(std::string("matching_versus_") + (demon ? "demon_" : "runner_") +
               (GetParam().lang == kKorean ? "kor" : "eng"));

  const std::string runner = StrMeta::Get("RUNNER"), demonName = StrMeta::Get("DEMON");
  EXPECT_EQ(overlay_->txt_HomeRaces->GetText(), demon ? demonName : runner);
  EXPECT_EQ(overlay_->txt_AwayRaces->GetText(), demon ? runner : demonName);
  // The expected names come from StrMeta too, so a missing text could equal itself; this rules out
  // the placeholder.
  EXPECT_NE(overlay_->txt_HomeRaces->GetText(), "No Data");
  const auto& homeIcon = overlay_->img_HomeRacesSymbol->GetSprite().name;
  const auto& awayIcon = overlay_->img_AwayRacesSymbol->GetSprite().name;
  EXPECT_NE(homeIcon.find(demon ? "symbol_demon" : "symbol_runner"), std::string::npos) << homeIcon;
  EXPECT_NE(awayIcon.find(demon ? "symbol_runner" : "symbol_demon"), std::string::npos) << awayIcon;
  for (auto [text, image, colour] : {std::tuple{overlay_->txt_HomeRaces.Get(), overlay_->img_HomeRacesSymbol.Get(), kLocal},
                                     std::tuple{overlay_->txt_AwayRaces.Get(), overlay_->img_AwayRacesSymbol.Get(), kOpponent}}) {
    EXPECT_TRUE(SameColour(text->GetColor(), colour)) << text->GetText();
    EXPECT_TRUE(SameColour(image->GetColor(), colour)) << text->GetText();
  }

  // On the picture: the rim of the icon at the right end of each panel's side line.
  auto rim = [&](engine::ui::Image* icon) {
    engine::Vec3 c[4];
    icon->GetTransform().WorldCorners(c);
    return screen_.At((c[0].x + c[2].x) / 2, c[2].y - 3);
  };
  const Rgba home = rim(overlay_->img_HomeRacesSymbol.Get()), away = rim(overlay_->img_AwayRacesSymbol.Get());
  EXPECT_GT(home.b, home.r + 60) << home.r << "," << home.g << "," << home.b;
  EXPECT_GT(away.r, away.b + 60) << away.r << "," << away.g << "," << away.b;
}

INSTANTIATE_TEST_SUITE_P(SidesAndLanguages, VersusScreenTest,
                         ::testing::Values(Case{RacesType::Runner, kKorean}, Case{RacesType::Runner, kEnglish},
                                           Case{RacesType::Demon, kKorean}, Case{RacesType::Demon, kEnglish}),
                         [](const ::testing::TestParamInfo<Case>& p) {
                           // gtest allows only letters, digits and underscores here and needs
                           // unique names; the first case becomes RunnerKorean.
                           return std::string(p.param.side == RacesType::Demon ? "Demon" : "Runner") +
                                  (p.param.lang == kKorean ? "Korean" : "English");
                         });

}  // namespace
