#pragma once
// The draw mini-game's window: two face-up cards to pick from, the countdown circle, the rule
// line, and the reveal of both picks side by side.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/widgets/button.h"
#include "platform/task/task.h"

class CircleTimer;
class EaseBlinkComponent;

class DrawGameCardView : public engine::Component {
 public:
  const char* TypeName() const override { return "DrawGameCardView"; }
  engine::Weak<engine::ui::CanvasGroup> Group;
  engine::Weak<engine::widgets::Button> Touch;
  engine::Weak<engine::GameObject> SelectMark, go_Off, go_On;
  engine::Weak<engine::ui::RawImage> Img_On;
  engine::Weak<EaseBlinkComponent> Blink;
  // The pick's name: the name of the picture on the card's front.
  std::string pickName;

  void Init();
  void Show(bool isOpen);
  void ShowSelectMark(bool isChoice);
};

class DrawGameView : public engine::Component {
 public:
  const char* TypeName() const override { return "DrawGameView"; }
  std::vector<engine::Weak<DrawGameCardView>> DrawCards;
  engine::Weak<engine::ui::Image> DiagonalLine, BG;
  engine::Weak<CircleTimer> Timer;
  engine::Weak<engine::ui::Text> txt_Rule;
  std::vector<engine::Weak<engine::ui::CanvasGroup>> Groups;
  engine::Weak<engine::GameObject> go_Window, tf_MyDestPos, tf_OtherStartPos, tf_OtherDestPos;
  float fadeTime = 0.5f, waitTime = 1.0f, moveTime = 0.5f;

  void Init(bool localRunner, int64_t limitMs);
  task::Task<> StartMiniGame(int64_t timeMs);
  // The window shown at once, faded in, with no countdown (a result that is already known).
  void ShowNow();
  task::Task<> ShowReady(int choiceMyIndex, std::string otherPickPath);
  void End();
  DrawGameCardView* Card(size_t i) const { return i < DrawCards.size() ? DrawCards[i].Get() : nullptr; }
};
