#pragma once
// The lobby's menu bar: one tab per page; a tap opens that page and the highlight follows the
// page shown. On the home page the middle place holds the widget button, which opens the
// widget wheel, instead of the Home tab; a long press on the Home tab opens the wheel too.
#include <functional>

#include "client/lobby/lobby_types.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

class LobbyMenuPresenter : public engine::Component {
 public:
  const char* TypeName() const override { return "LobbyMenuPresenter"; }
  static constexpr float SwapSeconds = 0.2f;
  static constexpr float EnlargeRatio = 1.25f;
  engine::Weak<engine::GameObject> btn_Shop, btn_Home, btn_Deck, btn_Widget;
  engine::Weak<engine::ui::Text> txt_Shop, txt_Home, txt_Deck, txt_Widget;
  engine::Weak<engine::GameObject> img_Active;

  // `select` opens a page, `showWheel` opens the widget wheel.
  void Init(std::function<void(LobbyMenuState)> select, std::function<void()> showWheel = nullptr);
  // Lights the tab of `state`; `animate` swaps the Home and widget buttons with a short scale.
  void Refresh(LobbyMenuState state, bool animate = false);
  void LanguageUpdate();
  bool IsHomeButtonShown() const { return homeShown_; }

 private:
  void ShowHomeButton(bool show, bool animate);
  bool homeShown_ = true;
  bool started_ = false;
};
