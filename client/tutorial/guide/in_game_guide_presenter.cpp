#include "client/tutorial/guide/in_game_guide_presenter.h"

#include <algorithm>
#include <climits>

#include "client/board/hand/enterprise_hand_presenter.h"
#include "client/board/hand/enterprise_sub_hand_view.h"
#include "client/board/hand/play_card_view.h"
#include "client/board/hand/runner_hand_presenter.h"
#include "client/board/hand/runner_hand_view.h"
#include "client/board/lane/field_event_line_view.h"
#include "client/board/presenter/field_presenter.h"
#include "client/board/presenter/field_view.h"
#include "client/match/flow/skylatch_presenter.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/board/field_line_data.h"
#include "client/rules/board/runner_slot_model.h"
#include "client/rules/board/slot_data.h"
#include "client/rules/skylatch_main.h"
#include "platform/rx/timers.h"
#include "platform/rx/watch.h"

namespace {
constexpr int kLanes = 5;
}

int64_t InGameGuidePresenter::Config(const char* key) const { return m_MainGame->Charts().ConfigNumber(key); }

void InGameGuidePresenter::Init(SkylatchMain* root, const SkylatchPresenter* presenter, bool guideOption) {
  if (!guideOption || !root || !presenter) {
    noGuide = true;
    return;
  }
  engine::Weak<SkylatchPresenter> match(presenter);
  Begin(root, [match] {
    const SkylatchPresenter* p = match.Get();
    return p ? TutorialScreen::Of(*p) : TutorialScreen{};
  });
}

void InGameGuidePresenter::Init(SkylatchMain* root, TutorialScreen screen, bool guideOption) {
  if (!guideOption || !root) {
    noGuide = true;
    return;
  }
  Begin(root, [screen] { return screen; });
}

void InGameGuidePresenter::RefreshScreen() {
  if (screenOf_) screen_ = screenOf_();
}

void InGameGuidePresenter::Begin(SkylatchMain* root, std::function<TutorialScreen()> screenOf) {
  m_MainGame = root;
  screenOf_ = std::move(screenOf);
  RefreshScreen();
  isRunner = root->GetHomeInfluence() == RacesType::Runner;
  timer = static_cast<double>(Config("INGAME_GUIDE_APPEAR_SECOND"));
  endSec = static_cast<int32_t>(Config("INGAME_GUIDE_END_SECOND"));
  manaText_ = root->Charts().Text("MANA");
  staminaText_ = root->Charts().Text("STAMINA");
  ObserveMsg();
  engine::Weak<InGameGuidePresenter> self(this);
  timeWatch = rx::Watch(this, [root] { return static_cast<int32_t>(root->time); }).Subscribe([self](const int32_t& sec) {
    InGameGuidePresenter* p = self.Get();
    if (p && !p->noGuide && sec >= p->endSec) p->GuideEnd();
  });
}

void InGameGuidePresenter::ObserveMsg() {
  SkylatchMain* root = m_MainGame;
  engine::Weak<InGameGuidePresenter> self(this);
  msgThread = rx::Watch(this, [root] { return root->Message().InGameFloatingText; }).Subscribe([self, root](const std::string& msg) {
    InGameGuidePresenter* p = self.Get();
    if (!p || msg.empty()) return;
    const std::string noMp = root->Charts().Text("MSG_ACTION_NOT_ENOUGH_MP");
    const std::string noSp = root->Charts().Text("MSG_ACTION_NOT_ENOUGH_SP");
    const bool mana = !noMp.empty() && msg.find(noMp) != std::string::npos;
    const bool stamina = !mana && !noSp.empty() && msg.find(noSp) != std::string::npos;
    if (!mana && !stamina) return;
    if (p->isRunner)
      p->RunnerStaminaOrMana(mana ? RunnerGuideType::NoMana : RunnerGuideType::NoSp);
    else
      p->DemonStaminaOrMana(mana ? DemonGuideType::NoMana : DemonGuideType::NoSp);
  });
}

void InGameGuidePresenter::StandByGuide(double seconds) {
  if (noGuide) return;
  timerThread.Dispose();
  engine::Weak<InGameGuidePresenter> self(this);
  timerThread = rx::Timer(seconds, this).Subscribe([self](const int64_t&) {
    if (InGameGuidePresenter* p = self.Get()) p->ShowGuide();
  });
}

void InGameGuidePresenter::GuideHideAndStandby() {
  RefreshScreen();
  if (isRunner)
    RunnerGuideHide();
  else
    DemonGuideHide();
  double wait = timer;
  if (isImportantGuide) {
    isImportantGuide = false;
    wait = 0.1;
  }
  StandByGuide(wait);
}

