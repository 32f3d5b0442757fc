#pragma once
// What a page or sub-popup is opened with: nothing, or one argument record of the type the
// screen declares as its Args. A record names the screen it is for (`kStyle`), so the flow's
// typed calls (FlowManager::AddSubPopup(args) and the like) open the right screen with the
// right fields, and a wrong argument does not compile. The flow carries the record without
// knowing its type; the screen reads it back with Get.
#include <any>
#include <concepts>
#include <utility>

#include "client/framework/UI/popup_style.h"

template <class A>
concept PopupArgs = requires {
  { A::kStyle } -> std::convertible_to<PopupStyle>;
};

class PopupData {
 public:
  PopupData() = default;
  template <PopupArgs A>
  explicit PopupData(A args) : style_(A::kStyle), value_(std::move(args)) {}

  bool empty() const { return !value_.has_value(); }
  // The screen the record is for (None when empty).
  PopupStyle Style() const { return style_; }
  // The record, or null when there is none or it is of another type.
  template <PopupArgs A>
  const A* Get() const {
    return std::any_cast<A>(&value_);
  }

 private:
  PopupStyle style_ = PopupStyle::None;
  std::any value_;
};
