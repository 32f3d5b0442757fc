/*
 * Keeps two kinds of cell pools for scrolled lists. The card pool creates tiles on demand, shows
 * the first n through SetCount and fills them from an id list through ElementReSetting, starting
 * at the row held in ReUsedCount. The second pool copies a template cell a fixed number of times,
 * once, and afterwards only switches the copies on or off and returns the scroll to its start.
 */
#include "client/lobby/inner_reused_scroll.h"

#include <algorithm>

#include "client/lobby/card_equip_view.h"
#include "platform/engine/templates/resources.h"
#include "platform/engine/templates/template.h"
#include "platform/engine/widgets/scroll_rect.h"

void InnerReUsedScroll::Init(int maxCount) {
  for (const auto& t : cardViewList_)
    if (CardEquipView* tile = t.Get()) engine::GameObject::Destroy(tile->Owner());
  cardViewList_.clear();
  Grow(maxCount);
  SetCount(0);
}

void InnerReUsedScroll::Grow(int count) {
  engine::GameObject* parent = Parent.Get() ? Parent.Get() : Owner();
  // Adds only what is missing and never removes tiles. A failed creation ends the loop, which
  // would otherwise never reach its count.
  while (static_cast<int>(cardViewList_.size()) < count) {
    CardEquipView* tile = CardEquipView::Create(parent, 1.f, DeckPrefab ? DeckPrefab : CardEquipView::Template);
    if (!tile) return;
    // The index is the tile's place in the list and is set before onTileCreated, so the listener
    // can already rely on it.
    tile->Init(static_cast<int>(cardViewList_.size()));
    cardViewList_.emplace_back(tile);
    if (onTileCreated) onTileCreated(*tile);
  }
}

void InnerReUsedScroll::SetCount(int n) {
  n = std::max(n, 0);
  // A list longer than its tiles gets more, so every card has one.
  Grow(n);
  capturedDeckCount.SetValue(n);
  for (size_t i = 0; i < cardViewList_.size(); ++i)
    if (CardEquipView* tile = cardViewList_[i].Get()) tile->Owner()->SetActive(static_cast<int>(i) < n);
  // This is the index of the last shown tile, not a count: 5 cards give 4 and none gives -1. The
  // minimum covers a pool that couldn't grow to n.
  currentDeckCount_ = std::min(n, static_cast<int>(cardViewList_.size())) - 1;
}

CardEquipView* InnerReUsedScroll::StartComponent() const {
  return cardViewList_.empty() ? nullptr : cardViewList_.front().Get();
}

CardEquipView* InnerReUsedScroll::LastComponent() const {
  if (cardViewList_.empty()) return nullptr;
  // With nothing shown the index -1 becomes 0, so the first tile is returned although it is
  // hidden.
  return cardViewList_[static_cast<size_t>(std::max(currentDeckCount_, 0))].Get();
}

void InnerReUsedScroll::ElementReSetting(const std::vector<int64_t>& ids) {
  // ReUsedCount counts whole rows: at 2, with 4 columns for example, the first tile shows ids[8].
  const size_t first = static_cast<size_t>(std::max(ReUsedCount.Value(), 0)) * Columns;
  // Tiles beyond the end of the ids keep their earlier card; hiding them is left to SetCount.
  for (size_t i = 0; i < cardViewList_.size() && first + i < ids.size(); ++i)
    if (CardEquipView* tile = cardViewList_[i].Get()) tile->SetCard(ids[first + i], true, nullptr, 0);
}

float InnerReUsedScroll::GetCardLocalVerticalDistance() const {
  if (cardViewList_.size() <= static_cast<size_t>(Columns)) return 0.f;
  const CardEquipView* a = cardViewList_[0].Get();
  // The tile one full row later sits in the same column, so the difference in y is the row
  // spacing. With a single row there is nothing to measure and the result is 0.
  const CardEquipView* b = cardViewList_[Columns].Get();
  if (!a || !b) return 0.f;
  return a->Owner()->GetTransform().LocalPosition().y - b->Owner()->GetTransform().LocalPosition().y;
}

void InnerReUsedScroll::LanguageUpdate() {
  for (const auto& t : cardViewList_)
    if (CardEquipView* tile = t.Get()) tile->LanguageUpdate();
}

// ---- MultiReuseComponent ---------------------------------------------------------------

engine::widgets::ScrollRect* MultiReuseComponent::Scroll() const {
  return Owner()->GetComponent<engine::widgets::ScrollRect>();
}

engine::GameObject* MultiReuseComponent::GetContentTransform() const {
  engine::widgets::ScrollRect* scroll = Scroll();
  return scroll ? scroll->Content() : nullptr;
}

void MultiReuseComponent::Start() { Create(); }

void MultiReuseComponent::Create() {
  // Set only after the copies are made, so a call that found no content or cell can be repeated,
  // while a later one can't copy twice.
  if (isInitialized_) return;
  engine::GameObject* content = GetContentTransform();
  engine::GameObject* cell = autoCreateComponent.Get();
  if (!content || !cell) return;
  // The grid layout on the content places the cells.
  for (int i = 0; i < GetMaxComponetCount(); ++i) {
    engine::GameObject* copy = engine::Instantiate(cell, content);
    if (!copy) break;
    copy->SetActive(true);
    createdComponents_.emplace_back(copy);
  }
  // The template cell is hidden after copying, so it doesn't show as an extra entry.
  cell->SetActive(false);
  isInitialized_ = true;
  // A count given before the copies existed was only stored; it is applied to them here.
  SetCount(enrollCount_);
}

// This pool doesn't grow: a count above the number of copies simply shows all of them.
void MultiReuseComponent::SetCount(int n) {
  enrollCount_ = std::max(n, 0);
  for (size_t i = 0; i < createdComponents_.size(); ++i)
    if (engine::GameObject* c = createdComponents_[i].Get()) c->SetActive(static_cast<int>(i) < enrollCount_);
  CurrentDeckCount.SetValue(0);
  if (engine::widgets::ScrollRect* scroll = Scroll()) {
    // Stopped before the position is set, so that leftover movement doesn't carry the list away
    // from its start.
    scroll->StopMovement();
    scroll->SetNormalizedPosition({0.f, 1.f});
  }
}
