// Each side's hand, a card's info popup and the slot strip with its element panel, drawn
// offscreen from their templates in Korean and English; the frames are kept under
// $SKYLATCH_BUILD_DIR/screenshots/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "client/board/hand/enterprise_hand_presenter.h"
#include "client/board/hand/enterprise_sub_hand_view.h"
#include "client/board/hand/hand_components.h"
#include "client/board/hand/play_card_view.h"
#include "client/board/hand/runner_hand_presenter.h"
#include "client/board/hand/runner_hand_view.h"
#include "client/board/hand/select_card_info_view.h"
#include "client/board/slot/ease_slot_card_component.h"
#include "client/board/slot/element_view.h"
#include "client/board/slot/slot_components.h"
#include "client/board/slot/slot_tooltip_view.h"
#include "client/board/slot/slot_view.h"
#include "client/data/card_meta_data.h"
#include "client/data/data_hooks.h"
#include "client/data/str_meta.h"
#include "client/framework/UI/framework_components.h"
#include "client/framework/assets/g_resource_manager.h"
#include "client/framework/assets/object_pool.h"
#include "client/rules/board/slot_data.h"
#include "platform/assets/catalogue.h"
#include "platform/engine/input/pointer_input.h"
#include "platform/engine/templates/resources.h"
#include "platform/engine/ui/canvas.h"
#include "tests/board/board_fixture.h"
#include "tests/platform/engine/render/screen_util.h"

