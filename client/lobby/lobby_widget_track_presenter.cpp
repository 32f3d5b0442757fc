#include "client/lobby/lobby_widget_track_presenter.h"

#include "client/data/account_data.h"
#include "client/data/card_meta_data.h"
#include "client/data/character_meta_data.h"
#include "client/data/meta_data_manager.h"
#include "client/framework/data_facade.h"
#include "client/framework/facade_manager.h"
#include "client/lobby/lobby_match_start.h"
#include "platform/log/log.h"

void LobbyWidgetTrackPresenter::StartTutorial(RacesType race, bool justReady) {
  MetaDataManager* meta = FacadeManager::Meta;
  if (!meta) return;
  AccountData& account = DataFacade::Account();
  if (const CharacterData* first = meta->Character->GetFirstInfluenceTypeCharacter(race)) {
    account.SelectCharacter(*first);
  } else {
    slog::Warn("[Lobby] no character of the tutorial's side");
  }
  const ThemaType theme = race == RacesType::Runner ? ThemaType::Tutorial_Ellie : ThemaType::Tutorial_Rian;
  const std::vector<int64_t> deck = meta->Card->GetMyThemaCardIDs(theme);
  account.character.SettingCard(deck, [meta](int64_t id) { return meta->Card->GetMyLevelCardID(id); });
  if (!justReady) LobbyMatchStart::LoadingStart(InGameLoading::Tutorial, true);
}
