/*
 * Runs a row of face-down cards from which one is picked. Init numbers the cards, Start connects
 * the touches, Show sets the order and the pick, and Open turns the cards over. SelectIndex
 * carries the pick between these steps, with a negative value meaning that there is none.
 */
#include "client/match/hud/castle_card_view.h"

#include <algorithm>
#include <random>

#include "client/match/battle/access_cam_view.h"
#include "platform/engine/widgets/button.h"

void CastleCardView::Init(std::vector<std::string> cardNames, bool isLocalRunner) {
  Owner()->SetActive(true);
  // Start reads this flag once to decide whether to connect the buttons, so it has to be set
  // before Start runs.
  localRunner = isLocalRunner;
  if (engine::GameObject* row = Cards.Get()) row->SetActive(false);
  CardNames = std::move(cardNames);
  CardNumbers.clear();
  for (size_t i = 0; i < CardNames.size(); ++i) CardNumbers.push_back(static_cast<int32_t>(i));
  CollectCards();
}

void CastleCardView::CollectCards() {
  // Both Init and Start collect the cards; clearing first keeps a card from being listed twice.
  SelectHandCards.clear();
  if (engine::GameObject* parent = contents.Get())
    for (engine::GameObject* child : parent->Children())
      if (auto* card = child->GetComponent<AccessHandCardView>()) SelectHandCards.push_back(card);
}

void CastleCardView::Start() {
  CollectCards();
  if (!localRunner) return;  // the Demon's cards take no touch
  engine::Weak<CastleCardView> self(this);
  for (AccessHandCardView* card : SelectHandCards) {
    if (!card || !card->SelectButton) continue;
    engine::Weak<AccessHandCardView> ref(card);
    // The weak references make a click harmless once the panel or the card is gone, and Index is
    // read at the click, not when connecting.
    card->SelectButton->OnClick().Connect([self, ref] {
      CastleCardView* v = self.Get();
      AccessHandCardView* c = ref.Get();
      if (v && c) v->SelectIndex.SetValue(c->Index);
    });
  }
}

void CastleCardView::LoadSprite(ThemaType demonThema) {
  for (AccessHandCardView* card : SelectHandCards)
    if (card) card->Init(demonThema);
}

bool CastleCardView::IsOpen() const {
  engine::GameObject* row = Cards.Get();
  return row && row->ActiveSelf();
}

void CastleCardView::Show(bool isShow, int selectIndex, const std::vector<int32_t>* cardNumbers, bool backPickResult) {
  // The pick is set even when the row is being hidden, so a hiding call also replaces the old
  // pick.
  SelectIndex.SetValue(selectIndex);
  if (engine::GameObject* row = Cards.Get()) row->SetActive(isShow);
  if (!isShow) return;
  // A given order is taken only if its length matches. Otherwise the present order is shuffled in
  // place, which keeps each number exactly once.
  if (cardNumbers && cardNumbers->size() == CardNumbers.size()) {
    CardNumbers = *cardNumbers;
  } else {
    static std::mt19937 shuffle{std::random_device{}()};
    std::shuffle(CardNumbers.begin(), CardNumbers.end(), shuffle);
  }
  // The slot and the card in it are separate numbers: with the order 2, 0, 1, slot 0 shows card 2.
  for (size_t i = 0; i < SelectHandCards.size() && i < CardNumbers.size(); ++i)
    if (SelectHandCards[i]) SelectHandCards[i]->Show(true, static_cast<int32_t>(i), CardNumbers[i], backPickResult);
}

void CastleCardView::Open() {
  const int index = SelectIndex.Value();
  if (index < 0) return;
  const std::vector<int32_t> picked{index};
  for (AccessHandCardView* card : SelectHandCards)
    if (card) card->Open(true, &picked);
}
