#pragma once
// The small "loading" overlay the lobby shows while it loads its sounds and while it reloads
// its charts after a language change: a dimmed screen, an animated glyph and the loading text
// with one to three dots.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/rx/disposable.h"

class LobbyMiniLoading : public engine::Component {
 public:
  const char* TypeName() const override { return "LobbyMiniLoading"; }
  static constexpr double FrameSeconds = 0.1;
  engine::Weak<engine::GameObject> go_Window;
  engine::Weak<engine::ui::Text> txt_Load;
  engine::Weak<engine::ui::Image> loadAnim;
  // The animation's frames (asset keys).
  std::vector<std::string> sheet{"UI/Lobby/loading_0.png", "UI/Lobby/loading_1.png", "UI/Lobby/loading_2.png"};

  void ShowLoading();
  void HideLoading();
  bool IsShowing() const;
  // The frame and text shown now (tests).
  int FrameIndex() const { return index_; }

 private:
  void ShowFrame();
  std::vector<std::string> texts_;
  int index_ = 0;
  rx::Disposable ticker_;
};