void InGameGuidePresenter::GuideEnd() {
  RefreshScreen();
  msgThread.Dispose();
  isImportantGuide = false;
  if (isRunner)
    RunnerGuideHide();
  else
    DemonGuideHide();
  StopGuide();
  noGuide = true;
}

void InGameGuidePresenter::CheckMyResource() {
  const PlayerData& d = m_MainGame->GetPlayerData(m_MainGame->GetHomeInfluence());
  mySP = d.actionPoint;
  myMP = d.credit;
}

void InGameGuidePresenter::ShowGuide() {
  if (noGuide || !m_MainGame) return;
  RefreshScreen();
  CheckMyResource();
  if (mySP <= 0) {
    StandByGuide(timer);
    return;
  }
  if (isRunner) {
    GuideHideAndStandby();
    if (m_MainGame->GetStateRun() != StateRun::None) return;
    if (CoreFindRun() || ManaRegenItem() || EmptyLine() || NoElement() || CoreGuide()) return;
    return;
  }
  if (ManaObject() || ActiveManaObject() || SummonCreatures() || SummonKeep() || CoreRaiseUp()) return;
}

// ---- hooks ----

void InGameGuidePresenter::ActionMana() { GuideHideAndStandby(); }
void InGameGuidePresenter::ActionRun() {
  if (isRunner) GuideHideAndStandby();
}
void InGameGuidePresenter::ActionCompletion() { GuideHideAndStandby(); }
void InGameGuidePresenter::ActionRaiseUp() { GuideHideAndStandby(); }

void InGameGuidePresenter::ActionActiveObject(const CardData* defaultCard) {
  if (!defaultCard) return;
  if (demonGuide.Value() == DemonGuideType::ManaActive && StyleIs(*defaultCard, CardCategory::Treasure, manaText_, true))
    activeManaObject = true;
  GuideHideAndStandby();
}

void InGameGuidePresenter::ActionUseCardDemon(const CardData* card) {
  if (!card) return;
  if (demonGuide.Value() == DemonGuideType::ManaObject && StyleIs(DefaultOf(*card), CardCategory::Treasure, manaText_, true))
    manaObject = true;
  if (!isRunner) GuideHideAndStandby();
}

void InGameGuidePresenter::ActionUseCardRunner(const CardData* card) {
  if (card && isRunner) GuideHideAndStandby();
}

// ---- marks ----

TowerFieldView* InGameGuidePresenter::Tower() const {
  if (!screen_.field) return nullptr;
  if (TowerFieldView* t = screen_.field->GetTowerField()) return t;
  return dynamic_cast<TowerFieldView*>(screen_.field->GetFieldView());
}

void InGameGuidePresenter::SetRunnerGuide(RunnerGuideType t) {
  if (runnerGuide.Value() != t) runnerGuide.SetValue(t);
}
void InGameGuidePresenter::SetDemonGuide(DemonGuideType t) {
  if (demonGuide.Value() != t) demonGuide.SetValue(t);
}

void InGameGuidePresenter::RunnerGuideHide() {
  if (noGuide) return;
  if (screen_.runnerHand && screen_.runnerHand->RunnerHand) {
    for (const auto& v : screen_.runnerHand->RunnerHand->CardViews)
      if (v) v->SetGuide(false);
    screen_.runnerHand->RunnerHand->SetGuide(false);
  }
  if (screen_.setManaGuide) screen_.setManaGuide(false);
  SetRunnerGuide(RunnerGuideType::None);
}

void InGameGuidePresenter::DemonGuideHide() {
  if (noGuide) return;
  if (TowerFieldView* t = Tower()) {
    for (FieldEventLineView* line : t->FieldEventViewList)
      if (line) line->HideGuide();
    if (t->SubHandView)
      if (auto* sub = t->SubHandView->GetComponentInChildren<EnterpriseSubHandView>(true)) sub->ClearGuide();
  }
  if (screen_.setManaGuide) screen_.setManaGuide(false);
  EnterpriseHandView* hand = screen_.demonHand ? screen_.demonHand->GetHandView() : nullptr;
  if (hand && hand->SubHandView)
    for (PlayCardView* v : hand->SubHandView->GetAllPlayCardView())
      if (v) v->SetGuide(false);
  SetDemonGuide(DemonGuideType::None);
}

