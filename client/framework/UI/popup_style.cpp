/*
 * Converts between popup styles and their names through one table indexed by the style's number.
 */
#include "client/framework/UI/popup_style.h"

#include <array>
#include <functional>

namespace {
// Entry i must be the name of the enumerator with value i, as entry 2 is "Lobby"; a new style
// needs its name at the same position and a larger array size.
constexpr std::array<std::string_view, 39> kNames = {
    "None", "Intro", "Lobby", "LobbyTest", "AssetBar", "VipLobboy", "MacauLobby", "Exit", "HoldemLobby", "OmahaLobby",
    "Tournament", "TourneyInfo", "Table", "GameTable", "BuyIn", "TourneyRegister", "GameTableMain", "MaxTable",
    "AvatarSetting", "SignUp", "SubIntroMessage", "SubIntroAlarm", "SubLobbyCharacterInfo", "SubLobbyCardInfo",
    "SubLobbyAnotherThemaCard", "SubLobbyOption", "SubLobbyRanking", "SubLobbyProfile", "SubLobbyNotice",
    "SubLobbyMessage", "SubLobbyAlarm", "SubLobbyGuide", "SubLobbyReward", "SubLobbyTutorial", "SubLobbyCardReward",
    "SubLobbyBuyCharacter", "SubLobbyCardListInfo", "SubLobbyDailyCheck", "SubLobbyBuyBox"};
}  // namespace

std::string PopupStyleName(PopupStyle style) {
  const auto v = static_cast<int32_t>(style);
  if (v >= 0 && v < static_cast<int32_t>(kNames.size())) return std::string(kNames[static_cast<size_t>(v)]);
  return std::to_string(v);
}

// The match is exact and case-sensitive. The digits PopupStyleName gives for unknown values are
// not accepted, and `out` is left untouched on failure.
bool ParsePopupStyle(std::string_view name, PopupStyle& out) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) {
      out = static_cast<PopupStyle>(i);
      return true;
    }
  return false;
}
