/*
 * Runs the tutorial match on top of the ordinary match presenter. Init picks the opponent, lets
 * the base set up the match, then creates the script and watches for its end and for a real match
 * being found. NetStart leads through LoadGame to LoadTutorial, which reads both decks and creates
 * the tutorial view, and AfterLoaded starts play and the script. From then on the script calls
 * back through the stage methods, which pass steps to the view and moves to the relay, each with
 * the action that completes the step. The members hold weak references to the view, guide and
 * helper.
 */
#include "client/tutorial/tutorial_presenter.h"

#include "client/board/hand/enterprise_hand_presenter.h"
#include "client/board/hand/runner_hand_presenter.h"
#include "client/board/presenter/field_presenter.h"
#include "client/board/presenter/field_view.h"
#include "client/board/slot/element_view.h"
#include "client/board/slot/slot_view.h"
#include "client/data/card_meta_data.h"
#include "client/data/character_meta_data.h"
#include "client/data/config_meta_data.h"
#include "client/data/debugb.h"
#include "client/data/enum_names.h"
#include "client/data/meta_data_manager.h"
#include "client/data/str_meta.h"
#include "client/framework/UI/message_manager.h"
#include "client/framework/assets/g_resource_manager.h"
#include "client/framework/const_scene.h"
#include "client/framework/data_facade.h"
#include "client/framework/facade_manager.h"
#include "client/framework/ingame_loading.h"
#include "client/framework/sound_manager.h"
#include "client/match/battle/creature_battle_view.h"
#include "client/match/hud/in_game_ui_presenter.h"
#include "client/match/hud/in_game_ui_top_view.h"
#include "client/match/message/ingame_result_view.h"
#include "client/net/relay/network_relay_manager.h"
#include "client/rules/skylatch_main.h"
#include "client/tutorial/guide/helper_presenter.h"
#include "client/tutorial/guide/in_game_guide_presenter.h"
#include "client/tutorial/tutorial_data_manager.h"
#include "client/tutorial/tutorial_deck.h"
#include "client/tutorial/tutorial_focus_targets.h"
#include "client/tutorial/views/tutorial_view.h"
#include "platform/engine/app/app.h"
#include "platform/rx/watch.h"

TutorialPresenter::TutorialPresenter() = default;
TutorialPresenter::~TutorialPresenter() = default;

// A missing overlay counts as no match found, so the tutorial goes ahead without one.
bool TutorialPresenter::IsMatchSuccess() const {
  MatchingLink* overlay = FacadeManager::Matching.Get();
  return overlay && overlay->isMatchSuccess;
}

TutorialView* TutorialPresenter::View() const { return view_.Get(); }

std::string TutorialPresenter::RunTimelineKey() {
  const std::string name = "Ellie";
  return "Modeling/Character/Char_" + name + "/Ani/" + name + "_Timeline/" + name + "_" +
         std::string(EnumName(StateAvatar::Run)) + "Timeline.playable";
}