void InGameGuidePresenter::KeepGuide(int line) {
  TowerFieldView* t = Tower();
  if (t && line < static_cast<int>(t->FieldEventViewList.size()) && t->FieldEventViewList[static_cast<size_t>(line)])
    t->FieldEventViewList[static_cast<size_t>(line)]->ShowGuide(true, 0);
}

void InGameGuidePresenter::FortressGuide(int line) {
  TowerFieldView* t = Tower();
  if (t && line < static_cast<int>(t->FieldEventViewList.size()) && t->FieldEventViewList[static_cast<size_t>(line)])
    t->FieldEventViewList[static_cast<size_t>(line)]->ShowGuide(false, 0);
}

void InGameGuidePresenter::SetSubHandFilter(std::vector<CardCategory> categories, std::vector<std::string> styles,
                                            std::string excluded) {
  TowerFieldView* t = Tower();
  if (t && t->SubHandView)
    if (auto* sub = t->SubHandView->GetComponentInChildren<EnterpriseSubHandView>(true))
      sub->SetGuide(std::move(categories), std::move(styles), std::move(excluded));
}

// ---- helpers ----

const CardData& InGameGuidePresenter::DefaultOf(const CardData& card) const {
  const CardData* d = m_MainGame->Charts().GetDefaultCard(card.num);
  return d ? *d : card;
}

bool InGameGuidePresenter::StyleIs(const CardData& card, CardCategory category, const std::string& style,
                                   bool contains) const {
  if (card.cardCategory != category) return false;
  return contains ? (!style.empty() && card.cardStyle.find(style) != std::string::npos) : card.cardStyle == style;
}

std::vector<PlayCardView*> InGameGuidePresenter::HandCards() const {
  std::vector<PlayCardView*> out;
  if (!screen_.runnerHand || !screen_.runnerHand->RunnerHand) return out;
  for (const auto& v : screen_.runnerHand->RunnerHand->CardViews)
    if (v && v->Card && v->Card->num > 0) out.push_back(v.Get());
  return out;
}

std::vector<PlayCardView*> InGameGuidePresenter::RunCards() const {
  std::vector<PlayCardView*> out;
  for (PlayCardView* v : HandCards())
    if (v->Card->cardCategory == CardCategory::Run) out.push_back(v);
  return out;
}

std::vector<ElementType> InGameGuidePresenter::ElementSlotElements() const {
  std::vector<ElementType> out;
  for (const auto& slot : m_MainGame->RunnerSlot().GetAllElementSlot())
    if (slot) out.push_back(slot->DefaultCard.firewallType);
  return out;
}

// ---- the Runner's chain ----

bool InGameGuidePresenter::CoreFindRun() {
  BattleFieldModel& field = m_MainGame->BattleField();
  int lane = -1;
  for (int i = 0; i < kLanes && lane < 0; ++i) {
    const FieldLineData* l = field.GetLine(i);
    if (l && l->Treasure && l->Treasure->RaiseAmount > 4) lane = i;
  }
  if (lane < 0) return false;
  const std::vector<ElementType> elements = ElementSlotElements();
  const auto creatures = field.GetLineCreatures(lane);
  int inactive = 0;
  for (const auto& c : creatures) {
    if (!c) continue;
    if (!c->IsActive) {
      ++inactive;
    } else if (std::find(elements.begin(), elements.end(), c->DefaultCard.firewallType) == elements.end()) {
      return false;
    }
    if (inactive >= static_cast<int>(elements.size())) return false;
  }
  const std::vector<PlayCardView*> runs = RunCards();
  if (!runs.empty()) {
    int cheapest = INT_MAX;
    for (PlayCardView* v : runs) cheapest = std::min(cheapest, v->Card->credit);
    if (myMP < cheapest || (!creatures.empty() && myMP < 10)) return false;
    for (PlayCardView* v : runs) v->SetGuide(true);
  } else {
    if (mySP < Config("RUNNER_NEED_RUN_AP")) return false;
    screen_.runnerHand->RunnerHand->SetGuide(true);
  }
  SetRunnerGuide(RunnerGuideType::CoreCatch);
  isImportantGuide = true;
  return true;
}

bool InGameGuidePresenter::ManaRegenItem() {
  for (const auto& slot : m_MainGame->RunnerSlot().SlotDatas)
    if (slot && StyleIs(slot->DefaultCard, CardCategory::Food, manaText_, false)) return false;
  bool any = false;
  for (PlayCardView* v : HandCards())
    if (StyleIs(DefaultOf(*v->Card), CardCategory::Food, manaText_, false)) {
      v->SetGuide(true);
      any = true;
    }
  if (any) SetRunnerGuide(RunnerGuideType::ManaRegenItem);
  return any;
}

