#pragma once
// The loading bar: a title, a description and the progress.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/widgets/slider.h"

class LoadingBarView : public engine::Component {
 public:
  const char* TypeName() const override { return "LoadingBarView"; }
  engine::Weak<engine::ui::Text> Title, Desc;
  engine::Weak<engine::widgets::Slider> LoadingBar;
  engine::Weak<engine::GameObject> View;

  void Init();
  void Show(bool isShow);
  void SetText(const std::string& title, const std::string& desc);
  // A maximum <= 0 shows the bar full.
  void SetProgress(float value, float max);
};
