#pragma once
// A headless match: an engine on a stepped clock, the loopback services, the rules model with
// the match's own receivers (every call goes through the one receiver table the match presenter
// uses), and scripted stand-ins for the screen around them: the board presenter (walking the
// avatar, access, server opening, firewall breaks, slot skills), the card-use queue player, and
// the HUD's battle dialog and castle pick.
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "client/rules/board/battle_field_model.h"
#include "client/rules/board/runner_slot_model.h"
#include "client/rules/match_receivers.h"
#include "client/rules/skylatch_main.h"
#include "platform/engine/engine.h"
#include "tests/support/harness_env.h"

// Stands in for the server skills: opening a Core server scores a win point for the Runner,
// completing one scores for the Demon.
class ScriptedCoreSkills : public SkillRegistry {
 public:
  explicit ScriptedCoreSkills(SkylatchMain*& main) : main_(main) {}
  bool UseSkill(SlotData& slot, RacesType side) override;
  using SkillRegistry::UseSkill;

 private:
  SkylatchMain*& main_;
};

class MatchHarness : private MatchReceiverViews {
 public:
  struct Script {
    // Battle dialog: run away instead of fighting; seconds before the dialog answers.
    bool giveUpBattle = false;
    double battleThinkSeconds = 0.5;
    // Access hand: the card picked (the panel lays the cards out in number order), and whether
    // it is a bad pick / an extra chance.
    int accessHandCard = 2;
    bool badPick = false;
    bool extraChance = false;
    // Battle dialog: the creature's skills stay standing (and fire) instead of being crashed.
    bool keepCreatureSkills = false;
    // Card-use queue: seconds each queued card animates before it takes effect (0: a frame),
    // and whether a card that shows no animation (a unit, a run card) takes effect inside the
    // call that queued it, as the match screen's queue does, instead of a frame later.
    double cardAnimationSeconds = 0;
    bool unanimatedAtOnce = false;
  };

  // realSkills: the match runs on the real skill registry instead of the scripted cores.
  // relay: the match's remote calls go there instead of the harness's loopback (its receivers
  // are then fed through Env().receivers by whoever delivers the calls).
  // sharedEngine: the frame loop of another harness (two clients on one clock); the harness
  // then makes none of its own, and its Step steps the shared one.
  explicit MatchHarness(double frameSeconds = 1.0 / 60.0, bool realSkills = false, MatchRelay* relay = nullptr,
                        engine::Engine* sharedEngine = nullptr);
  ~MatchHarness();

  // Init, load both decks (no shuffle) and play.
  void Start();
  void Step(int frames = 1);
  void StepSeconds(double seconds);
  // Steps until pred holds (checked after every frame) or the time runs out; returns pred().
  bool RunUntil(const std::function<bool()>& pred, double maxSeconds);
  double MatchSeconds() const { return frames_ * frame_; }
  // No card waits in the card-use queue or plays its animation.
  bool CardUseIdle() const { return !playingAction_ && main_->ActionCard().Count() == 0; }

  SkylatchMain& Main() { return *main_; }
  // The match's receivers, as the match presenter holds them.
  MatchReceivers& Receivers() { return *receivers_; }
  HarnessEnv& Env() { return env_; }
  BattleFieldModel& Board() { return main_->BattleField(); }
  Script script;
  // Decks to load instead of the harness's own (card ids of the env's card table).
  std::vector<int64_t> runnerDeckIds, demonDeckIds;
  // The characters of both sides.
  int64_t runnerCharacterId = 10100101, demonCharacterId = 10200101;
  // Every run state the presenter observed, in order (one per frame at most).
  std::vector<StateRun> observedStates;
  // Set before Start: the board's steps (avatar, access, skills of units and slots, server
  // opening, firewall break) are left to a real board presenter reached through these hooks.
  bool externalBoard = false;
  struct BoardHooks {
    std::function<void(StateRun)> stateRun;
    std::function<void(int64_t)> openServer;
    std::function<void(int, int, const std::vector<int64_t>&, bool)> breakFirewall;
  } board;
  // Set before Start: the castle pick is left to a real HUD reached through these hooks (the
  // HUD sees every run state, and reveals the pick).
  bool externalCastle = false;
  struct HudHooks {
    std::function<void(StateRun)> stateRun;
    std::function<void(int, const std::vector<int>&, bool, bool)> openAccessHand;
  } hud;
  // Runs once the match is loaded and playing, before the first frame (a board presenter
  // subscribes here, as it does once the hand has loaded).
  std::function<void()> onStarted;

 private:
  // The screen's part of the receivers.
  void HandUseCard(const UseCardPacket& play, int64_t touchedSlotId, std::function<void()> apply) override;
  void OpenAccessHand(int selectIndex, const std::vector<int>& cardNumbers, bool badPick, bool extraChance) override;
  void OpenServer(int64_t serverInstanceId) override;
  void BreakFirewall(int lineIndex, int stageIndex, const std::vector<int64_t>& crashSkills, bool runAway) override;
  void StateRunSeen(StateRun s) override;
  void PlayNextAction();
  // Board presenter.
  void OnAvatarState(StateAvatar s);
  void ScriptedOpenServer(int64_t creatureId);
  void ScriptedBreakFirewall(int lineIndex, int stageIndex, const std::vector<int64_t>& crashSkills, bool runAway);
  void SyncSlotSkills();
  void RegisterUnitSkills(int64_t instantId);
  void SendRun(StateRun s);

  double frame_;
  bool realSkills_ = false;
  int64_t frames_ = 0;
  std::unique_ptr<engine::Engine> engine_;
  engine::Engine* sharedEngine_ = nullptr;
  HarnessEnv env_;
  SkylatchMain* mainPtr_ = nullptr;
  std::unique_ptr<SkylatchMain> main_;
  std::unique_ptr<MatchReceivers> receivers_;
  std::unique_ptr<ModelTimers> timers_;  // the presenters' waits
  bool playingAction_ = false;
  std::set<int64_t> registeredSlots_;
  std::map<int64_t, std::vector<int64_t>> slotSkills_;  // skills registered per Runner slot
};
