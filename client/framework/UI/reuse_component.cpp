/*
 * Shows a long list through a small ring of item views. Start finds the scroll axis, builds or
 * adopts the views and then raises IsCreated, which releases a count set earlier. OnSetCount sizes
 * the content and the scroll step; after that, scrolling runs OnScroll, SetPositionIndex and
 * Reassign, which move views to new data indices and call UpdateItem. The ring works only while
 * _itemList holds exactly AutoCreateCount entries, with the entry number as the slot.
 */
#include "client/framework/UI/reuse_component.h"

#include <cmath>
#include <string>

#include "client/data/debugb.h"
#include "platform/engine/templates/template.h"
#include "platform/engine/ui/canvas.h"
#include "platform/task/tasks.h"

using engine::Vec2;
using engine::Weak;

namespace {
void PlaceUnder(engine::GameObject* o, engine::GameObject* content) {
  o->SetParent(content, false);
  o->GetTransform().SetLocalScale({1, 1, 1});
  o->GetTransform().SetAnchoredPosition({0, -1});
}
}  // namespace

void ReuseComponent::Start() {
  _scrollRect = Owner()->GetComponent<engine::widgets::ScrollRect>();
  if (auto* sr = _scrollRect.Get()) {
    // 0 means the horizontal axis and 1 the vertical one; Axis and all position sums depend on it,
    // so it is set before the views are created.
    _positionValue = sr->Horizontal() ? 0 : 1;
    Weak<ReuseComponent> self(this);
    sr->OnValueChanged().Connect([self](Vec2) {
      if (auto* s = self.Get(); s && self.Alive()) s->OnScroll();
    });
  }
  if (!_preloadComponent.empty()) {
    // Preloaded views replace the template, and their number overrides the configured
    // AutoCreateCount.
    AutoCreateCount = static_cast<int>(_preloadComponent.size());
    _isCreateComponent = false;
  }
  CreateViews();
  // Raised last, because a waiting SetCount applies its count on this change and needs the views
  // in place.
  IsCreated.SetValue(true);
}

void ReuseComponent::CreateViews() {
  engine::GameObject* tmpl = _autoCreateComponent.Get();
  if (_isCreateComponent && !tmpl) return;
  auto* sr = _scrollRect.Get();
  engine::GameObject* content = sr ? sr->Content() : nullptr;
  engine::GameObject* viewport = sr ? sr->Viewport() : nullptr;
  if (!content) return;

  Vec2 area{};
  if (IsCanvasSize) {
    if (auto* canvas = Owner()->GetComponentInParent<engine::ui::Canvas>()) area = canvas->GetTransform().Size();
  } else if (tmpl) {
    area = tmpl->GetTransform().Size();
    // The template itself is hidden and serves only as the source of the copies; its size is read
    // for the items.
    tmpl->SetActive(false);
  }
  if (auto* p = Prefix.Get()) {
    _prefixSize = p->GetTransform().Size();
    PlaceUnder(p, content);
    p->SetActive(true);
  }
  if (auto* s = Suffix.Get()) {
    _suffixSize = s->GetTransform().Size();
    PlaceUnder(s, content);
    s->SetActive(false);
  }
  const Vec2 viewSize = viewport ? viewport->GetTransform().Size() : Vec2{};
  // With no usable canvas or template size, an item takes the size of the viewport.
  if (area.x == 0 || area.y == 0) area = viewSize;
  _componentSize = area;
  _componentRect = {0, 0, area.x, area.y};

  for (int k = 0; k < AutoCreateCount; ++k) {
    engine::GameObject* view = nullptr;
    if (_isCreateComponent) {
      view = engine::Instantiate(tmpl, content);
    } else if (static_cast<size_t>(k) < _preloadComponent.size()) {
      view = _preloadComponent[static_cast<size_t>(k)].Get();
    }
    if (!view) {
      Debugb::LogWarning("Invalid ReuseComponent [INDEX : ", k, "]");
      // A view skipped here leaves _itemList shorter than AutoCreateCount, and Reassign then does
      // nothing.
      continue;
    }
    const std::string base = _isCreateComponent ? tmpl->Name() : view->Name();
    view->SetName(base + "_" + std::to_string(k));
    PlaceUnder(view, content);
    view->SetActive(false);
    engine::Transform& t = view->GetTransform();
    // Anchors and pivot at the top-left corner make the anchored position the item's offset from
    // the content's corner, as TargetPosition expects.
    t.SetAnchors({0, 1}, {0, 1});
    t.SetPivot({0, 1});
    if (_isCreateComponent) {
      t.SetSizeDelta(_componentSize);
    } else {
      Vec2 own = t.Size();
      if (own.x == 0 || t.SizeDelta().y == 0) own = viewSize;
      t.SetSizeDelta(own);
      // The last preloaded view decides the spacing of the whole list, so preloaded views should
      // share one size.
      _componentSize = own;
    }
    _itemList.emplace_back(view);
  }
}