namespace {

using namespace harness_cards;
using testutil::Rgba;

// The values StrMeta::SetLang takes. They are also the suite's parameters, so each case runs once
// with either.
constexpr int kKorean = 23, kEnglish = 10;

std::filesystem::path ContentDir() {
  const char* c = std::getenv("SKYLATCH_CONTENT_DIR");
  return c ? std::filesystem::path(c) : std::filesystem::path("content");
}

// The chart's own names and descriptions for the harness cards, in one language.
void NameCards(HarnessEnv& env, bool korean) {
  // The chart must be in the same language as StrMeta, or the card names would not match the
  // labels around them.
  std::ifstream in(ContentDir() / "charts" / (korean ? "CardMetaKor.json" : "CardMetaEng.json"));
  // A failure leaves only this function and SetUp runs on, but gtest still skips the case's body
  // after it.
  ASSERT_TRUE(in) << "card chart";
  const auto rows = nlohmann::json::parse(in)["rows"];
  for (auto& [id, card] : env.cards) {
    // Harness cards are found in the chart by their default id, which is not necessarily the id
    // they are held under.
    const std::string def = CardMetaData::GetDefaultID(id);
    // The first matching row is taken. A card without a row keeps the name and text the harness
    // gave it.
    for (const auto& r : rows)
      if (r["num"] == def) {
        card.name = r["name"].get<std::string>();
        card.desc = r["desc"].get<std::string>();
        card.level = 1;
        // Kept in line with the card's credit, as the hand shows a cost taken from the same card.
        card.SetTotalMana(card.credit);
        break;
      }
  }
}

// Each case loads one template, feeds it from a stopped match and renders a frame into `screen_`.
// It then checks the frame in two ways: through the widgets' own state, and by counting pixels in
// fixed rectangles. The counts are loose lower or upper bounds, so a small change in drawing
// passes while a missing part does not.
class HandScreenTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    engine::Resources::SetContentRoot(ContentDir());
    RegisterFrameworkComponents();
    RegisterHandComponents();
    RegisterSlotComponents();
    StrMeta::Init();
    // The language is chosen before the cards are named and before any template is loaded, so no
    // text is made in another one.
    StrMeta::SetLang(GetParam());
    NameCards(h_.Env(), Korean());
    GResourceManager::Instance().Init();
    // The data layer asks through this hook whether an asset exists; here the answer comes from
    // the real resource manager.
    DataHooks::assetExists = [](std::string_view key) { return GResourceManager::AssetExists(key); };
    engine::GameObject::Create("ObjectPool")->AddComponent<ObjectPool>();
    root_ = engine::GameObject::Create("Canvas");
    root_->AddComponent<engine::ui::Canvas>();
  }
  bool Korean() const { return GetParam() == kKorean; }
  std::string Lang() const { return Korean() ? "kor" : "eng"; }

  // Steps the harness at most ten times while waiting for the asynchronous load, and gives null if
  // nothing has come by then.
  engine::GameObject* Load(const std::string& key, engine::GameObject* parent) {
    engine::GameObject* out = nullptr;
    assets::Catalogue::Get().InstantiateAsync(key, parent, [&](engine::GameObject* o) { out = o; });
    for (int i = 0; i < 10 && !out; ++i) h_.Step();
    return out;
  }
  // The side has to be set before the match starts. Cases change SP or credit after this call but
  // before the hand's Init, so that the first drawing already has the right values.
  void Start(RacesType side) {
    h_.Env().localRaces = side;
    h_.Start();
    h_.Main().Stop();  // the picture holds still: no refills or timers run the hand on
    h_.Step(2);
  }
  // Text was drawn inside a reference rect: enough pixels near white.
  int LightPixels(float x0, float y0, float x1, float y1) const {
    int n = 0;
    // Every second pixel is sampled in both directions, so a count is about a quarter of the real
    // area. A name box of 180 by 70 gives 90 x 35 = 3150 samples, of which 20 light ones are
    // enough.
    for (float y = y0; y < y1; y += 2)
      for (float x = x0; x < x1; x += 2) {
        const Rgba p = screen_.At(x, y);
        // All three channels must be bright, which leaves out coloured art and tinted rims.
        n += p.r > 200 && p.g > 200 && p.b > 200;
      }
    return n;
  }

  test_support::ProcessStateScope fresh_;  // before the harness: made first, gone last
  MatchHarness h_;
  // The hands take the shared pointers, while calls that want a plain double use the references
  // below. Those references are bound to these objects, so the pointers must stay declared first.
  std::shared_ptr<board_test::BoardDouble> boardLink_ = std::make_shared<board_test::BoardDouble>();
  std::shared_ptr<board_test::HudDouble> hudLink_ = std::make_shared<board_test::HudDouble>();
  board_test::BoardDouble& board_ = *boardLink_;
  board_test::HudDouble& hud_ = *hudLink_;
  engine::GameObject* root_ = nullptr;
  // Holds the last rendered frame. Pixel checks read from here, so a change on screen is not seen
  // until Render runs again.
  testutil::Screen screen_;
};

