#pragma once
// Every page and sub-popup. A style's name selects its screen template:
// "UI/Popup/" + "Popup" + name.
#include <cstdint>
#include <string>
#include <string_view>

enum class PopupStyle : int32_t {
  None = 0,
  Intro = 1,
  Lobby = 2,
  LobbyTest = 3,
  AssetBar = 4,
  VipLobboy = 5,
  MacauLobby = 6,
  Exit = 7,
  HoldemLobby = 8,
  OmahaLobby = 9,
  Tournament = 10,
  TourneyInfo = 11,
  Table = 12,
  GameTable = 13,
  BuyIn = 14,
  TourneyRegister = 15,
  GameTableMain = 16,
  MaxTable = 17,
  AvatarSetting = 18,
  SignUp = 19,
  SubIntroMessage = 20,
  SubIntroAlarm = 21,
  SubLobbyCharacterInfo = 22,
  SubLobbyCardInfo = 23,
  SubLobbyAnotherThemaCard = 24,
  SubLobbyOption = 25,
  SubLobbyRanking = 26,
  SubLobbyProfile = 27,
  SubLobbyNotice = 28,
  SubLobbyMessage = 29,
  SubLobbyAlarm = 30,
  SubLobbyGuide = 31,
  SubLobbyReward = 32,
  SubLobbyTutorial = 33,
  SubLobbyCardReward = 34,
  SubLobbyBuyCharacter = 35,
  SubLobbyCardListInfo = 36,
  SubLobbyDailyCheck = 37,
  SubLobbyBuyBox = 38,
};

// The style's name ("SubLobbyOption"); a number outside the enumeration gives its digits.
std::string PopupStyleName(PopupStyle style);
// By name, for screen templates; false for an unknown name.
bool ParsePopupStyle(std::string_view name, PopupStyle& out);