bool InGameGuidePresenter::EmptyLine() {
  if (mySP <= 0) return false;
  BattleFieldModel& field = m_MainGame->BattleField();
  bool allHeld = true;
  for (int i = 0; i < kLanes; ++i)
    if (field.GetLineCreatures(i).empty()) allHeld = false;
  if (allHeld) return false;
  if (mySP < Config("RUNNER_NEED_RUN_AP")) {
    bool any = false;
    for (PlayCardView* v : RunCards())
      if (v->Card->credit <= myMP) {
        v->SetGuide(true);
        any = true;
      }
    if (!any) return false;
    isImportantGuide = true;
  } else {
    screen_.runnerHand->RunnerHand->SetGuide(true);
  }
  SetRunnerGuide(RunnerGuideType::EmptyLine);
  return true;
}

bool InGameGuidePresenter::NoElement() {
  if (ElementSlotElements().size() > 1) return false;
  bool any = false;
  for (PlayCardView* v : HandCards())
    if (v->Card->cardCategory == CardCategory::Element) {
      v->SetGuide(true);
      any = true;
    }
  if (any) SetRunnerGuide(RunnerGuideType::NoElement);
  return any;
}

bool InGameGuidePresenter::CoreGuide() {
  if (mySP <= 0) return false;
  BattleFieldModel& field = m_MainGame->BattleField();
  const std::vector<ElementType> elements = ElementSlotElements();
  bool anyLane = false;
  for (int i = 0; i < kLanes && !anyLane; ++i) {
    const FieldLineData* l = field.GetLine(i);
    if (!l || !l->Treasure || l->Treasure->RaiseAmount <= 0) continue;
    int inactive = 0;
    bool matched = false;
    for (const auto& c : field.GetLineCreatures(i)) {
      if (!c) continue;
      if (!c->IsActive) {
        ++inactive;
        continue;
      }
      if (!matched) {
        matched = std::find(elements.begin(), elements.end(), c->DefaultCard.firewallType) != elements.end();
        if (!matched) break;
      }
    }
    anyLane = matched || inactive < static_cast<int>(elements.size());
  }
  if (!anyLane) return false;
  const std::vector<PlayCardView*> runs = RunCards();
  int cheapest = INT_MAX;
  for (PlayCardView* v : runs) cheapest = std::min(cheapest, v->Card->credit);
  if (runs.empty() || myMP < cheapest) {
    if (mySP < Config("RUNNER_NEED_RUN_AP")) return false;
    screen_.runnerHand->RunnerHand->SetGuide(true);
  } else {
    for (PlayCardView* v : runs) v->SetGuide(true);
  }
  SetRunnerGuide(RunnerGuideType::CoreCatch);
  return true;
}

// ---- the Demon's chain ----

bool InGameGuidePresenter::ManaObject() {
  if (manaObject) return false;
  BattleFieldModel& field = m_MainGame->BattleField();
  std::vector<int> empty;
  for (int i = 0; i < kLanes; ++i) {
    const FieldLineData* l = field.GetLine(i);
    if (!l) continue;
    if (l->Treasure && StyleIs(l->Treasure->DefaultCard, CardCategory::Treasure, manaText_, true)) {
      manaObject = true;
      return false;
    }
    if (!l->Treasure) empty.push_back(i);
  }
  if (empty.empty()) {
    manaObject = true;
    return false;
  }
  SetDemonGuide(DemonGuideType::ManaObject);
  for (int i : empty) KeepGuide(i);
  SetSubHandFilter({CardCategory::Treasure}, {manaText_}, "");
  return true;
}

bool InGameGuidePresenter::ActiveManaObject() {
  if (activeManaObject) return false;
  BattleFieldModel& field = m_MainGame->BattleField();
  std::vector<int> idle;
  for (int i = 0; i < kLanes; ++i) {
    const FieldLineData* l = field.GetLine(i);
    if (!l || !l->Treasure || !StyleIs(l->Treasure->DefaultCard, CardCategory::Treasure, manaText_, true)) continue;
    if (l->Treasure->IsActive) {
      activeManaObject = true;
      return false;
    }
    idle.push_back(i);
  }
  if (idle.empty()) {
    activeManaObject = true;
    return false;
  }
  SetDemonGuide(DemonGuideType::ManaActive);
  for (int i : idle) KeepGuide(i);
  return true;
}