// Once the views exist, the count is applied on the next frame, and calls made in the same frame
// all apply the newest one: 5 then 8 gives 8. Before that, a single subscription waits for
// IsCreated.
void ReuseComponent::SetCount(int count) {
  _capturedCount = count;
  Weak<ReuseComponent> self(this);
  if (IsCreated.Value()) {
    // The weak handle is a parameter and not a capture, because the temporary lambda is gone
    // before the coroutine resumes.
    [](Weak<ReuseComponent> s) -> task::Task<> {
      co_await task::NextFrame(s);
      s->OnSetCount(s->_capturedCount);
    }(self)
                .Forget();
    return;
  }
  if (waitingForCreation_) return;  // the pending wait applies the newest count
  waitingForCreation_ = true;
  _createdDisposeable = IsCreated.Subscribe([self](const bool& created) {
    auto* s = self.Get();
    if (!created || !s || !s->waitingForCreation_) return;
    s->waitingForCreation_ = false;
    s->OnSetCount(s->_capturedCount);
  });
  _createdDisposeable.AddTo(this);
}

// Works out the scroll range and refills the views. Vertical example without prefix or suffix: 20
// items of 100 in a viewport of 450 give L = 2000, a size delta of 2000 - 450 = 1550 and ceil(4.5)
// = 5 visible items.
void ReuseComponent::OnSetCount(int n) {
  auto* sr = _scrollRect.Get();
  if (!sr || !sr->Content()) return;
  engine::GameObject* content = sr->Content();
  engine::GameObject* viewport = sr->Viewport();
  const Vec2 viewSize = viewport ? viewport->GetTransform().Size() : Vec2{};
  engine::Transform& ct = content->GetTransform();
  if (n > 0) {
    const float s = Axis(_componentSize);
    float L = s * static_cast<float>(n);
    onePointSize_ = _positionValue == 0 ? Vec2{s, _componentSize.y / static_cast<float>(n)}
                                        : Vec2{_componentSize.x / static_cast<float>(n), s};
    if (Prefix.Get()) L += Axis(_prefixSize);
    if (auto* suffix = Suffix.Get()) {
      if (IsSuffixView) {
        suffix->GetTransform().SetAnchoredPosition(_positionValue == 0 ? Vec2{L, 0} : Vec2{0, -L});
        L += Axis(_suffixSize);
      }
      suffix->SetActive(false);
    }
    const float overflow = L - Axis(viewSize);
    ct.SetSizeDelta(_positionValue == 0 ? Vec2{overflow, _componentSize.y} : Vec2{_componentSize.x, overflow});
    const float unit = Axis(onePointSize_);
    maxViewItemCount_ = unit > 0 ? static_cast<int>(std::ceil(Axis(viewSize) / unit)) : 1;
  } else {
    ct.SetSizeDelta(_componentSize);
    onePointSize_ = ct.Size();
    maxViewItemCount_ = 1;
    if (auto* suffix = Suffix.Get()) suffix->SetActive(false);
  }
  count_ = n;
  // Forced, because the data may have changed although the views stay at the same positions.
  Reassign(true);
}

