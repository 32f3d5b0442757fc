/*
 * Turns a change in either side's win points into sound, score and match flow. Each handler
 * updates the top bar first and then calls FollowUp, which runs CoreAnimationPlay at once or
 * passes it to the core flight as a callback. Until Start has filled links_ with a game, both
 * handlers return without effect.
 */
#include "client/match/hud/win_point_reactions.h"

#include "client/board/lane/field_line_ui_view.h"
#include "client/board/presenter/field_presenter.h"
#include "client/board/presenter/field_view.h"
#include "client/match/hud/core_notice_presenter.h"
#include "client/match/hud/ease_credit_component.h"
#include "client/match/hud/match_view_links.h"
#include "client/rules/player_data.h"
#include "client/rules/skylatch_main.h"
#include "platform/rx/watch.h"

// The watches keep plain pointers to this object and to both PlayerData, so `owner` must end
// before any of them goes.
void WinPointReactions::Start(const Links& links, engine::Lifetime owner) {
  links_ = links;
  SkylatchMain* main = links.mainGame;
  if (!main) return;
  PlayerData* home = &main->GetPlayerData(main->GetHomeInfluence());
  PlayerData* away = &main->GetPlayerData(main->GetAwayInfluence());
  rx::Watch(owner, [home] { return home->winPoint; }).Subscribe([this](const int32_t& v) { OnHomeWinPoint(v); });
  rx::Watch(owner, [away] { return away->winPoint; }).Subscribe([this](const int32_t& v) { OnAwayWinPoint(v); });
}

void WinPointReactions::OnHomeWinPoint(int value) {
  SkylatchMain* main = links_.mainGame;
  if (!main) return;
  if (value != 0) main->Audio().PlaySfx("ingame_core_get");
  if (links_.hud) links_.hud->SetHomeScore(value);
  FollowUp(main->GetPlayerData(main->GetHomeInfluence()));
}

void WinPointReactions::OnAwayWinPoint(int value) {
  SkylatchMain* main = links_.mainGame;
  if (!main) return;
  main->Audio().PlaySfx("ingame_core_get");
  if (links_.hud) links_.hud->SetAwayScore(value);
  FollowUp(main->GetPlayerData(main->GetAwayInfluence()));
}

void WinPointReactions::FollowUp(const PlayerData& data) {
  // The flight's callback reads the player data through this pointer when it runs, not as it
  // stands now.
  const PlayerData* d = &data;
  if (!data.isGetCoreKeepAccess || !links_.easeCore) {
    CoreAnimationPlay(data);
    return;
  }
  engine::GameObject* from = nullptr;
  if (FieldPresenter* board = links_.match ? links_.match->BoardPresenter() : nullptr)
    if (FieldView* view = board->GetFieldView())
      if (FieldLineUIView* line = view->UILine(data.coreGetLine)) from = line->ServerUIPlace;
  // The flight gets the gain less one: a gain of 1 passes 0, a gain of 3 passes 2.
  links_.easeCore
      ->Play(from, links_.hud ? links_.hud->FocusScore() : nullptr, data.getWinPoint - 1,
             [this, d] { CoreAnimationPlay(*d); })
      .Forget();
}

void WinPointReactions::CoreAnimationPlay(const PlayerData& playerData) {
  // Win points that change without a gain stop here, with neither end check nor notice.
  if (playerData.getWinPoint <= 0) return;
  if (links_.match) links_.match->CheckEnd();
  if (links_.coreNotice) links_.coreNotice->GetCore(playerData);
}
