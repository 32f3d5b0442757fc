#pragma once
// The card lists of the deck page, in rows of four: `InnerReUsedScroll` makes its card tiles
// once and afterwards only shows, hides and re-binds them (the standby lists);
// `MultiReuseComponent` makes a grid of cells from a template when it starts, for its owner to
// bind (the support card picker). Neither recycles while scrolling: a list shows as many entries
// as it made views, and the standby list grows its tiles when a list outgrows them.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/rx/reactive_property.h"

class CardEquipView;
namespace engine::widgets {
class ScrollRect;
}

class InnerReUsedScroll : public engine::Component {
 public:
  const char* TypeName() const override { return "InnerReUsedScroll"; }
  static constexpr int Columns = 4;  // Const::MAX_COLUMN_COUNT
  engine::Weak<engine::GameObject> Parent;
  const char* DeckPrefab = nullptr;  // the tile template; the card tile's when unset
  int RowMaxCount = 4;

  // Makes `maxCount` tiles under Parent, tile i initialised empty with index i.
  void Init(int maxCount);
  // Tile i is shown when i < n; more tiles are made when n is above the count made so far.
  void SetCount(int n);
  // Tile i shows ids[ReUsedCount x 4 + i] with its grade, while that index is inside the ids.
  void ElementReSetting(const std::vector<int64_t>& ids);
  // Rows for the entries last set: 0 for none, else (n - 1) / 4 + 1.
  int GetLine() const { return GetLine(capturedDeckCount.Value()); }
  static int GetLine(int n) { return n <= 0 ? 0 : (n - 1) / Columns + 1; }
  // The distance between two rows (tile 0 to tile 4), 0 with fewer than five tiles.
  float GetCardLocalVerticalDistance() const;
  void LanguageUpdate();

  const std::vector<engine::Weak<CardEquipView>>& CardViewList() const { return cardViewList_; }
  CardEquipView* StartComponent() const;
  CardEquipView* LastComponent() const;
  rx::ReactiveProperty<int> capturedDeckCount{0};
  rx::ReactiveProperty<int> ReUsedCount{0};
  // Each new tile, once made (the owner wires its taps).
  std::function<void(CardEquipView&)> onTileCreated;

 private:
  void Grow(int count);
  std::vector<engine::Weak<CardEquipView>> cardViewList_;
  int currentDeckCount_ = -1;
};

class MultiReuseComponent : public engine::Component {
 public:
  const char* TypeName() const override { return "MultiReuseComponent"; }
  // The cell template (a child of the content, hidden once the cells exist).
  engine::Weak<engine::GameObject> autoCreateComponent;
  int ColomnCountInRow = 4;
  int MaxRowCount = 5;
  rx::ReactiveProperty<int> ReUsedCount{0};
  rx::ReactiveProperty<int> CurrentDeckCount{0};

  // Cell i shown when i < n; the scroll view back at its start.
  void SetCount(int n);
  const std::vector<engine::Weak<engine::GameObject>>& GetAllComponets() const { return createdComponents_; }
  engine::GameObject* GetContentTransform() const;
  int GetMaxComponetCount() const { return ColomnCountInRow * MaxRowCount; }
  bool IsInitComplete() const { return isInitialized_; }
  int EnrollCount() const { return enrollCount_; }

 protected:
  void Start() override;

 private:
  void Create();
  engine::widgets::ScrollRect* Scroll() const;
  std::vector<engine::Weak<engine::GameObject>> createdComponents_;
  int enrollCount_ = 0;
  bool isInitialized_ = false;
};