void ReuseComponent::OnScroll() {
  auto* sr = _scrollRect.Get();
  if (!sr || !sr->Content()) return;
  float x = Axis(sr->Content()->GetTransform().AnchoredPosition());
  // Content moves to negative x as a horizontal list advances, so the sign is turned to make the
  // offset grow with the index.
  if (_positionValue == 0) x = -x;
  if (Prefix.Get()) x += _positionValue == 0 ? Axis(_prefixSize) : -Axis(_prefixSize);
  const float unit = Axis(onePointSize_);
  int i = unit > 0 ? static_cast<int>(std::floor(x / unit)) : 0;
  // Holds the index back so the last page stays full: with 20 items and 5 visible, 17 becomes 15.
  // A list shorter than the page goes negative here and is raised to 0 below.
  if (i + maxViewItemCount_ > count_) i = count_ - maxViewItemCount_;
  if (i < 0) i = 0;
  SetPositionIndex(i);
}

void ReuseComponent::SetPositionIndex(int value) {
  // The inner max keeps the upper bound at 0 for an empty list, since std::clamp needs bounds in
  // order.
  value = std::clamp(value, 0, std::max(0, count_ - 1));
  // Scrolling within the same item ends here, so no view is touched until the index changes.
  if (value == _positionIndex) return;
  if (auto* p = Prefix.Get()) p->SetActive(value == 0);
  if (auto* s = Suffix.Get()) s->SetActive(IsSuffixView && value > count_ - AutoCreateCount);
  _positionIndex = value;
  Reassign(false);
}

// In a vertical list with items of 100 and a prefix of 50, index 3 lands at y = -300 - 50 = -350.
Vec2 ReuseComponent::TargetPosition(int d) const {
  const float p = Prefix.Get() ? Axis(_prefixSize) : 0;
  const float v = (_positionValue == 0 ? 1.f : -1.f) * static_cast<float>(d) * Axis(_componentSize) - p;
  return _positionValue == 0 ? Vec2{v, 0} : Vec2{0, v};
}

// Gives each view the one index in the current window that maps to its slot. With 7 views, moving
// from index 2 to 3 changes the window from 2..8 to 3..9: only slot 2 gets a new index, 9, and the
// other views stay where they are.
void ReuseComponent::Reassign(bool force) {
  const int n = AutoCreateCount;
  if (n <= 0 || static_cast<int>(_itemList.size()) != n) return;
  const int a = _positionIndex + UpdateStartPosition;
  for (int j = 0; j < n; ++j) {
    const int d = a + j;
    // The second modulo keeps the slot in range for a negative d, which a negative
    // UpdateStartPosition can cause: -1 with 7 views gives slot 6.
    const int slot = ((d % n) + n) % n;
    engine::GameObject* view = _itemList[static_cast<size_t>(slot)].Get();
    if (!view) continue;
    if (d >= 0 && d < count_) {
      const Vec2 target = TargetPosition(d);
      // Position stands in for the data index: a view already active at its target shows the right
      // item and is not refilled unless forced.
      const bool fill = force || !(view->GetTransform().AnchoredPosition() == target) || !view->ActiveSelf();
      view->SetActive(true);
      if (fill) {
        view->GetTransform().SetAnchoredPosition(target);
        if (UpdateItem) UpdateItem(d, view);
      }
    } else {
      view->SetActive(false);
    }
  }
}

// Shifts the content relative to where it is now by `index` item sizes; it does not jump to that
// index.
void ReuseComponent::MovePosition(int index) {
  auto* sr = _scrollRect.Get();
  if (!sr || !sr->Content()) return;
  engine::Transform& ct = sr->Content()->GetTransform();
  Vec2 p = ct.AnchoredPosition();
  const float delta = -static_cast<float>(index) * Axis(onePointSize_);
  if (_positionValue == 0) p.x += delta;
  else p.y += delta;
  ct.SetAnchoredPosition(p);
}

void ReuseComponent::ResetPosition() {
  auto* sr = _scrollRect.Get();
  if (!sr) return;
  // The start of the list is 1 on the vertical axis and 0 on the horizontal one.
  if (_positionValue == 1) sr->SetVerticalNormalizedPosition(1);
  else sr->SetHorizontalNormalizedPosition(0);
}

// Returns the slot's view without checking which index it shows now: with 7 views and the window
// at 2..8, index 9 returns the view that shows 2.
engine::GameObject* ReuseComponent::SlotFor(int index) const {
  if (index < 0 || _itemList.empty() || AutoCreateCount == 0) return nullptr;
  const size_t slot = static_cast<size_t>(index % AutoCreateCount);
  return slot < _itemList.size() ? _itemList[slot].Get() : nullptr;
}
