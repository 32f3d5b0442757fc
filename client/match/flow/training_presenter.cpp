/*
 * Runs a match against an AI on this client alone. Init records the opponent in the matching data
 * before the base set-up reads it, NetStart hooks up the relay view and loads both decks, and
 * AfterLoaded binds the AI to the other side's model, starts the match and sets the AI going after
 * a delay. The order matters, since the Demon deck of a local Runner comes from the opponent
 * recorded in Init. Ending the match, by whatever path, disposes of the AI.
 */
#include "client/match/flow/training_presenter.h"

#include "client/ai/training_ai.h"
#include "client/data/card_meta_data.h"
#include "client/data/character_meta_data.h"
#include "client/data/config_meta_data.h"
#include "client/data/debugb.h"
#include "client/data/meta_data_manager.h"
#include "client/framework/data_facade.h"
#include "client/framework/facade_manager.h"
#include "client/framework/ingame_loading.h"
#include "client/match/flow/training_ai_actions.h"
#include "client/match/hud/in_game_ui_presenter.h"
#include "client/net/relay/network_relay_manager.h"
#include "client/rules/skylatch_main.h"
#include "platform/rx/watch.h"
#include "platform/task/waits.h"

TrainingPresenter::TrainingPresenter() = default;
TrainingPresenter::~TrainingPresenter() = default;

bool TrainingPresenter::IsMatchSuccess() const {
  MatchingLink* overlay = FacadeManager::Matching.Get();
  return overlay && overlay->isMatchSuccess;
}

void TrainingPresenter::Init() {
  // Once the overlay reports a found match, no training is set up; NetStart makes the same check,
  // so neither half runs without the other's reason to stop.
  if (IsMatchSuccess()) return;
  InGameLoadingState::SetLoadingState(InGameLoading::InitStart);
  if (NetworkRelayManager* relay = Relay()) relay->IsTraining = true;
  // The opponent is known before the match root and the HUD are made, so the top bar and the
  // castle backs see it.
  if (!CreateAI()) {
    // Only noted here; NetStart turns it into the error exit. The base set-up is skipped, so
    // mainGame stays empty as well.
    aiMissing_ = true;
    return;
  }
  SkylatchPresenter::Init();
  if (!mainGame) return;
  engine::Weak<TrainingPresenter> self(this);
  // The manager is looked up on each look, and without one a default state is reported. When
  // matching succeeds the training ends, through a weak handle because the callback may outlast
  // the presenter.
  watches_.push_back(rx::Watch(this, [] {
                       NetworkRelayManager* relay = NetworkRelayManager::Instance();
                       return relay ? relay->State() : StateMatchType{};
                     }).Subscribe([self](const StateMatchType& s) {
    if (TrainingPresenter* p = self.Get(); p && s == StateMatchType::SuccessMatching) p->EndGame(true);
  }));
}

bool TrainingPresenter::CreateAI() {
  const MetaDataManager* meta = FacadeManager::Meta;
  if (!meta || !meta->Character || !meta->Card) return false;
  const RacesType local = LocalRaces();
  // The AI takes the side the player does not: a local Runner meets the Rian character, a local
  // Demon the Ellie one.
  const ThemaType theme = local == RacesType::Runner ? ThemaType::Rian : ThemaType::Ellie;
  const CharacterData* character = meta->Character->GetCharacter(theme);
  if (!character) {
    Debugb::Error("[training] no chart character of the AI's theme");
    return false;
  }
  NetworkRelayManager* relay = Relay();
  // The auto-match name is used only when the relay is in AI auto-match and the name is not empty;
  // every other case falls back to the default name.
  const std::string name = relay && relay->IsAIAutoMatch && !relay->AutoMatchAIName.empty() ? relay->AutoMatchAIName
                                                                                             : kDefaultAIName;
  const AccountData& account = DataFacade::Account();
  const NetworkBE::CharacterDB* mine = account.GetMyCharacterDB(account.character.num);
  // A copy, because the chart's record is const and the AI's card ids are replaced with those of
  // its whole theme. Its level follows the player's own character, so level 7 meets level 7, and a
  // player without a record for that character meets level 1.
  CharacterData ai = *character;
  ai.cardIds = meta->Card->GetMyThemaCardIDs(theme);
  DataFacade::Matching().SetMatching(ai, name, mine ? mine->Level.Level : 1);
  return true;
}

