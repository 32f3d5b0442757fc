/*
 * Lets a board presenter run without the real match manager, hand or battle dialog. What the board
 * asks for lands in public lists, counters and flags that a test reads afterwards, while the
 * hand's reactive properties are real ones. A run request normally ends in the list; with forward
 * set it also goes to the harness as a packet, so the match moves on.
 */
#pragma once
// Stand-ins for what the board calls on the match flow and the hand, recording the calls.
#include <string>
#include <vector>

#include "client/board/board_parts.h"
#include "client/board/presenter/match_services.h"
#include "tests/support/match_harness.h"

class FakeManager : public MatchPresenterLink {
 public:
  explicit FakeManager(MatchHarness& h) : h_(h) {}
  void NetStateRun(StateRun state) override {
    requested.push_back(state);
    // The request is already recorded at this point, so a test sees it whether or not it is
    // forwarded.
    if (!forward) return;
    PlayRunPacket p;
    p.racesType = h_.Env().LocalRaces();
    p.stateRun = state;
    h_.Env().PlayRun(p, nullptr);
  }
  void ReverseSpawn(int lineIndex, int stageIndex) override { reverseSpawns.emplace_back(lineIndex, stageIndex); }
  // These links are null and the paths below empty, so a test whose board needs one derives from
  // this class and overrides the getter.
  HudLink* Hud() override { return nullptr; }
  AvatarLink* Avatar() override { return nullptr; }
  GuideLink* Guide() override { return nullptr; }
  bool IsTraining() const override { return h_.Env().training; }
  bool IsSolo() const override { return h_.Env().solo; }
  std::string CardCoverPath(CoverType) const override { return {}; }
  std::string RunnerModelPath() const override { return {}; }

  bool forward = false;
  std::vector<StateRun> requested;
  std::vector<std::pair<int, int>> reverseSpawns;

 private:
  // Borrowed: the harness has to outlive this object.
  MatchHarness& h_;
};

class FakeRunnerHand : public RunnerHandLink {
 public:
  rx::ReactiveProperty<int64_t>& SelectCardId() override { return select_; }
  void UnSelectedCard() override {
    ++unselects;
    // -1 is also the value the property starts with, so deselecting restores the initial state.
    select_.SetValue(-1);
  }
  void Hide() override { ++hides; }
  void ShowDisableCardPick(bool show) override { disableCardPick = show; }
  void ShowEventLineRemoveImg(bool) override {}
  engine::GameObject* ViewObject() override { return nullptr; }
  rx::ReactiveProperty<StateRunButton>& IsReadyPlayRun() override { return run_; }
  rx::ReactiveProperty<StateSelectDevice>& SelectDevice() override { return device_; }

  int unselects = 0, hides = 0;
  bool disableCardPick = false;

 private:
  rx::ReactiveProperty<int64_t> select_{-1};
  rx::ReactiveProperty<StateRunButton> run_{StateRunButton::None};
  rx::ReactiveProperty<StateSelectDevice> device_{StateSelectDevice::None};
};

class FakeDialog : public BattleDialogLink {
 public:
  void CrashSubroutine(int64_t n) override { crashed.push_back(n); }
  std::vector<int64_t> crashed;
};