TEST_P(HandScreenTest, RunnerHand) {
  Start(RacesType::Runner);
  engine::GameObject* o = Load("InGame/RunnerHandView.prefab", root_);
  ASSERT_NE(o, nullptr);
  auto* view = o->GetComponent<RunnerHandView>();
  auto* hand = o->GetComponent<RunnerHandPresenter>();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(hand, nullptr);
  ASSERT_NE(hand->EaseSlotCard.Get(), nullptr);
  ASSERT_NE(hand->EaseSlotCard->SlotCard.Get(), nullptr);
  EXPECT_FALSE(hand->EaseSlotCard->SlotCard->Owner()->ActiveSelf()) << "the flight's card hides until it plays";
  ASSERT_EQ(view->CardViews.size(), 4u);
  // Checked before anything is drawn: a part left unbound in the template would otherwise show up
  // only as a vague pixel failure.
  for (auto& c : view->CardViews) ASSERT_TRUE(c && c->Cost && c->TestDesc && c->Image) << "every card binds its own parts";
  // Being bound is not enough. If every copy of the card pointed at the first one's label, the
  // loop above would still pass.
  EXPECT_NE(view->CardViews[0]->Cost.Get(), view->CardViews[1]->Cost.Get());
  h_.Main().GetPlayerData(RacesType::Runner).actionPoint = 5;
  hand->Init(&h_.Main(), boardLink_, hudLink_);
  hand->StartGame();
  h_.Step(6);
  // The second card is picked, so the frame has one selected card among plain ones to compare.
  hand->SelectedCard(view->Cards(), view->CardViews[1]->CardId());
  // The guide's pointer over the hand springs down to its far point in a second.
  ASSERT_NE(view->go_GuideArrow.Get(), nullptr);
  view->SetGuide(true);
  // The frame is taken at the far end of the pointer's outward move, where its position is exact
  // and the picture comes out the same each time.
  h_.StepSeconds(1);
  engine::GameObject* pointer = view->go_GuideArrow->Find("Pointer");
  ASSERT_NE(pointer, nullptr);
  EXPECT_FLOAT_EQ(pointer->GetTransform().LocalPosition().y, -36);
  screen_.Render();
  screen_.Save("hand_runner_" + Lang());

  for (int i = 0; i < 4; ++i) {
    PlayCardView* c = view->CardViews[i].Get();
    ASSERT_TRUE(c->Card) << i;
    // Labels are compared with the card each view holds and not with a fixed list, so the deal's
    // order does not matter.
    EXPECT_EQ(c->TestDesc->GetText(), c->Card->name);
    EXPECT_EQ(c->Cost->GetText(), std::to_string(c->Card->credit));
  }
  EXPECT_TRUE(view->CardViews[1]->IsSelect());
  // Card art sits on every card of the row (card centres 120, 330, 540, 750; row at 220).
  const Rgba back = screen_.At(540, 40);
  // `back` was sampled below the row, at height 40, and serves as the colour that counts as empty.
  for (float x : {120.f, 330.f, 540.f, 750.f}) {
    EXPECT_GT(screen_.CountNot(back, x - 80, 200, x + 80, 290), 600) << "art of the card at " << x;
    EXPECT_GT(LightPixels(x - 90, 90, x + 90, 160), 20) << "name of the card at " << x;
  }
  // The picked card's gold rim at its left edge.
  const Rgba rim = screen_.At(228, 220);
  // Gold means strong red and green with little blue. The sample lies 102 units left of the card's
  // centre at 330, on the rim itself.
  EXPECT_GT(rim.r, 180);
  EXPECT_GT(rim.g, 160);
  EXPECT_LT(rim.b, 140);
}

