#pragma once
// The tutorial match: a match presenter whose opponent is the step script. Every call goes
// through the scene's local view back to this presenter; the decks are fixed by configuration,
// both SP clocks and all skills stay paused, and the script's end shows the result.
#include <memory>
#include <string>

#include "client/match/flow/skylatch_presenter.h"
#include "client/tutorial/guide/helper_presenter.h"
#include "client/tutorial/guide/in_game_guide_presenter.h"
#include "client/tutorial/tutorial_screen.h"
#include "client/tutorial/tutorial_script.h"

class TutorialView;

class TutorialPresenter : public SkylatchPresenter, public TutorialStage {
 public:
  const char* TypeName() const override { return "TutorialPresenter"; }
  static constexpr const char* kViewKey = "Tutorial/TutorialView";
  // The Runner avatar's run timeline, read ahead when the tutorial starts.
  static std::string RunTimelineKey();
  TutorialPresenter();
  ~TutorialPresenter() override;

  void Init() override;
  void NetStart() override;
  void LoadGame() override;
  void AfterLoaded() override;
  void Update() override;
  // The back key (Escape) leaves the tutorial for the lobby at once, whatever step is showing.
  void OnBackKey();

  RacesType playerInfluence = RacesType::None;
  TutorialView* View() const;
  TutorialScript* Script() const { return script_.get(); }
  InGameGuidePresenter* GuidePresenter() const { return guide_.Get(); }
  HelperPresenter* Helper() const { return helper_.Get(); }
  bool ResultShown() const { return resultShown_; }
  // The parts of the screen the focus steps and the guide point at.
  TutorialScreen Screen() const;

  // TutorialStage.
  void HideViews() override;
  void ShowFocus(TutorialData& step, std::function<void()> complete) override;
  void ShowScenario(TutorialData& step, std::function<void()> complete) override;
  void ShowElemental(TutorialData& step, std::function<void()> complete) override;
  void UseCard(UseCardPacket packet, std::function<void()> applied) override;
  void UseSlot(RacesType side, ActionSlotType type, const CreatureSlotData& object,
               std::function<void()> applied) override;
  void PlayRun(PlayRunPacket packet, std::function<void()> applied) override;
  void NetStateRun(StateRun state, std::function<void()> applied) override;
  void ShowEventCardTouchGuide(bool onLine, bool onSlot, bool onKeep) override;
  void UnSelectHandCard() override;
  void SetElementSlotPanel(bool open) override;
  using SkylatchPresenter::NetStateRun;

 private:
  bool IsMatchSuccess() const;
  void LoadMatchingTutorial();
  task::Task<bool> LoadTutorial();
  void EndTutorial();
  void OnExit();
  void PauseAction(bool pause);

  std::unique_ptr<TutorialScript> script_;
  engine::Weak<TutorialView> view_;
  engine::Weak<InGameGuidePresenter> guide_;
  engine::Weak<HelperPresenter> helper_;
  bool resultShown_ = false;
  bool noSide_ = false;
  bool leaving_ = false;
};