bool InGameGuidePresenter::SummonCreatures() {
  if (summonCreatures) return false;
  BattleFieldModel& field = m_MainGame->BattleField();
  std::vector<int> bare;
  for (int i = 0; i < kLanes; ++i)
    if (field.GetLineCreatures(i).empty()) bare.push_back(i);
  if (bare.empty()) {
    summonCreatures = true;
    return false;
  }
  SetDemonGuide(DemonGuideType::Fortress);
  for (int i : bare) FortressGuide(i);
  SetSubHandFilter({CardCategory::Creature}, {""}, "");
  return true;
}

bool InGameGuidePresenter::SummonKeep() {
  if (summonKeep) return false;
  BattleFieldModel& field = m_MainGame->BattleField();
  int servers = 0, active = 0;
  std::vector<int> free;
  for (int i = 0; i < kLanes; ++i) {
    const FieldLineData* l = field.GetLine(i);
    if (l && l->Treasure) {
      ++servers;
      active += l->Treasure->IsActive ? 1 : 0;
    } else {
      free.push_back(i);
    }
  }
  if (servers > 2 || active >= 2) {
    summonKeep = true;
    return false;
  }
  SetDemonGuide(DemonGuideType::Keep);
  for (int i : free) KeepGuide(i);
  SetSubHandFilter({CardCategory::Trap, CardCategory::Core}, {"", ""}, manaText_);
  return true;
}

bool InGameGuidePresenter::CoreRaiseUp() {
  BattleFieldModel& field = m_MainGame->BattleField();
  int best = -1;
  int bestRaise = -1;
  for (int i = 0; i < kLanes; ++i) {
    const FieldLineData* l = field.GetLine(i);
    if (!l || !l->Treasure || l->Treasure->Card.cardCategory != CardCategory::Core) continue;
    if (l->Treasure->RaiseAmount >= bestRaise) {  // a tie goes to the later lane
      bestRaise = l->Treasure->RaiseAmount;
      best = i;
    }
  }
  if (best < 0) return false;
  const FieldLineData* l = field.GetLine(best);
  const int missing = l->Treasure->RaiseAmountMax - l->Treasure->RaiseAmount;
  if (missing < 3) {
    if (mySP < missing && myMP < missing) return false;
    isImportantGuide = true;
  } else if (mySP < 2 && myMP < 2) {
    return false;
  }
  SetDemonGuide(DemonGuideType::RaiseUp);
  KeepGuide(best);
  return true;
}

// ---- the resource notices ----

void InGameGuidePresenter::RunnerStaminaOrMana(RunnerGuideType type) {
  RefreshScreen();
  if (runnerGuide.Value() == type) return;
  CheckMyResource();
  StopGuide();
  isImportantGuide = false;
  RunnerGuideHide();
  const std::string& style = type == RunnerGuideType::NoSp ? staminaText_ : manaText_;
  bool any = false;
  for (PlayCardView* v : HandCards())
    if (StyleIs(DefaultOf(*v->Card), CardCategory::Spell, style, false)) {
      v->SetGuide(true);
      any = true;
    }
  if (any) {
    SetRunnerGuide(type);
  } else if (type == RunnerGuideType::NoMana && mySP > 0) {
    SetRunnerGuide(RunnerGuideType::NoMana);
    if (screen_.setManaGuide) screen_.setManaGuide(true);
  }
}

void InGameGuidePresenter::DemonStaminaOrMana(DemonGuideType type) {
  RefreshScreen();
  if (demonGuide.Value() == type) return;
  CheckMyResource();
  StopGuide();
  isImportantGuide = false;
  DemonGuideHide();
  const std::string& style = type == DemonGuideType::NoSp ? staminaText_ : manaText_;
  bool any = false;
  EnterpriseHandView* hand = screen_.demonHand ? screen_.demonHand->GetHandView() : nullptr;
  if (hand && hand->SubHandView) {
    CooltimeModel& cool = m_MainGame->Demon().Cooltimer();
    for (PlayCardView* v : hand->SubHandView->GetAllPlayCardView()) {
      if (!v || !v->Card) continue;
      if (StyleIs(DefaultOf(*v->Card), CardCategory::Dominent, style, false) && cool.IsFinishEventCardCooltime(v->Card->num)) {
        v->SetGuide(true);
        any = true;
      }
    }
  }
  if (any) {
    SetDemonGuide(type);
  } else if (type == DemonGuideType::NoMana && mySP > 0) {
    SetDemonGuide(DemonGuideType::NoMana);
    if (screen_.setManaGuide) screen_.setManaGuide(true);
  }
}