// A card held down shows its pressed colour; during a run every card shows its disabled face,
// and with no SP the exchange button is disabled and the run button waits.
TEST_P(HandScreenTest, RunnerHandPressedAndDisabled) {
  Start(RacesType::Runner);
  engine::GameObject* o = Load("InGame/RunnerHandView.prefab", root_);
  ASSERT_NE(o, nullptr);
  auto* view = o->GetComponent<RunnerHandView>();
  auto* hand = o->GetComponent<RunnerHandPresenter>();
  ASSERT_TRUE(view && hand);
  // No SP from the start, so the exchange button has nothing to convert in the last part of the
  // case.
  h_.Main().GetPlayerData(RacesType::Runner).actionPoint = 0;
  hand->Init(&h_.Main(), boardLink_, hudLink_);
  hand->StartGame();
  h_.Step(6);
  // The art's brightness beside its pictogram, per card (centres 120, 330, 540, 750).
  auto art = [&](float centreX) {
    // A brightness sum over 7 columns and 15 rows, 105 samples in all. It is meaningful only
    // against another sum from the same card, which is why the checks use ratios.
    int sum = 0;
    for (float y = 240; y < 300; y += 4)
      for (float x = centreX - 84; x < centreX - 56; x += 4) {
        const Rgba p = screen_.At(x, y);
        sum += p.r + p.g + p.b;
      }
    return sum;
  };
  screen_.Render();
  // Baselines of the same two cards before any touch; the art differs from card to card, so each
  // is compared with itself.
  const int plain1 = art(330), plain2 = art(540);

  PlayCardView* held = view->CardViews[1].Get();
  ASSERT_TRUE(held && held->Selected);
  auto& in = engine::input::PointerInput::Get();
  // Starts from a clean pointer state, so the press below is the only one under way.
  in.Reset();
  in.SetRaycaster(nullptr);
  const engine::Vec3 at = held->GetTransform().WorldPosition();
  in.Dispatch({engine::input::PointerEvent::Down, 0, {at.x, at.y}, 100});
  h_.Step(2);
  screen_.Render();
  screen_.Save("hand_runner_pressed_" + Lang());
  // At least a tenth darker than before, worked in whole numbers. The neighbour must match its
  // baseline exactly, which also shows that nothing else in that area changed between the two
  // frames.
  EXPECT_LT(art(330), plain1 * 9 / 10) << "the held card's art is drawn pressed";
  EXPECT_EQ(art(540), plain2) << "its neighbour is not";
  // Released and reset before the run begins, so the pressed tint cannot be mistaken for the
  // disabled one.
  in.Dispatch({engine::input::PointerEvent::Up, 0, {at.x, at.y}, 100.2});
  in.Reset();

  // The run state is set directly on the match, and the hand reacts within the next steps.
  ASSERT_TRUE(h_.Main().SetStateRun(StateRun::SelectLine));
  h_.Step(3);
  screen_.Render();
  screen_.Save("hand_runner_disabled_" + Lang());
  EXPECT_FALSE(view->Btn_Mana->IsInteractable()) << "no SP to exchange";
  EXPECT_TRUE(view->WaitRun->Owner()->ActiveInHierarchy());
  // The disabled face must darken the art without hiding the text, so the same light-pixel bound
  // applies as for playable cards.
  for (float x : {120.f, 330.f, 540.f, 750.f}) {
    EXPECT_GT(LightPixels(x - 90, 90, x + 90, 160), 20) << "a disabled card keeps its name readable at " << x;
  }
  // A stronger drop than for the pressed colour: under 70 percent of the baseline, where pressing
  // needed only to be under 90.
  EXPECT_LT(art(540), plain2 * 7 / 10) << "the art is dimmed";
}

TEST_P(HandScreenTest, DemonHand) {
  Start(RacesType::Demon);
  engine::GameObject* o = Load("InGame/EnterpriseHandView.prefab", root_);
  ASSERT_NE(o, nullptr);
  auto* hand = o->GetComponent<EnterpriseHandPresenter>();
  ASSERT_NE(hand, nullptr);
  // Set before Init, so payable and unpayable cards are both settled in the first drawing.
  h_.Main().GetPlayerData(RacesType::Demon).credit = 2;  // the dearer cards cannot be paid
  hand->Init(&h_.Main(), boardLink_, hudLink_);
  hand->StartGame();
  h_.Step(6);
  screen_.Render();
  screen_.Save("hand_demon_" + Lang());
  auto* view = o->GetComponent<EnterpriseHandView>();
  ASSERT_NE(view->SubHandView.Get(), nullptr);
  EXPECT_TRUE(view->SubHandView->IsShow());
  const Rgba back = screen_.At(540, 40);
  // The deck's three event cards side by side from the bar's left edge, then free room.
  for (float x : {127.f, 341.f, 555.f}) EXPECT_GT(screen_.CountNot(back, x - 80, 200, x + 80, 290), 600) << x;
  // The cards are 214 apart (127, 341, 555), so a fourth would be centred at 769. This rectangle
  // is that centre with 80 on either side, and it must be nearly empty.
  EXPECT_LT(screen_.CountNot(back, 689, 200, 849, 290), 100);
  EXPECT_GT(LightPixels(20, 90, 900, 160), 80) << "their names";
}