void TutorialPresenter::Init() {
  if (IsMatchSuccess()) return;
  // Read ahead of the first run, so the avatar's first steps do not wait for it; released
  // with the scene.
  GResourceManager::LoadAssetAsync<assets::TextPtr>(RunTimelineKey(), [](assets::TextPtr) {}, true);
  if (DataFacade::Account().RacesEqual(RacesType::None)) {
    // NetStart tests this flag and returns, so no load begins while the scene change to the intro
    // is under way.
    noSide_ = true;
    Const::LoadScene("SceneIntro");
    return;
  }
  if (NetworkRelayManager* relay = Relay()) relay->IsSolo = true;
  LoadMatchingTutorial();  // the opponent is known before the HUD is made
  SkylatchPresenter::Init();
  // mainGame is tested only after the base Init has run. Without it no script exists: NetStart
  // then exits with an error and AfterLoaded returns early.
  if (!mainGame) return;
  mainGame->SetTutorial(true);
  playerInfluence = mainGame->GetHomeInfluence();
  // The base made the match's guide and helper; the tutorial drives the same pair.
  guide_ = Owner()->GetComponent<InGameGuidePresenter>();
  helper_ = Owner()->GetComponent<HelperPresenter>();
  // The script keeps references to the match root and to this presenter, so both have to outlive
  // it.
  script_ = std::make_unique<TutorialScript>(*mainGame, *this);
  engine::Weak<TutorialPresenter> self(this);
  TutorialModel& model = script_->Model();
  // The watch reads the model by reference, so script_ must stay allocated while the watch runs;
  // that is why the match-found watch below only disposes the script and does not reset it. The
  // callback goes through a weak reference and does nothing once the presenter is gone.
  watches_.push_back(rx::Watch(this, [&model] { return model.IsEndTutorial.Value(); }).Subscribe([self](const bool& end) {
    TutorialPresenter* p = self.Get();
    if (!p) return;
    if (TutorialView* v = p->View(); v && v->HandLock) v->HandLock->SetActive(false);
    if (end) p->EndTutorial();
  }));
  watches_.push_back(rx::Watch(this, [] {
                       NetworkRelayManager* relay = NetworkRelayManager::Instance();
                       return relay ? relay->State() : StateMatchType{};
                     }).Subscribe([self](const StateMatchType& s) {
    TutorialPresenter* p = self.Get();
    if (!p || s != StateMatchType::SuccessMatching) return;
    // Disposed before the game ends, so that a step timer still running cannot hand out another
    // step during the change to the found match.
    if (p->script_) p->script_->Dispose();
    p->EndGame(true);
  }));
}

void TutorialPresenter::LoadMatchingTutorial() {
  const MetaDataManager* meta = FacadeManager::Meta;
  if (!meta || !meta->Character || !meta->Card) return;
  const bool runner = DataFacade::Account().RacesEqual(RacesType::Runner);
  // The opponent's character follows from the local side: a Runner player faces Rian, and any
  // other side faces Ellie.
  const CharacterData* character = meta->Character->GetCharacter(runner ? ThemaType::Rian : ThemaType::Ellie);
  if (!character) {
    Debugb::Error("[tutorial] no chart character for the tutorial's opponent");
    return;
  }
  // Works on a copy, so the card ids are written to the opponent's data and the chart entry stays
  // as loaded.
  CharacterData opponent = *character;
  opponent.cardIds = meta->Card->GetMyThemaCardIDs(opponent.thema);
  DataFacade::Matching().SetMatching(opponent, StrMeta::GetLang() == 23 ? "스카이래치" : "Skylatch", 1);
}

void TutorialPresenter::NetStart() {
  if (IsMatchSuccess() || noSide_) return;
  if (!mainGame) {
    ErrorExit("LoadFail");
    return;
  }
  if (NetworkRelayManager* relay = Relay()) relay->InitRelayView(relayView);
  prevStateRun = mainGame->GetStateRun();
  LoadGame();
}

void TutorialPresenter::LoadGame() {
  InGameLoadingState::SetLoadingState(InGameLoading::LoadStart);
  RunLoad(LoadTutorial(), false);
}

// Result false means the tutorial cannot be played: a deck is empty, the shared load failed, the
// view prefab is missing, or the presenter went away during a wait. Both decks are checked before
// the first wait, so an unreadable configuration fails without loading the match.
task::Task<bool> TutorialPresenter::LoadTutorial() {
  engine::Weak<TutorialPresenter> self(this);
  const MetaDataManager* meta = FacadeManager::Meta;
  std::vector<CardData> runner, demon;
  if (meta && meta->Config && meta->Card) {
    runner = TutorialDeck::Read(*meta->Config, *meta->Card, TutorialDeck::kRunnerKey);
    demon = TutorialDeck::Read(*meta->Config, *meta->Card, TutorialDeck::kDemonKey);
  }
  if (runner.empty() || demon.empty()) {
    // No deck to play: back to the lobby with the word for it, rather than a loading screen
    // that never ends.
    Debugb::Error("[tutorial] the tutorial decks cannot be read");
    co_return false;
  }
  const bool ok = co_await GameLoadAsync(std::move(demon), std::move(runner), true);
  // The presenter can be destroyed while the coroutine is suspended. The weak reference lives in
  // the coroutine's own frame, so it can be asked first, before Owner() or a member is used; the
  // same test follows the prefab load.
  if (!ok || !self.Alive()) co_return false;
  TutorialView* view = co_await GResourceManager::LoadPrefab<TutorialView>(kViewKey, Owner());
  if (!self.Alive()) co_return false;
  if (!view) {
    Debugb::Error(std::string("[tutorial] no tutorial view ") + kViewKey);
    co_return false;
  }
  view_ = view;
  co_return true;
}

