// The scripted player's drag: what a line may say, and the press, moves and release it plays
// through the engine's pointer dispatch, frame by frame, at points read off a screenshot; and
// the text it reads off the screen.
#include "apps/game/input_script.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/input/pointer_handlers.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/widgets/slider.h"
#include "tests/platform/engine/input/ui_fixture.h"

namespace {

using engine::input::PointerEventData;

// Checks the scripted player from the parsing of its lines to the taps, drags and waits it plays.
// The parsing tests write a script to a temporary file and look at whether Load takes it and which
// line the error names. The playing tests lay out objects in a UI fixture, load and start a
// script, and step frames by hand, since nothing moves between steps. Results come back through
// recorded events, the screenshot and quit callbacks, and captured output. Scripts measure y from
// the top of a 1920 high screen while the engine measures it from the bottom, so 300 becomes 1620.
TEST(InputScriptDrag, ParseTable) {
  struct Row {
    const char* argument;
    bool ok;
  };
  // Limits include their ends: x from 0 to 1080, y from 0 to 1920, seconds from 0 to 60. Each
  // refused row of five numbers breaks just one of them.
  const Row rows[] = {
      {"100 200 300 400 0.5", true},
      {"0 0 1080 1920 60", true},  // the screen's corners and the longest drag
      {"1080.5 0 0 0 1", false},
      {"0 1920.5 0 0 1", false},
      {"-1 0 0 0 1", false},
      {"0 0 0 0 60.5", false},
      {"0 0 0 0 -0.1", false},
      {"0 0 0 0 0", true},
      {"1 2 3 4", false},
      {"1 2 3 4 5 6", false},
      {"a 2 3 4 5", false},
  };
  for (const Row& r : rows) {
    InputScript::Drag d;
    EXPECT_EQ(InputScript::ParseDrag(r.argument, d), r.ok) << r.argument;
  }
  // The four coordinates differ, so checking the first and the last is enough to notice swapped
  // ends or axes.
  InputScript::Drag d;
  ASSERT_TRUE(InputScript::ParseDrag("100 200 300 400 0.5", d));
  EXPECT_EQ(d.x1, 100);
  EXPECT_EQ(d.y2, 400);
  EXPECT_FLOAT_EQ(d.seconds, 0.5f);
}

// Base for the tests that only read scripts. Nothing is played here, so a script's verdict comes
// from Load alone.
class InputScriptFile : public ::testing::Test {
 protected:
  // Removing a file that was never written is not an error, so a test may end before its first
  // Load.
  void TearDown() override { std::filesystem::remove(file_); }
  bool Load(const std::string& text, InputScript& script, std::string* error) {
    // The stream is a temporary: it closes at the end of this statement, so the whole text is on
    // disk before Load opens the file. Each call replaces the previous text.
    std::ofstream(file_) << text;
    return script.Load(file_, error);
  }
  // The process id keeps test processes that run at the same time from writing to each other's
  // script.
  std::filesystem::path file_ =
      std::filesystem::temp_directory_path() / ("input_script_" + std::to_string(::getpid()) + ".txt");
};

TEST_F(InputScriptFile, ABadDragOrSleepLineIsRefusedWithItsLineNumber) {
  InputScript script;
  std::string error;
  EXPECT_FALSE(Load("tap StartButton\ndrag 10 20 30\n", script, &error));
  // The good tap comes first so that the bad line is the second; a reader that stopped counting at
  // 1 would fail here.
  EXPECT_NE(error.find(":2:"), std::string::npos) << error;
  // A sleep takes 0 to 3600 seconds: a number past what a frame count holds is refused, not
  // turned into an undefined count.
  const std::pair<const char*, bool> sleeps[] = {{"0", true},    {"3600", true}, {"0.5", true}, {"3600.1", false},
                                                 {"1e30", false}, {"-1", false},  {"nan", false}, {"two", false},
                                                 {"1 2", false}};
  for (const auto& [argument, ok] : sleeps) {
    // A new script for each row, so no steps from an earlier row can affect the verdict.
    InputScript s;
    EXPECT_EQ(Load(std::string("tap A\nsleep ") + argument + "\n", s, &error), ok) << argument;
    if (!ok) {
      EXPECT_NE(error.find(":2:"), std::string::npos) << error;
    }
  }
  InputScript good;
  EXPECT_TRUE(Load("# play a card\ndrag 10 20 30 40 0.5\nshot step.png\nsleep 1\nquit\n", good, &error)) << error;
  // A wait's own limit is a number of seconds above 0 and up to 3600, after the name.
  const std::pair<const char*, bool> waits[] = {{"btnOK", true},       {"btnOK 900", true},  {"btnOK 3600", true},
                                                {"btnOK 3600.5", false}, {"btnOK 0", false}, {"btnOK -5", false},
                                                {"btnOK soon", false},  {"btnOK 5 6", false}};
  for (const auto& [argument, ok] : waits) {
    InputScript s;
    EXPECT_EQ(Load(std::string("tap A\nwait ") + argument + "\n", s, &error), ok) << argument;
  }
}

// Records a drag as its target sees it. The frame number is not its own: the fixture's Frames
// raises it, so begin and end can be compared in frames.
class Recorder : public engine::Component,
                 public engine::input::BeginDragHandler,
                 public engine::input::DragHandler,
                 public engine::input::EndDragHandler {
 public:
  void OnBeginDrag(PointerEventData& e) override {
    log.push_back("begin");
    beginFrame = frame;
    // The press position and not the current one, because the pointer may already have moved when
    // a drag begins.
    pressedAt = e.press_position;
  }
  void OnDrag(PointerEventData&) override { ++drags; }
  void OnEndDrag(PointerEventData& e) override {
    log.push_back("end");
    endFrame = frame;
    releasedAt = e.position;
  }
  std::vector<std::string> log;
  // A frame of -1 means that the event has not come.
  int drags = 0, frame = 0, beginFrame = -1, endFrame = -1;
  engine::Vec2 pressedAt, releasedAt;
};

// Plays a script against a live UI. The callbacks given to Start write into this fixture, so one
// test can follow the script through its shots and its exit code.
class InputScriptPlay : public uitest::UiFixture {
 protected:
  void TearDown() override {
    std::filesystem::remove(file_);
    UiFixture::TearDown();
  }
  // A failed load ends only this helper, not the calling test, whose later checks then run with no
  // script started.
  void Play(const std::string& text) {
    std::ofstream(file_) << text;
    std::string error;
    ASSERT_TRUE(script_.Load(file_, &error)) << error;
    // The shot callback only notes the name and reports success; no picture is written.
    script_.Start([this](int code) { quitCode_ = code; }, [this](const std::string& f) {
      shots_.push_back(f);
      return true;
    });
  }
  void Frames(Recorder* r, int n) {
    for (int i = 0; i < n; ++i) {
      // Raised before the step, so events sent during a step carry that step's number, starting at
      // 1. Tests without a recorder pass null.
      if (r) ++r->frame;
      Step();
    }
  }
  InputScript script_;
  // -1 means the script has not quit. A normal quit gives 0 and a step that ran out of time gives
  // 3.
  int quitCode_ = -1;
  std::vector<std::string> shots_;
  std::filesystem::path file_ =
      std::filesystem::temp_directory_path() / ("input_play_" + std::to_string(::getpid()) + ".txt");
};

TEST_F(InputScriptPlay, AWaitGivesUpAtItsOwnLimitOrTheScriptsWithExitCodeThree) {
  // Two seconds of its own: still waiting at one, given up soon after two.
  Play("wait Nowhere 2\nquit\n");
  Frames(nullptr, 60);
  EXPECT_EQ(quitCode_, -1);
  // At 60 frames a second, 60 + 75 = 135 frames are 2.25 seconds, just past the limit of two.
  Frames(nullptr, 75);
  EXPECT_EQ(quitCode_, 3);
}

TEST_F(InputScriptPlay, AWaitWithoutALimitKeepsTheScriptsStepLimit) {
  Play("wait Nowhere\nquit\n");
  // Five seconds are well past the two of the test above, so a limit must not carry over to a wait
  // that names none.
  Frames(nullptr, 60 * 5);
  EXPECT_EQ(quitCode_, -1) << "the step limit is a minute";
}

TEST_F(InputScriptPlay, DragPressesMovesAFrameAtATimeAndReleasesAtTheEnd) {
  // A card near the top left of the picture: (200, 300) from the top is y 1620 in the engine.
  auto* card = ImageBox("Card", {200, 1620}, {200, 200})->AddComponent<Recorder>();
  Play("drag 200 300 800 1500 0.5\nshot after.png\nquit\n");
  // The drag takes about 30 frames; the other 10 leave room for the shot and the quit.
  Frames(card, 40);
  ASSERT_EQ(card->log, (std::vector<std::string>{"begin", "end"}));
  EXPECT_EQ(card->pressedAt.x, 200);
  EXPECT_EQ(card->pressedAt.y, 1620);
  EXPECT_EQ(card->releasedAt.x, 800);
  // The end point is flipped like the start: 1920 - 1500 = 420.
  EXPECT_EQ(card->releasedAt.y, 420);
  EXPECT_GE(card->drags, 20) << "a move each frame, not a jump";
  // Half a second is 30 frames; the range of 28 to 31 allows for the frames on which the drag is
  // first and last noticed.
  EXPECT_GE(card->endFrame - card->beginFrame, 28) << "half a second at 60 frames";
  EXPECT_LE(card->endFrame - card->beginFrame, 31);
  EXPECT_EQ(shots_, (std::vector<std::string>{"after.png"}));
  EXPECT_EQ(quitCode_, 0);
}

TEST_F(InputScriptPlay, ADragThatDoesNotMoveIsATapAndOneOverNothingGoesOn) {
  std::vector<std::string> clicks;
  // Has no drag handlers, so what it logs can only be a click. The log is a pointer set after
  // AddComponent, which builds the component without arguments.
  struct Click : engine::Component, engine::input::PointerClickHandler {
    std::vector<std::string>* log = nullptr;
    void OnPointerClick(PointerEventData&) override { log->push_back(Owner()->Name()); }
  };
  ImageBox("Button", {200, 1620}, {200, 200})->AddComponent<Click>()->log = &clicks;
  // The first drag runs over empty screen and must not hold up the script. The second starts and
  // ends on the button in no time, so it counts as a click.
  Play("drag 900 100 900 200 0.1\ndrag 200 300 200 300 0\nquit\n");
  Frames(nullptr, 20);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Button"}));
  EXPECT_EQ(quitCode_, 0);
}

TEST_F(InputScriptPlay, TextPrintsWhatTheObjectShowsOnceItIsOnScreen) {
  engine::GameObject* panel = ImageBox("Panel", {540, 960}, {400, 200});
  engine::GameObject* label = engine::GameObject::Create("Label", panel);
  label->GetTransform().SetIsRect(true);
  label->AddComponent<engine::ui::Text>()->SetText("12,500");
  // Hiding the panel hides the label under it, though the label itself is never switched off.
  panel->SetActive(false);
  // Capture has to start before the script does, or its line could be printed before anyone
  // listens.
  testing::internal::CaptureStdout();
  Play("text Panel/Label\nquit\n");
  Frames(nullptr, 5);
  EXPECT_EQ(quitCode_, -1) << "waits for the object";
  panel->SetActive(true);
  Frames(nullptr, 5);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("[script] text Panel/Label: 12,500"), std::string::npos) << out;
  EXPECT_EQ(quitCode_, 0);
}

