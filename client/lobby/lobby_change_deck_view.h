#pragma once
// The deck page's replace-mode banner: the waiting card's picture and "pick a card to swap
// out"; while shown it takes its height in the page, pushing the lists below it down.
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/widgets/layout.h"

class LobbyChangeDeckView : public engine::Component {
 public:
  const char* TypeName() const override { return "LobbyChangeDeckView"; }
  engine::Weak<engine::GameObject> windowObject;
  engine::Weak<engine::ui::RawImage> cardImage;
  engine::Weak<engine::ui::Text> txt_Change;
  engine::Weak<engine::widgets::LayoutElement> layoutElement;
  float layoutMinHeight = 200;

  void Init() { HideChangeView(); }
  void ShowChangeStandby(engine::render::TexturePtr texture);
  void HideChangeView();
  bool IsShown() const;
};