// Does not test mainGame, so callers must have done so, as AfterLoaded does. Nothing else in this
// class calls it, so the pause set after loading is not lifted here.
void TutorialPresenter::PauseAction(bool pause) {
  mainGame->Skill().PauseSkill(pause);
  mainGame->Runner().PauseActionTimer(pause);
  mainGame->Demon().PauseActionTimer(pause);
}

TutorialScreen TutorialPresenter::Screen() const { return TutorialScreen::Of(*this); }

void TutorialPresenter::AfterLoaded() {
  if (!mainGame || !script_) return;
  if (InGameUIPresenter* hud = IngameUI()) hud->StartGame();
  mainGame->Play();
  PauseAction(true);
  if (TutorialView* view = View()) {
    engine::Weak<TutorialPresenter> self(this);
    // The exit callback may be kept by the view, so it reaches the presenter through a weak
    // reference.
    view->Init(playerInfluence, [self] {
      if (TutorialPresenter* p = self.Get()) p->OnExit();
    });
    // The hand's cover lies over the lower screen, where the battle dialog has its run and give-up
    // buttons: it steps aside while the dialog is open, or the tutorial's battle cannot be fought.
    if (InGameUIPresenter* hud = IngameUI(); hud && hud->BattleView) {
      engine::Weak<engine::GameObject> dialog(hud->BattleView->Owner());
      // A dialog that has been destroyed reads as closed, which puts the cover back on. After the
      // result is shown this watch leaves the cover alone, so closing the dialog cannot lay it
      // over the lower screen again.
      watches_.push_back(rx::Watch(this, [dialog] { return dialog && dialog->ActiveInHierarchy(); })
                             .Subscribe([self](const bool& open) {
                               TutorialPresenter* p = self.Get();
                               TutorialView* v = p ? p->View() : nullptr;
                               if (v && v->HandLock && !p->resultShown_) v->HandLock->SetActive(!open);
                             }));
    }
  }
  TutorialDataManager* cursor = FacadeManager::Tuto.Get();
  // Without a cursor the skip id is 0, so no step numbered 0 or higher is marked as skipped.
  script_->Start(cursor ? cursor->GetSkipId(playerInfluence) : 0);
  InGameLoadingState::SetLoadingState(InGameLoading::StartGame);
  if (MatchingLink* overlay = FacadeManager::Matching.Get()) {
    overlay->GameStart();
    overlay->HideLoadingView(true);
  }
}

// Names the local account's side the winner however the match stands, and shows the result. The
// flag is set before anything else, so a second end signal does nothing; it also stays set, with
// the winner recorded, when there is no result view to show.
void TutorialPresenter::EndTutorial() {
  if (resultShown_ || !mainGame) return;
  resultShown_ = true;
  const RacesType side = DataFacade::Account().character.races;
  mainGame->SetWinnerType(side);
  InGameUIPresenter* hud = IngameUI();
  if (!hud || !hud->ResultView) return;
  hud->ResultView->ShowResult(side, mainGame->GetPlayerData(mainGame->GetHomeInfluence()),
                              mainGame->GetPlayerData(mainGame->GetAwayInfluence()), 0, true)
      .Forget();
}

void TutorialPresenter::Update() {
  SkylatchPresenter::Update();
  if (engine::App* app = engine::App::Current(); app && app->BackPressed()) OnBackKey();
}

