#pragma once
// The lobby over its real templates and charts: an account owning the default characters (and
// not Eleos, who is for sale), their theme cards at level 1 and a full first preset, drawn
// offscreen in one language per test.
#include <gtest/gtest.h>

#include "client/data/account_data.h"
#include "client/data/card_meta_data.h"
#include "client/data/character_meta_data.h"
#include "client/data/chart_folder.h"
#include "client/data/meta_data_manager.h"
#include "client/framework/UI/flow_manager.h"
#include "client/framework/UI/popup_manager.h"
#include "client/lobby/lobby_mini_loading.h"
#include "client/lobby/popup_lobby.h"
#include "client/net/relay/network_relay_manager.h"
#include "tests/framework/framework_fixture.h"
#include "tests/lobby/lobby_fixture.h"
#include "tests/platform/engine/render/screen_util.h"

namespace lobby_test {

class LobbyScreenTest : public fw_test::FrameworkTest, public ::testing::WithParamInterface<int> {
 protected:
  static constexpr int64_t Eleos = 10100102;

  void SetUp() override {
    FrameworkTest::SetUp();
    BeforeStart();
    StartAt("SceneIntro");
    StrMeta::Init();  // the intro page loads the table in the game; this fixture skips it
    StrMeta::SetLang(GetParam());
    MetaDataManager& meta = *FacadeManager::Meta;
    for (const auto& r : LoadChartFolder(meta, fw_test::ContentDir() / "charts", GetParam()))
      ASSERT_TRUE(r.error.empty()) << r.chartName << ": " << r.error;
    AccountData& account = DataFacade::Account();
    account.SetMeta(&meta);
    meta.SetAccount(&account);
    LoginPacket login;
    login.Id = "guest-1";
    login.NickName = GetParam() == 23 ? "달빛러너" : "NightOwl";
    account.Set(&login);
    UserDB user;
    // Level 7 a hundred points past its start (660 of the account's experience table): the
    // top bar's gauge shows part of the level's 180.
    user.Level.Level = 7;
    user.Level.Exp = 760;
    user.Inventory.Gold = 12500;
    user.Inventory.FreeDiamond = 320;
    user.CheckFlag.HomeTuto = true;  // the home page's first-visit tutorial is not what these show
    std::vector<NetworkBE::CharacterDB> characters;
    for (const CharacterData* row : meta.Character->GetAllCharacters(true)) {
      NetworkBE::CharacterDB c;
      c.CharacterId = row->num;
      c.IsBuy = row->used == UsedState::DEFAULT;
      const std::vector<int64_t> theme = meta.Card->GetMyThemaCardIDs(row->thema);
      CharacterDeckDB deck{0, true, {}};
      for (size_t i = 0; i < theme.size(); ++i) {
        // Each grade starts at its own first level.
        const CardData* card = meta.Card->Get(theme[i]);
        const int32_t first = card->grade == GradeType::Legendary ? 9 : card->grade == GradeType::Epic ? 6
                              : card->grade == GradeType::Rare    ? 3 : 1;
        if (c.IsBuy) user.Cards.push_back(CardDB{theme[i], LevelDB{first, static_cast<int64_t>(i)}, 0});
        if (i < 12) deck.Cards.push_back(theme[i]);
      }
      c.Decks.push_back(deck);
      characters.push_back(c);
    }
    ASSERT_FALSE(characters.empty()) << "no character chart under " << fw_test::ContentDir();
    user.SelectCharacter = characters.front().CharacterId;
    account.Set(&user, &characters);
    engine::SceneManager::Get().LoadSceneNow("SceneMain");
    Step(30);
    // The lobby's sounds load behind its mini loading overlay.
    for (int i = 0; i < 300 && Lobby() && Lobby()->MiniLoading.Get() && Lobby()->MiniLoading->IsShowing(); ++i) Step(1);
  }
  // The real relay manager, which the lobby's matchmaking overlay works with, in place of the
  // framework tests' fake (no relay address, so nothing connects).
  void BeforeStart() { NetworkRelayManager::Register(); }
  bool Kor() const { return GetParam() == 23; }
  std::string Lang() const { return Kor() ? "kor" : "eng"; }
  PopupLobby* Lobby() const { return dynamic_cast<PopupLobby*>(FacadeManager::Popup->GetPopup(PopupStyle::Lobby)); }
  template <class T>
  T* Sub(PopupStyle style) const {
    auto* p = FacadeManager::Popup->GetPopup(style);
    return p && p->Owner()->ActiveInHierarchy() ? dynamic_cast<T*>(p) : nullptr;
  }
  testutil::Screen screen_;
};

// A screen fixture whose account writes through `backend_` (answered, or refused where a case
// says) while each case runs.
template <class Base>
class WithRefusingBackend : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    DataFacade::Account().SetWriter(&backend_);
  }
  void TearDown() override {
    DataFacade::Account().SetWriter(nullptr);
    Base::TearDown();
  }
  RefusingBackend backend_;
};

inline std::string LanguageName(const ::testing::TestParamInfo<int>& info) {
  return info.param == 23 ? "Korean" : "English";
}

}  // namespace lobby_test
