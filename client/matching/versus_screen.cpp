// The versus screen of the overlay: the local player's panel and the opponent found (or the
// invented training opponent), each naming and drawing the side its player plays, then the
// versus emblem.
#include "client/data/character_meta_data.h"
#include "client/data/const.h"
#include "client/data/meta_data_manager.h"
#include "client/framework/assets/g_resource_manager.h"
#include "client/framework/data_facade.h"
#include "client/framework/facade_manager.h"
#include "client/framework/sound_manager.h"
#include "client/matching/lobby_matching_presenter.h"
#include "client/matching/overlay_parts.h"
#include "client/net/relay/network_relay_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/rich_text.h"
#include "platform/task/waits.h"

using matching_ui::SetActive;
using matching_ui::Str;
using tween::Curve;

// Builds a name of 3 to 8 lower-case letters and, half of the time, 2 to 4 digits after them. The
// loop bound is drawn anew at each test: counts 0 to 2 pass under any draw, count 3 goes on only
// for a draw of 4 or more (5 chances in 6), and count 8 cannot pass, so shorter names are
// likelier.
std::string LobbyMatchingPresenter::GenerateAIName(std::mt19937& random) {
  auto draw = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  std::string name;
  for (int count = 0; count < draw(3, 8); ++count) name += static_cast<char>('a' + draw(0, 25));
  if (draw(0, 1) == 1)
    for (int count = 0; count < draw(2, 4); ++count) name += static_cast<char>('0' + draw(0, 9));
  return name;
}

// Runs as a coroutine on a component that can be destroyed while it waits, so the weak self is
// tested after a wait before members are touched again. The last delay needs no test because
// nothing follows it. The isAutoMatchAI flag chooses between an opponent read from the relay room
// and one made up here.
task::Task<> LobbyMatchingPresenter::ShowMatchSuccessUI(bool isAutoMatchAI) {
  engine::Weak<LobbyMatchingPresenter> self(this);
  DisposeSearch();
  SetActive(matchingHolder, false);
  SetActive(bottomHolder, false);
  // The full-size overlay is restored first, since the panels filled and moved below belong to it.
  if (isMinimumState) co_await SetMinimum(false);
  if (!self) co_return;
  if (FacadeManager::Sound) FacadeManager::Sound->PlaySFX(matchingSuccess);
  // The match may have picked another character (and side) than the one searched with.
  FillHome();
  std::string nickname;
  const CharacterData* other = nullptr;
  auto* relay = NetworkRelayManager::Instance();
  const CharacterMetaData* chart = FacadeManager::Meta ? FacadeManager::Meta->Character.get() : nullptr;
  // The opponent is the first player in the room who is not local and plays a different side. If
  // nobody fits, the nickname stays empty.
  if (!isAutoMatchAI) {
    if (relay && relay->Client())
      if (const relay::Room* room = relay->Client()->CurrentRoom())
        for (const auto& [actor, player] : room->players)
          if (!player.is_local && relay->RacesOf(actor) != relay->LocalRaces()) {
            nickname = player.nickname;
            // The id stays 0 when the property is absent or holds another type than a 64-bit
            // integer; the chart lookup then decides whether a character comes of it.
            int64_t id = 0;
            if (const relay::PropertyValue* v = player.Find("character_ID"))
              if (const int64_t* n = std::get_if<int64_t>(v)) id = *n;
            if (chart) other = chart->GetCharacter(id);
            break;
          }
    // An unknown character id still gets a picture: the first entry of the chart's list stands in
    // for it.
    if (!other && chart) {
      auto all = chart->GetAllCharacters(true);
      if (!all.empty()) other = all.front();
    }
  } else {
    nickname = GenerateAIName(random);
    // The relay manager keeps the invented name as well, so it can be read after this screen is
    // done.
    if (relay) relay->AutoMatchAIName = nickname;
    // A local Demon meets a Runner; any other local side meets a Demon, the same split FillHome
    // uses for the labels.
    const RacesType otherSide = DataFacade::Account().character.races == RacesType::Demon ? RacesType::Runner : RacesType::Demon;
    if (chart) other = chart->GetFirstInfluenceTypeCharacter(otherSide);
  }
  SetActive(img_AwayCharacter, true);
  SetActive(awayNickInfoHolder, true);
  if (other) SetPicture(img_AwayCharacter, other->spriteName);
  // The nickname may come from another player, so markup in it is escaped and shown as plain text.
  if (txt_AwayNickName) txt_AwayNickName->SetText(engine::ui::EscapeRichText(nickname));
  if (txt_AwayGuildName) txt_AwayGuildName->SetText(kGuildLine);
  // After a success the buttons have nothing left to do; the loading strip takes their place.
  SetActive(Btn_MatchCancel, false);
  SetActive(Btn_Minimum, false);
  // Both parts slide to x = 0 and keep their own height. A missing one is null in the list and
  // skipped.
  for (engine::GameObject* o : {awayNickInfoHolder.Get(), img_AwayCharacter ? img_AwayCharacter->Owner() : nullptr})
    if (o) Move(o, {0, o->GetTransform().LocalPosition().y, 0}, 0.15f, Curve::OutCubic);
  // As long as the slide above, so the emblem appears once the opponent's panel has arrived.
  co_await task::Delay(0.15, self);
  if (!self) co_return;
  SetActive(tf_VS, true);
  SetActive(tf_VSTop, false);
  SetActive(tf_VSBottom, false);
  if (tf_VSHolder) Scale(tf_VSHolder.Get(), {4, 4, 4}, 1.0f, Curve::OutBounce);
  // The scaling takes 1 second of these 2, which leaves the finished emblem on view for about
  // another second before the caller goes on.
  co_await task::Delay(2.0, self);
}