void TrainingPresenter::NetStart() {
  if (IsMatchSuccess()) return;
  if (aiMissing_ || !mainGame) {
    // A training without an opponent cannot be played: back to the lobby with the word for it.
    ErrorExit("NoTrainingAI");
    return;
  }
  // Taking over the model's present state keeps SetStateRun from treating the starting state as a
  // change.
  prevStateRun = mainGame->GetStateRun();
  if (NetworkRelayManager* relay = Relay()) relay->InitRelayView(relayView);
  LoadGame();
}

std::vector<CardData> TrainingPresenter::GetTrainingRunnerCards() const {
  const MetaDataManager* meta = FacadeManager::Meta;
  if (!meta || !meta->Card || !meta->Config) return {};
  // The ids in deck order; an id the card chart lacks is skipped by the conversion.
  return meta->Card->ConvertCardIds(meta->Config->GetIdList("TrainingRunnerCards"));
}

std::vector<CardData> TrainingPresenter::GetTrainingDemonCards() const { return CharacterCards(DataFacade::Matching().otherCharacter); }

void TrainingPresenter::LoadGame() {
  InGameLoadingState::SetLoadingState(InGameLoading::LoadStart);
  const bool localDemon = LocalRaces() == RacesType::Demon;
  std::vector<CardData> mine = CharacterCards(DataFacade::Account().character);
  // The player's own deck goes to the side being played and the training deck to the other. For a
  // local Demon the Runner gets the configured list and noShuffle is true, which keeps that list's
  // order; for a local Runner the flag is false.
  std::optional<std::vector<CardData>> demon = localDemon ? mine : GetTrainingDemonCards();
  std::optional<std::vector<CardData>> runner = localDemon ? GetTrainingRunnerCards() : mine;
  RunLoad(GameLoadAsync(std::move(demon), std::move(runner), localDemon), false);
}

bool TrainingPresenter::BindAI() {
  if (!mainGame) return false;
  SkylatchMain* main = mainGame.get();
  // The casts give both branches the common base type, so the conditional can yield a reference to
  // either side's model.
  PlayerModel& aiSide = LocalRaces() == RacesType::Runner ? static_cast<PlayerModel&>(main->Demon())
                                                          : static_cast<PlayerModel&>(main->Runner());
  actions_ = std::make_unique<TrainingAIActions>(*main, aiSide);
  TrainingAI::Bindings b;
  // The AI gets a plain pointer, so actions_ must stay alive as long as TrainingAIModel does.
  b.actions = actions_.get();
  InGameUIPresenter* hud = IngameUI();
  b.battleDialog = battleDialog ? battleDialog : (hud ? hud->AIDialog() : nullptr);
  b.isMatchSuccess = [] {
    MatchingLink* overlay = FacadeManager::Matching.Get();
    return overlay && overlay->isMatchSuccess;
  };
  TrainingAIModel = std::make_unique<TrainingAI>();
  try {
    TrainingAIModel->Init(*main, aiSide, std::move(b));
  } catch (const std::invalid_argument& e) {
    Debugb::Error(std::string("[training] ") + e.what());
    TrainingAIModel.reset();
    return false;
  }
  return true;
}

void TrainingPresenter::AfterLoaded() {
  // The AI is bound once the HUD's battle dialog, which the Runner AI answers, is loaded.
  if (!BindAI()) {
    ErrorExit("NoTrainingAI");
    return;
  }
  StartGame();
  engine::Weak<TrainingPresenter> self(this);
  // The weak handle is a parameter and not a capture: parameters are copied into the coroutine's
  // frame, while captures would die with this temporary lambda at the first suspension. After the
  // delay the presenter may be gone or the match over, hence the checks before the AI runs.
  [](engine::Weak<TrainingPresenter> me) -> task::Task<> {
    co_await task::Delay(kAIStartDelay, me);
    TrainingPresenter* p = me.Get();
    if (p && p->TrainingAIModel && !p->ended_) p->TrainingAIModel->ExecuteAI();
  }(self).Forget();
}

void TrainingPresenter::EndGame(bool isEnd) {
  SkylatchPresenter::EndGame(isEnd);
  // The game-over watch reports "not over" on its first look: that must not stop the AI.
  if (isEnd && TrainingAIModel) {
    TrainingAIModel->Dispose();
    TrainingAIModel.reset();
  }
}

void TrainingPresenter::OnDestroy() {
  // Ends the match first, so the AI is disposed of while the rules model it was bound to still
  // exists.
  EndGame(true);
  SkylatchPresenter::OnDestroy();
}
