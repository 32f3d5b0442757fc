#pragma once
// A training match of a Demon player entered from the real lobby, touched through the engine's
// pointer dispatch: the board, its lane card list, the board objects, the hand and the HUD are
// those of the game's own templates. The AI opponent is stopped unless a test wants it, so a
// run never locks the lanes under a test's fingers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/ai/training_ai.h"
#include "client/board/hand/enterprise_sub_hand_view.h"
#include "client/board/hand/play_card_view.h"
#include "client/board/lane/field_dummy.h"
#include "client/board/lane/field_line_object_view.h"
#include "client/board/lane/field_line_ui_view.h"
#include "client/board/presenter/enterprise_field_presenter.h"
#include "client/board/presenter/field_view.h"
#include "client/data/character_meta_data.h"
#include "client/lobby/lobby_deck_model.h"
#include "client/match/flow/training_presenter.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/board/field_line_data.h"
#include "tests/match/flow/training_fixture.h"
#include "tests/support/pointer_touch.h"

namespace match_test {

class DemonTrainingTest : public TrainingMatchTest {
 protected:
  void SetUp() override {
    TrainingMatchTest::SetUp();
    touch::Finger::Install(*engine_);
    LobbyDeckModel* deck = Lobby() ? Lobby()->Deck() : nullptr;
    ASSERT_NE(deck, nullptr);
    bool picked = false;
    for (size_t i = 0; i < deck->Characters().size() && !picked; ++i) {
      const CharacterData* row = FacadeManager::Meta->Character->GetCharacter(deck->Characters()[i].CharacterId);
      const auto* record = DataFacade::Account().GetMyCharacterDB(deck->Characters()[i].CharacterId);
      if (row && row->races == RacesType::Demon && record && record->IsBuy) {
        deck->SetSelectCharacterIndex(static_cast<int>(i));
        picked = true;
      }
    }
    ASSERT_TRUE(picked) << "the account owns a Demon";
    EnterTraining();
    ASSERT_NE(Main(), nullptr);
    ASSERT_EQ(Main()->GetHomeInfluence(), RacesType::Demon);
    field = dynamic_cast<EnterpriseFieldPresenter*>(Match()->Field());
    ASSERT_NE(field, nullptr);
    view = field->GetTowerField();
    ASSERT_NE(view, nullptr);
    if (auto* training = dynamic_cast<TrainingPresenter*>(Match()); training && training->AI() && !keepAI_)
      training->AI()->Dispose();
    Rich();
    // The loading overlay fades out over the board, and the start's two messages come and go.
    const std::string objective = Main()->Charts().Text("MSG_GAME_OBJECTIVE");
    ASSERT_TRUE(RunUntil([&] { return Main()->Message().InGameSystemMsg == objective; }, 10));
    ASSERT_TRUE(RunUntil([this] { return touch::Reaches(ServerArea(0)) && touch::Reaches(FirewallArea(4)); }, 10));
  }
  // Enough SP and credit for any placement.
  void Rich() {
    Main()->Demon().Data().credit = 99;
    Main()->Demon().Data().actionPoint = 40;
  }

  FieldLineUIView& Lane(int i) { return *view->UILine(i); }
  engine::GameObject* ServerArea(int i) { return Lane(i).TouchServer->Owner(); }
  engine::GameObject* FirewallArea(int i) { return Lane(i).TouchFirewall->Owner(); }
  EnterpriseSubHandView* List() const {
    return view->SubHandView ? view->SubHandView->GetComponent<EnterpriseSubHandView>() : nullptr;
  }
  bool ListOpen() const { return List() && List()->Owner()->ActiveInHierarchy(); }
  // The card widgets the open list shows, in list order.
  std::vector<PlayCardView*> ListCards() const {
    std::vector<std::pair<float, PlayCardView*>> shown;
    if (!ListOpen()) return {};
    for (PlayCardView* v : List()->GetAllPlayCardView())
      if (v && v->Owner()->ActiveInHierarchy() && v->Card) shown.emplace_back(-touch::Centre(v->Owner()).y, v);
    std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<PlayCardView*> out;
    for (auto& [y, v] : shown) out.push_back(v);
    return out;
  }
  PlayCardView* ListCard(int64_t cardId) const {
    for (PlayCardView* v : ListCards())
      if (v->CardId() == cardId) return v;
    return nullptr;
  }
  // The deck's cards of these kinds, in deck order.
  std::vector<int64_t> DeckCards(std::vector<FieldType> kinds) const {
    std::vector<int64_t> out;
    for (const auto& c : Main()->Demon().Data().battleDeck.deckCards)
      if (c && std::find(kinds.begin(), kinds.end(), c->fieldType) != kinds.end()) out.push_back(c->num);
    return out;
  }
  std::vector<int64_t> Ids(const std::vector<PlayCardView*>& views) const {
    std::vector<int64_t> out;
    for (auto* v : views) out.push_back(v->CardId());
    return out;
  }
  const FieldLineData& Line(int i) { return *Main()->BattleField().GetLine(i); }
  // Whether a touch reaches the object within a few seconds: the system message box, which
  // closes by itself, may lie over it for a while.
  bool Reachable(engine::GameObject* o) {
    if (RunUntil([o] { return touch::Reaches(o); }, 6)) return true;
    std::string path;
    for (engine::GameObject* h = touch::HitAt(o); h; h = h->Parent()) path = h->Name() + "/" + path;
    ADD_FAILURE() << o->Name() << " is under " << path << " (system text '" << Main()->Message().InGameSystemMsg << "')";
    return false;
  }
  // Opens the lane's list from one area and plays `cardId` from it with two touches.
  void PlaceFromList(engine::GameObject* area, int64_t cardId) {
    ASSERT_TRUE(Reachable(area));
    ASSERT_TRUE(finger.Tap(area)) << "the lane's touch area takes the touch";
    ASSERT_TRUE(RunUntil([&] { return ListCard(cardId) != nullptr; }, 1)) << "the list shows card " << cardId;
    ASSERT_TRUE(finger.Tap(ListCard(cardId)->Owner()));
    ASSERT_TRUE(finger.Tap(ListCard(cardId)->Owner()));
  }

  bool keepAI_ = false;
  EnterpriseFieldPresenter* field = nullptr;
  TowerFieldView* view = nullptr;
  touch::Finger finger{[this] { Step(); }};
};

}  // namespace match_test
