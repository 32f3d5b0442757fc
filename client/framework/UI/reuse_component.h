#pragma once
// A scroll view turned into a list of any length that owns only a few item views: each view
// stands for data index d with d mod AutoCreateCount == its slot, and is moved and refilled
// (through UpdateItem) as the player scrolls. Positions are anchored positions from the
// content's top-left corner: index d sits at a*d*s - p on the scroll axis (a = +1
// horizontal, -1 vertical; s the item size; p the prefix size). The content rect should
// stretch over the viewport along the scroll axis, so its size delta is the overflow.
#include <functional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/widgets/scroll_rect.h"
#include "platform/rx/disposable.h"
#include "platform/rx/reactive_property.h"

class ReuseComponent : public engine::Component {
 public:
  const char* TypeName() const override { return "ReuseComponent"; }

  engine::Weak<engine::GameObject> _autoCreateComponent;  // the item template
  std::vector<engine::Weak<engine::GameObject>> _preloadComponent;
  int AutoCreateCount = 3;
  std::function<void(int index, engine::GameObject* item)> UpdateItem;
  engine::Weak<engine::GameObject> Prefix, Suffix;
  bool IsSuffixView = false;
  bool IsCanvasSize = false;
  int UpdateStartPosition = 0;
  rx::ReactiveProperty<bool> IsCreated{false};

  void SetCount(int count);
  void Clear() { OnSetCount(0); }
  int PositionIndex() const { return _positionIndex; }
  void SetPositionIndex(int value);
  void MovePosition(int index);
  void ResetPosition();
  template <class T>
  T* GetContext(int index) const {
    engine::GameObject* o = SlotFor(index);
    if (!o) return nullptr;
    if constexpr (std::is_same_v<T, engine::GameObject>) return o;
    else return o->GetComponent<T>();
  }
  template <class T>
  std::vector<T*> GetAllContext() const {
    std::vector<T*> out;
    for (auto& w : _itemList)
      if (auto* o = w.Get()) out.push_back(o->GetComponent<T>());
    return out;
  }
  const std::vector<engine::Weak<engine::GameObject>>& GetAllContext() const { return _preloadComponent; }

  int Count() const { return count_; }
  int MaxViewItemCount() const { return maxViewItemCount_; }
  engine::Vec2 OnePointSize() const { return onePointSize_; }
  engine::widgets::ScrollRect* ScrollRect() const { return _scrollRect.Get(); }
  engine::GameObject* AutoCreateComponent() const { return _autoCreateComponent.Get(); }
  size_t ViewCount() const { return _itemList.size(); }
  engine::GameObject* View(size_t slot) const { return slot < _itemList.size() ? _itemList[slot].Get() : nullptr; }

  // The count applied now (the next-frame step of SetCount).
  void OnSetCount(int n);

 protected:
  void Start() override;

 private:
  void CreateViews();
  void OnScroll();
  void Reassign(bool force);
  engine::Vec2 TargetPosition(int d) const;
  engine::GameObject* SlotFor(int index) const;
  float Axis(engine::Vec2 v) const { return _positionValue == 0 ? v.x : v.y; }

  engine::Rect _componentRect;
  std::vector<engine::Weak<engine::GameObject>> _itemList;
  engine::Weak<engine::widgets::ScrollRect> _scrollRect;
  int count_ = 0;
  int maxViewItemCount_ = 0;
  engine::Vec2 onePointSize_;
  int _positionValue = 1;
  engine::Vec2 _prefixSize, _suffixSize, _componentSize;
  int _positionIndex = 0;
  bool _isCreateComponent = true;
  int _capturedCount = 0;
  rx::Disposable _createdDisposeable;
  bool waitingForCreation_ = false;
};