TEST_P(HandScreenTest, CardInfoPopup) {
  Start(RacesType::Demon);
  engine::GameObject* o = Load("InGame/Hand/SelectCardInfoView.prefab", root_);
  ASSERT_NE(o, nullptr);
  auto* info = o->GetComponent<SelectCardInfoView>();
  ASSERT_NE(info, nullptr);
  h_.Step();
  // The callbacks do nothing because the popup is only looked at here, never answered.
  info->Set(h_.Env().cards.at(kFireWall), [](int64_t) {}, [] {}, root_);
  h_.Step(4);
  screen_.Render();
  screen_.Save("hand_card_info_" + Lang());
  EXPECT_TRUE(info->IsOpen());
  // The button's wording depends on the card as well as the language; for a firewall it is the
  // summoning one.
  EXPECT_EQ(info->AcceptBtnText->GetText(), Korean() ? "소환" : "Summon");
  // The name is searched for inside the title, which leaves room for other text around it.
  EXPECT_NE(info->TitleText->GetText().find(h_.Env().cards.at(kFireWall).name), std::string::npos);
  // Panel centre 1040 up, 920 wide: the card's art on its left, the title and text on its right.
  const Rgba panel = screen_.At(150, 700);
  // Dark with more blue than red is the panel's own colour. It is also the reference against which
  // the art is counted below.
  EXPECT_LT(panel.r, 60);
  EXPECT_GT(panel.b, panel.r);
  EXPECT_GT(LightPixels(430, 1320, 1000, 1420), 100) << "the title";
  EXPECT_GT(LightPixels(80, 820, 1000, 1040), 100) << "the description";
  EXPECT_GT(screen_.CountNot(panel, 180, 1120, 340, 1280), 500) << "the card art";
  // The summon button in the local side's blue.
  const Rgba accept = screen_.At(420, 720);
  // Strong blue and weak red tell the button from the dark panel around it.
  EXPECT_GT(accept.b, 180);
  EXPECT_LT(accept.r, 120);
}

TEST_P(HandScreenTest, SlotStripAndElementPanel) {
  Start(RacesType::Runner);
  engine::GameObject* o = Load("InGame/Slot/RunnerSlotView.prefab", root_);
  ASSERT_NE(o, nullptr);
  auto* strip = o->GetComponent<RunnerSlotView>();
  ASSERT_NE(strip, nullptr);
  ASSERT_EQ(strip->SlotPlaces.size(), 3u);
  ASSERT_NE(strip->ElementView_.Get(), nullptr);
  // Devices and elements go into different places of the same strip: three slots for devices and
  // four badges in the element panel.
  ASSERT_EQ(strip->ElementView_->ElementSlotViews.size(), 4u);
  strip->Init(&board_, true);
  auto tool = std::make_shared<DeviceSlotData>(1, &h_.Env().cards.at(kTool), 0, 1);
  auto food = std::make_shared<DeviceSlotData>(2, &h_.Env().cards.at(kFood), 0, 1);
  // A device with tokens beside one without, so the frame shows both forms.
  tool->Token = 2;
  strip->Add(RacesType::Runner, tool);
  strip->Add(RacesType::Runner, food);
  // An element starts with no card and receives it through ActiveElement. Add is the same call as
  // for a device, and the strip sorts it into the panel.
  auto fire = std::make_shared<DeviceSlotData>(11, nullptr, 0, 1);
  fire->ActiveElement(11, h_.Env().cards.at(kFire), 0);
  fire->Power = 7;
  strip->Add(RacesType::Runner, fire);
  auto water = std::make_shared<DeviceSlotData>(12, nullptr, 0, 1);
  water->ActiveElement(12, h_.Env().cards.at(kWater), 0);
  water->Power = 4;
  strip->Add(RacesType::Runner, water);
  h_.Step(8);
  screen_.Render();
  screen_.Save("slot_strip_" + Lang());

  // Four entries were added but only the two devices take slots.
  ASSERT_EQ(strip->Slots().size(), 2u);
  auto* badges = &strip->ElementView_->ElementSlotViews;
  // Badges have fixed places by element and not by order of arrival: fire is at 0 and water at 2,
  // though water came right after fire. The place between them stays dimmed.
  EXPECT_EQ((*badges)[0]->txt_ElementPower->GetText(), "7");
  EXPECT_EQ((*badges)[2]->txt_ElementPower->GetText(), "4");
  EXPECT_FLOAT_EQ((*badges)[1]->img_Element->Alpha(), 0.25f) << "earth is empty";
  // Strip row at 630 up: two filled places show their art, the third its dashed outline only.
  const Rgba back = screen_.At(540, 700);
  EXPECT_GT(screen_.CountNot(back, 70, 580, 170, 680), 900) << "first device";
  EXPECT_GT(screen_.CountNot(back, 240, 580, 340, 680), 900) << "second device";
  // The places are 170 apart, so the third is centred at 460. Its rectangle is drawn in by 10 more
  // on each side than the first two, which keeps much of the outline out of the count.
  EXPECT_LT(screen_.CountNot(back, 420, 590, 500, 670), 200) << "the free place";
  // The fire badge at full colour, the earth badge dimmed.
  const Rgba fireBadge = screen_.At(615, 630 + 32), earthBadge = screen_.At(725, 630 + 32);
  // The badges are sampled 32 above the strip's row, at 662. Fire must be clearly red, while the
  // earth badge's green stays low because of its reduced alpha.
  EXPECT_GT(fireBadge.r, 170);
  EXPECT_LT(earthBadge.g, 140);
}

