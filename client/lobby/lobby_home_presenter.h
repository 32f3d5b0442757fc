#pragma once
// The home page: the player's name and the rating of all characters, the profile and options
// entries, the selected character (picture on its colour, name, style, level, score and deck
// number), two banners leading to the game's pages, and the Play and Training buttons. It
// follows the deck model's selected character, making it the account's selection with its
// battle deck, and levels the account up from experience gained in matches when it opens.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

class PopupLobby;

class LobbyHomeView : public engine::Component {
 public:
  const char* TypeName() const override { return "LobbyHomeView"; }
  engine::Weak<engine::GameObject> LeftBanner, RightBanner, Option, Profile, GuildIcon, PlayButton, TrainingPlayButton;
  engine::Weak<engine::ui::Text> UserNameText, GuildNameText, TxT_CharacterLv, TxT_CharacterName, TxT_CharacrterRank,
      TxT_DeckNumber, RatingText, txt_CharStyle, txt_Race, txt_Play, txt_Training;
  engine::Weak<engine::ui::Image> CharacterImage, CharacterBack, img_Race;

  // The player's name, empty character texts, and the banners' links from the configuration
  // (a banner without a link is not shown).
  void Init();
  void ShowUserInfo(const std::string& userName, const std::string& guildName, const std::string& guildIcon = {});
  const std::string& BannerLink(int i) const { return i == 0 ? link1_ : link2_; }

 private:
  std::string link1_, link2_;
};

class LobbyHomePresenter : public engine::Component {
 public:
  const char* TypeName() const override { return "LobbyHomePresenter"; }
  engine::Weak<LobbyHomeView> View;

  void Init(PopupLobby& lobby);
  // The character at `index` of the deck model shown, made the account's selection and
  // given the battle deck.
  void SelectCharacter(int index);
  // The level of the character shown, read again.
  void RefreshInfo();
  // Every text from the models again (after a purchase, a match's rewards, a new language).
  void Refresh();
  void LanguageUpdate();
  // Levels the account up as far as its experience reaches, and writes a new level.
  void LevelCheck();
  void ShowProfile();
  void ShowOption();

 private:
  PopupLobby* lobby_ = nullptr;
  int index_ = -1;
};