void TutorialPresenter::OnBackKey() {
  if (!mainGame || leaving_) return;
  leaving_ = true;  // one scene load however many frames the key stays reported
  Const::LoadScene("SceneMain");
}

// Leaves through the relay, unlike the back key, which loads the lobby scene directly. Without a
// relay only the sound plays.
void TutorialPresenter::OnExit() {
  if (SoundManager* sound = FacadeManager::Sound.Get()) sound->PlaySFX(std::string("ingame_battle_giveup"));
  if (NetworkRelayManager* relay = Relay()) relay->GameOut();
}

// ---- what the script asks of the screen ----

void TutorialPresenter::HideViews() {
  if (TutorialView* v = View()) v->Hide();
}

void TutorialPresenter::ShowFocus(TutorialData& step, std::function<void()> complete) {
  // The focus targets are built anew for each step from a fresh reading of the screen, so hand or
  // HUD parts that appeared since the last step are found. Without a view the completion action is
  // dropped and the script stays on this step; the scenario and elemental steps below behave the
  // same way.
  if (TutorialView* v = View()) TutorialFocusTargets(Screen(), playerInfluence).ActionFocus(step, std::move(complete), *v);
}

void TutorialPresenter::ShowScenario(TutorialData& step, std::function<void()> complete) {
  if (TutorialView* v = View()) v->ShowScenario(step, std::move(complete));
}

void TutorialPresenter::ShowElemental(TutorialData& step, std::function<void()> complete) {
  if (TutorialView* v = View()) v->ShowElemental(step, std::move(complete));
}

void TutorialPresenter::UseCard(UseCardPacket packet, std::function<void()> applied) {
  // The relay receives the completion action as its "applied" callback, so the script moves on
  // only when that callback is run. Without a relay it is dropped and the script waits here, as it
  // does for UseSlot and PlayRun.
  if (NetworkRelayManager* relay = Relay()) relay->UseCard(packet, std::move(applied));
}

void TutorialPresenter::UseSlot(RacesType side, ActionSlotType type, const CreatureSlotData& object,
                                std::function<void()> applied) {
  if (NetworkRelayManager* relay = Relay()) relay->UseSlot(side, type, object, std::move(applied));
}

void TutorialPresenter::PlayRun(PlayRunPacket packet, std::function<void()> applied) {
  if (NetworkRelayManager* relay = Relay()) relay->PlayRun(packet, std::move(applied));
}

void TutorialPresenter::NetStateRun(StateRun state, std::function<void()> applied) {
  SkylatchPresenter::NetStateRun(state, std::move(applied));
}

void TutorialPresenter::ShowEventCardTouchGuide(bool onLine, bool onSlot, bool onKeep) {
  FieldPresenter* field = Field();
  // Prefers the tower field and falls back to the plain field view when there is none.
  FieldView* view = field ? (field->GetTowerField() ? field->GetTowerField() : field->GetFieldView()) : nullptr;
  if (view) view->ShowEventCardTouchGuide(onLine, onSlot, onKeep);
}

void TutorialPresenter::UnSelectHandCard() {
  if (InGameUIPresenter* hud = IngameUI())
    if (HandPresenter* hand = hud->Hand()) hand->UnSelectedCard();
}

// Sets two separate things: the Runner hand's selected device and the slot strip on the field
// view. Either may be absent; with a Demon hand runnerHand is null, so only the strip changes.
void TutorialPresenter::SetElementSlotPanel(bool open) {
  const TutorialScreen s = Screen();
  if (s.runnerHand) s.runnerHand->SelectDevice.SetValue(open ? StateSelectDevice::Element : StateSelectDevice::None);
  FieldView* view = s.field ? s.field->GetFieldView() : nullptr;
  SlotView* strip = view && view->SlotViewObject ? view->SlotViewObject->GetComponent<SlotView>() : nullptr;
  if (!strip) return;
  if (open)
    strip->ShowDetail();
  else
    strip->HideDetail();
}