TEST_P(HandScreenTest, SlotTooltip) {
  Start(RacesType::Demon);
  engine::GameObject* o = Load("InGame/Slot/SlotToolTipView.prefab", root_);
  ASSERT_NE(o, nullptr);
  auto* tip = o->GetComponent<RunnerSlotToolTipView>();
  ASSERT_NE(tip, nullptr);
  tip->Init();
  // There are seven rows in the template and only three are filled, so the case also covers how
  // the unused ones are hidden.
  ASSERT_EQ(tip->slotviews.size(), 7u);
  std::vector<std::shared_ptr<DeviceSlotData>> slots;
  for (int64_t id : {kTool, kFood, kFire}) {
    // A copy, so that raising the level to 2 does not change the harness's own card.
    CardData card = h_.Env().cards.at(id);
    card.level = 2;
    auto d = std::make_shared<DeviceSlotData>(id, &card, 0, 1);
    d->DefaultCard = card;
    slots.push_back(d);
  }
  tip->SlotRefresh(slots);
  tip->ShowTooltip();
  h_.Step(6);
  screen_.Render();
  screen_.Save("slot_tooltip_" + Lang());
  // Rows follow the order of the list: fire was added third and appears at index 2, with its level
  // before its name.
  EXPECT_EQ(tip->slotviews[2]->txt_SlotTitle->GetText(), "Lv 2 " + h_.Env().cards.at(kFire).name);
  // The frame hangs from 170 below the top: three rows of 140 reach down to about 1310.
  const Rgba frame = screen_.At(980, 1600);
  EXPECT_LT(frame.r, 60);
  EXPECT_GT(frame.b, frame.r);
  // Row centres are 140 apart going down from 1670. Each band reaches 50 either way, so
  // neighbouring bands do not overlap and each row must supply its own text.
  for (float y : {1670.f, 1530.f, 1390.f}) EXPECT_GT(LightPixels(200, y - 50, 1000, y + 50), 60) << "row at " << y;
  const Rgba below = screen_.At(540, 1200);
  // The third row ends near 1320, half its height of 140 below 1390, so a sample at 1200 would hit
  // the frame if it were drawn for all seven rows.
  EXPECT_LT(below.r + below.g + below.b, 200) << "nothing drawn under the third row but the dim";
}

// The generator gives the cases readable endings, Korean and English, in place of the parameter's
// index.
INSTANTIATE_TEST_SUITE_P(Languages, HandScreenTest, ::testing::Values(kKorean, kEnglish),
                         [](const auto& p) { return p.param == kKorean ? "Korean" : "English"; });

}  // namespace
