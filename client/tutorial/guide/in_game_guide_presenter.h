#pragma once
// The in-match guide for new players: after a configured wait it looks at the local side's
// board, hand and resources and marks the first useful action of a fixed chain (card arrows,
// the Run button, the mana button, lane touch areas, the Demon picker's filter); the player's
// next action hides it and starts the wait again. It reacts to the "not enough MP/SP" notices
// and ends for the match at a configured match second.
#include <cstdint>
#include <functional>
#include <vector>

#include "client/match/flow/match_guidance.h"
#include "client/data/records.h"
#include "client/tutorial/tutorial_screen.h"
#include "platform/engine/component.h"
#include "platform/rx/disposable.h"
#include "platform/rx/reactive_property.h"

class PlayCardView;
class SkylatchMain;
class SkylatchPresenter;
class TowerFieldView;

class InGameGuidePresenter : public engine::Component, public MatchGuideLink {
 public:
  enum class DemonGuideType : int32_t { None, ManaObject, ManaActive, Fortress, Keep, RaiseUp, CoreFinal, NoMana, NoSp };
  enum class RunnerGuideType : int32_t { None, ManaRegenItem, EmptyLine, EmptyCreatrueLine, NoElement, CoreCatch, NoMana, NoSp };

  const char* TypeName() const override { return "InGameGuidePresenter"; }

  rx::ReactiveProperty<DemonGuideType> demonGuide{DemonGuideType::None};
  rx::ReactiveProperty<RunnerGuideType> runnerGuide{RunnerGuideType::None};

  // The screen is read from the match presenter whenever the guide looks at it, since the
  // guide starts before the match has loaded its board and hand.
  void Init(SkylatchMain* root, const SkylatchPresenter* presenter, bool guideOption);
  // A fixed screen (the guide's own tests).
  void Init(SkylatchMain* root, TutorialScreen screen, bool guideOption);
  void StandByGuide(double seconds) override;
  void StopGuide() { timerThread.Dispose(); }
  void GuideHideAndStandby();
  void GuideEnd();
  // The timer's work: the chain of the local side.
  void ShowGuide();

  // Hooks of the player's actions.
  void ActionMana() override;
  void ActionRun() override;
  void ActionCompletion() override;
  void ActionRaiseUp() override;
  void ActionActiveObject(const CardData& defaultCard) override { ActionActiveObject(&defaultCard); }
  void ActionActiveObject(const CardData* defaultCard);
  void ActionUseCardDemon(const CardData* card) override;
  void ActionUseCardRunner(const CardData* card) override;

  bool NoGuide() const { return noGuide; }
  bool IsImportantGuide() const { return isImportantGuide; }
  bool TimerPending() const { return !timerThread.IsDisposed(); }
  double Interval() const { return timer; }

 private:
  void Begin(SkylatchMain* root, std::function<TutorialScreen()> screenOf);
  void RefreshScreen();
  void ObserveMsg();
  void CheckMyResource();
  void RunnerGuideHide();
  void DemonGuideHide();
  void SetRunnerGuide(RunnerGuideType t);
  void SetDemonGuide(DemonGuideType t);
  void RunnerStaminaOrMana(RunnerGuideType type);
  void DemonStaminaOrMana(DemonGuideType type);

  // Runner chain.
  bool CoreFindRun();
  bool ManaRegenItem();
  bool EmptyLine();
  bool NoElement();
  bool CoreGuide();
  // Demon chain.
  bool ManaObject();
  bool ActiveManaObject();
  bool SummonCreatures();
  bool SummonKeep();
  bool CoreRaiseUp();

  std::vector<PlayCardView*> HandCards() const;  // the Runner's hand cards holding a card
  std::vector<PlayCardView*> RunCards() const;
  std::vector<ElementType> ElementSlotElements() const;
  const CardData& DefaultOf(const CardData& card) const;
  bool StyleIs(const CardData& card, CardCategory category, const std::string& style, bool contains) const;
  TowerFieldView* Tower() const;
  void KeepGuide(int line);
  void FortressGuide(int line);
  void SetSubHandFilter(std::vector<CardCategory> categories, std::vector<std::string> styles, std::string excluded);
  int64_t Config(const char* key) const;

  SkylatchMain* m_MainGame = nullptr;
  TutorialScreen screen_;
  std::function<TutorialScreen()> screenOf_;
  double timer = 0;
  bool isRunner = false;
  rx::Disposable timerThread, msgThread, timeWatch;
  int32_t mySP = 0, myMP = 0;
  bool isImportantGuide = false;
  bool noGuide = false;
  int32_t endSec = 0;
  bool activeManaObject = false, manaObject = false, summonCreatures = false, summonKeep = false;
  std::string manaText_, staminaText_;
};