// A gauge has no words: the script reads its value out of its maximum, as the bar shows it.
TEST_F(InputScriptPlay, TextReadsASlidersValueOutOfItsMaximum) {
  auto* gauge = ImageBox("Gauge", {540, 960}, {400, 40})->AddComponent<engine::widgets::Slider>();
  gauge->SetMaxValue(180);
  gauge->SetValue(36);
  testing::internal::CaptureStdout();
  Play("text Gauge\nquit\n");
  Frames(nullptr, 5);
  const std::string out = testing::internal::GetCapturedStdout();
  // Value and maximum are printed as they were set, 36/180, and not as the fraction 0.2.
  EXPECT_NE(out.find("[script] text Gauge: 36/180"), std::string::npos) << out;
  EXPECT_EQ(quitCode_, 0);
}

}  // namespace

namespace {

TEST_F(InputScriptPlay, ATapNamesItsTargetWithItsParentsWhenNamesRepeat) {
  std::vector<std::string> clicks;
  struct Click : engine::Component, engine::input::PointerClickHandler {
    std::vector<std::string>* log = nullptr;
    // Logs the parent's name, because both boxes are called Box and their own name would not tell
    // them apart.
    void OnPointerClick(PointerEventData&) override { log->push_back(Owner()->Parent()->Name()); }
  };
  // The lanes are 300 wide and 400 apart, so they do not overlap and each tap can reach only its
  // own lane.
  for (auto [lane, x] : {std::pair{"Lane0", 200.f}, std::pair{"Lane1", 600.f}}) {
    engine::GameObject* parent = ImageBox(lane, {x, 1000}, {300, 300});
    ImageBox("Box", {x, 1000}, {200, 200}, parent)->AddComponent<Click>()->log = &clicks;
  }
  // The plain name in the middle goes to Lane0, which was made first, even though Lane1 was tapped
  // just before.
  Play("tap Lane1/Box\ntap Box\ntap Lane0/Box\nquit\n");
  Frames(nullptr, 10);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Lane1", "Lane0", "Lane0"})) << "a plain name is the first of them";
  EXPECT_EQ(quitCode_, 0);
}

TEST_F(InputScriptPlay, APlainNameTapsTheFirstOfThoseAFingerCouldTouch) {
  std::vector<std::string> clicks;
  struct Click : engine::Component, engine::input::PointerClickHandler {
    std::vector<std::string>* log = nullptr;
    // All four buttons share the name Raise, so each needs a label of its own to show which one
    // was hit.
    std::string label;
    void OnPointerClick(PointerEventData&) override { log->push_back(label); }
  };
  auto button = [&](const char* label, engine::Vec2 at, engine::GameObject* parent = nullptr) {
    auto* c = ImageBox("Raise", at, {120, 120}, parent)->AddComponent<Click>();
    c->log = &clicks;
    c->label = label;
  };
  // In scene order: one off the screen, one under another object, one in a faded-out panel,
  // and the one a finger reaches.
  button("off screen", {-300, 1000});
  button("covered", {200, 1000});
  // Made after the button and larger than it, 200 against 120, so it takes every touch meant for
  // the button.
  engine::GameObject* cover = ImageBox("Cover", {200, 1000}, {200, 200});
  engine::GameObject* faded = Box("Faded", {400, 1000}, {200, 200});
  // The button in this panel stays active; only its parent's alpha of 0 rules it out.
  faded->AddComponent<engine::ui::CanvasGroup>()->SetAlpha(0);
  button("faded", {100, 100}, faded);
  button("touchable", {800, 1000});
  Play("tap Raise\nquit\n");
  Frames(nullptr, 5);
  EXPECT_EQ(clicks, (std::vector<std::string>{"touchable"}));
  // Uncovered, the earlier one is what a finger reaches first.
  cover->SetActive(false);
  clicks.clear();
  // The first script has already quit, so a second one is loaded and started. Its clicks go to the
  // same list, which is why that was cleared.
  InputScript again;
  std::ofstream(file_) << "tap Raise\nquit\n";
  std::string error;
  ASSERT_TRUE(again.Load(file_, &error)) << error;
  again.Start([](int) {});
  Frames(nullptr, 5);
  EXPECT_EQ(clicks, (std::vector<std::string>{"covered"}));
}

TEST_F(InputScriptFile, ATapUntilNamesWhatToTapAndWhatEndsIt) {
  // The line needs a target and an end, and may add a limit above 0 and up to 3600 seconds. An
  // exclamation mark before the end means that the object must be gone, so target and end may be
  // the same.
  const std::pair<const char*, bool> rows[] = {
      {"RaiseUpButton CompleteButton", true},      {"A/B C/D 300", true},  {"A B 3600", true},
      {"A B 3600.5", false}, {"A B 0", false}, {"A B soon", false}, {"A", false},
      {"A B 5 6", false},    {"A !A 60", true}, {"", false}};
  for (const auto& [argument, ok] : rows) {
    InputScript s;
    std::string error;
    EXPECT_EQ(Load(std::string("tap A\ntapuntil ") + argument + "\n", s, &error), ok) << argument;
    if (!ok) {
      EXPECT_NE(error.find(":2:"), std::string::npos) << error;
    }
  }
}

TEST_F(InputScriptPlay, ATapUntilTapsOnceASecondUntilItsEndShowsAndGivesUpAtItsLimit) {
  struct Raise : engine::Component, engine::input::PointerClickHandler {
    int taps = 0;
    engine::GameObject* done = nullptr;
    void OnPointerClick(PointerEventData&) override {
      // The third tap itself brings up the end that the script waits for, so the tap count shows
      // whether it stopped in time.
      if (++taps == 3) done->SetActive(true);
    }
  };
  auto* raise = ImageBox("Raise", {540, 1000}, {120, 120})->AddComponent<Raise>();
  raise->done = ImageBox("Done", {540, 600}, {120, 120});
  raise->done->SetActive(false);
  // Covered at first, as a button under a passing notice: no tap lands until it is clear.
  engine::GameObject* cover = ImageBox("Notice", {540, 1000}, {400, 200});
  Play("tapuntil Raise Done 20\nquit\n");
  // A second and a half under the cover would be room for two taps, so 0 shows that they are held
  // back and not lost on the cover.
  Frames(nullptr, 90);
  EXPECT_EQ(raise->taps, 0);
  cover->SetActive(false);
  // Counted from the uncovering, the taps fall near frames 0, 60 and 120. The checks at 50, 70 and
  // 145 frames therefore see one, two and three.
  Frames(nullptr, 50);
  EXPECT_EQ(raise->taps, 1) << "one tap at once";
  Frames(nullptr, 20);
  EXPECT_EQ(raise->taps, 2) << "the next a second later";
  Frames(nullptr, 75);
  EXPECT_EQ(raise->taps, 3);
  EXPECT_TRUE(raise->done->ActiveSelf());
  EXPECT_EQ(quitCode_, 0) << "the end showed: the script goes on";
  // Two more seconds would bring two more taps if the step were still running.
  Frames(nullptr, 120);
  EXPECT_EQ(raise->taps, 3) << "and taps no more";
}

TEST_F(InputScriptPlay, ATapUntilItsTargetIsGoneStopsWhenTheTapRemovesIt) {
  struct Complete : engine::Component, engine::input::PointerClickHandler {
    int taps = 0;
    void OnPointerClick(PointerEventData&) override {
      // The second tap hides the button, which is both the target and, with its exclamation mark,
      // the end.
      if (++taps == 2) Owner()->SetActive(false);  // the first tap refused, as with no SP
    }
  };
  auto* complete = ImageBox("Complete", {540, 1000}, {120, 120})->AddComponent<Complete>();
  Play("tapuntil Complete !Complete 20\nquit\n");
  // Two and a half seconds: enough for taps at about 0 and 1 second, and for a third at 2 if the
  // step had not ended.
  Frames(nullptr, 150);
  EXPECT_EQ(complete->taps, 2);
  EXPECT_EQ(quitCode_, 0);
}

TEST_F(InputScriptPlay, ATapUntilWhoseEndNeverComesQuitsWithThree) {
  // This button has no click handler and no Done is ever made, so only the limit can end the step.
  ImageBox("Raise", {540, 1000}, {120, 120});
  Play("tapuntil Raise Done 2\nquit\n");
  Frames(nullptr, 100);
  EXPECT_EQ(quitCode_, -1);
  // 100 + 40 = 140 frames are about 2.3 seconds; the check before it, at about 1.7, was still
  // inside the limit of two.
  Frames(nullptr, 40);
  EXPECT_EQ(quitCode_, 3);
}

TEST_F(InputScriptPlay, APressHeldOverStepsIsALongPressAndItsReleaseLiftsIt) {
  struct Hold : engine::Component, engine::input::LongPressHandler, engine::input::PointerUpHandler {
    std::vector<std::string> log;
    void OnLongPress(PointerEventData&) override { log.push_back("long"); }
    void OnPointerUp(PointerEventData& e) override { log.push_back("up " + std::to_string(static_cast<int>(e.position.y))); }
  };
  engine::input::PointerInput::Get().Install(*engine_);
  auto* card = ImageBox("Card", {200, 1620}, {200, 200})->AddComponent<Hold>();
  // The finger stays down through the sleep and the shot. The second release has nothing left to
  // lift and must neither send another up event nor stop the script.
  Play("press 200 300\nsleep 1.5\nshot held.png\nrelease\nrelease\nquit\n");
  // The sleep takes 90 frames; the remaining 30 cover the steps around it.
  Frames(nullptr, 120);
  EXPECT_EQ(shots_, (std::vector<std::string>{"held.png"}));
  ASSERT_EQ(card->log, (std::vector<std::string>{"long", "up 1620"})) << "held through the shot, lifted once";
  EXPECT_EQ(quitCode_, 0);
  // Points off the screen and extra words are refused when the script is read.
  for (const char* bad : {"press 200\n", "press 200 1921\n", "press -1 5\n", "press 1 2 3\n", "release now\n"}) {
    InputScript s;
    std::string error;
    std::ofstream(file_) << bad;
    EXPECT_FALSE(s.Load(file_, &error)) << bad;
  }
}

}  // namespace