// Reads the account afresh on each call, so calling it again after a match replaces the panel's
// old name, picture and sides.
void LobbyMatchingPresenter::FillHome() {
  AccountData& account = DataFacade::Account();
  if (txt_HomeNickName) txt_HomeNickName->SetText(engine::ui::EscapeRichText(account.loginData().NickName));
  if (txt_HomeGuildName) txt_HomeGuildName->SetText(kGuildLine);
  SetActive(bottomHolder, false);
  SetPicture(img_HomeCharacter, account.character.spriteName);
  // Any value other than Demon counts as Runner. The away label is then derived as the opposite of
  // this one, not read from the opponent, so the two panels cannot show the same side.
  const RacesType home = account.character.races == RacesType::Demon ? RacesType::Demon : RacesType::Runner;
  ShowSide(txt_HomeRaces, img_HomeRacesSymbol, home, true);
  ShowSide(txt_AwayRaces, img_AwayRacesSymbol, home == RacesType::Demon ? RacesType::Runner : RacesType::Demon, false);
}

// The name and the icon belong to the side the panel's player plays; the colour tells the
// local player's panel from the opponent's, whichever side each plays.
void LobbyMatchingPresenter::ShowSide(const engine::Weak<engine::ui::Text>& label,
                                      const engine::Weak<engine::ui::Image>& symbol, RacesType race, bool local) {
  const bool demon = race == RacesType::Demon;
  // A colour constant that does not parse falls back to white instead of stopping the panel.
  const engine::Color colour =
      engine::ui::ParseColor(local ? Const::HOME_COLOR : Const::AWAY_COLOR).value_or(engine::Color::White());
  if (label) {
    label->SetText(Str(demon ? "DEMON" : "RUNNER"));
    label->SetColor(colour);
  }
  if (!symbol) return;
  symbol->SetColor(colour);
  GResourceManager::LoadAssetAsync<engine::render::Sprite>(
      demon ? kDemonSymbol : kRunnerSymbol, [symbol](engine::render::Sprite s) {
        // The image is held weakly and tested again here, because it may be gone by the time the
        // sprite has loaded.
        if (symbol) symbol->SetSprite(std::move(s));
      });
}

void LobbyMatchingPresenter::SetAwayUnknown() {
  SetActive(matchingHolder, true);
  SetActive(img_AwayCharacter, false);
  if (txt_AwayNickName) txt_AwayNickName->SetText("");
}

// A sprite name "abc" loads "Characters/character_abc.png". An empty name returns early and leaves
// the current picture, since the path built from it would name no character.
void LobbyMatchingPresenter::SetPicture(engine::Weak<engine::ui::Image> image, const std::string& spriteName) {
  if (!image || spriteName.empty()) return;
  GResourceManager::LoadAssetAsync<engine::render::Sprite>(
      "Characters/character_" + spriteName + ".png", [image](engine::render::Sprite s) {
        if (image) image->SetSprite(std::move(s));
      });
}