namespace {

// A player finds a card by what it says, wherever the hand put it; the touch on its label
// lands on the card under it, and not on a card covered by a dialog.
TEST_F(InputScriptPlay, AQuotedNameTapsTheObjectShowingThoseWords) {
  std::vector<std::string> clicks;
  struct Click : engine::Component, engine::input::PointerClickHandler {
    std::vector<std::string>* log = nullptr;
    void OnPointerClick(PointerEventData&) override { log->push_back(Owner()->Name()); }
  };
  auto card = [&](const char* name, float x, const char* words) {
    engine::GameObject* c = ImageBox(name, {x, 1000}, {200, 300});
    c->AddComponent<Click>()->log = &clicks;
    // The label has the same object name on each card and no click handler, so only its words can
    // find it and the click has to reach the card above it.
    engine::GameObject* label = engine::GameObject::Create("Name", c);
    label->GetTransform().SetIsRect(true);
    label->GetTransform().SetSize({180, 60});
    label->AddComponent<engine::ui::Text>()->SetText(words);
  };
  card("Slot0", 200, "Blood Core");
  card("Slot1", 500, "Heartcore");
  card("Slot2", 800, "Heartcore Two");
  // Made last and larger than Slot0, 300 by 400 against 200 by 300, so it lies over that card and
  // leaves Slot1 free.
  engine::GameObject* dialog = ImageBox("Dialog", {200, 1000}, {300, 400});
  Play("tap \"Heartcore\"\ntap \"Blood Core\"\nquit\n");
  Frames(nullptr, 10);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Slot1"})) << "the whole words, not a part";
  // Not having quit shows that the second tap is still waiting and was not skipped.
  EXPECT_EQ(quitCode_, -1) << "a card under a dialog waits";
  dialog->SetActive(false);
  Frames(nullptr, 5);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Slot1", "Slot0"}));
  EXPECT_EQ(quitCode_, 0);
}

TEST_F(InputScriptFile, QuotedNamesAreCheckedWhenRead) {
  // A quoted name must be closed and not empty, and a quote only at the end is refused. Spaces
  // inside quotes are fine for tap and wait, but tapuntil takes two names and refuses a quoted one
  // with a space.
  const std::pair<const char*, bool> rows[] = {
      {"tap \"Heartcore\"", true},                  {"tap \"Blood Core\"", true},
      {"tapuntil \"Heartcore\" RaiseUpButton", true}, {"tapuntil A \"Done\" 30", true},
      {"tapuntil A !\"Done\"", true},                {"wait \"Victory\" 600", true},
      {"wait \"Blood Core\" 600", true},            {"wait \"Blood Core\"", true},
      {"tap \"\"", false},                          {"tap \"Heartcore", false},
      {"tap Heartcore\"", false},                    {"tapuntil \"Blood Core\" Done", false},
      {"wait \"Blood Core\" soon", false},          {"wait \"Blood", false},
  };
  for (const auto& [line, ok] : rows) {
    InputScript s;
    std::string error;
    EXPECT_EQ(Load(std::string(line) + "\n", s, &error), ok) << line << ": " << error;
  }
}

}  // namespace
