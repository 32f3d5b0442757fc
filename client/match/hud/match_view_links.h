#pragma once
// What the match screen's widgets need of the match presenter and of the HUD presenter. The
// match flow implements both; the widgets hold them as plain pointers that live as long as
// the match scene.
#include <functional>
#include <string>

#include "platform/engine/math.h"

namespace engine {
class GameObject;
}
class FieldPresenter;

// The match presenter.
class MatchViewLink {
 public:
  virtual ~MatchViewLink() = default;
  // Ends the match when a side has reached the configured win points.
  virtual void CheckEnd() = 0;
  // The last touch on the screen, in screen pixels.
  virtual engine::Vec2 LastTouchPos() const = 0;
  // The local board presenter (null while the match is loading).
  virtual FieldPresenter* BoardPresenter() const = 0;
};

// The HUD presenter's top bar, as the win-point reactions use it.
class HudScoreLink {
 public:
  virtual ~HudScoreLink() = default;
  virtual void SetHomeScore(int score) = 0;
  virtual void SetAwayScore(int score) = 0;
  // Where core flights land.
  virtual engine::GameObject* FocusScore() const = 0;
};

// The arrow tooltip of the hand cards. The guidance library's help text view carries it; the
// HUD finds it on its template.
class HandCardHelpLink {
 public:
  virtual ~HandCardHelpLink() = default;
  virtual void Init() = 0;
  // The title and the description in the box over `target`, its arrow at the bottom.
  virtual void ShowOver(const std::string& title, const std::string& desc, engine::GameObject* target) = 0;
  virtual void Close() = 0;
};

// The firewall battle dialog's guide pages (the guidance library's guide view).
class GuidePagesLink {
 public:
  virtual ~GuidePagesLink() = default;
  // Once, before the first pages: the focus and the text box start hidden.
  virtual void Init() = 0;
  // Shows the pages from the first; with `once`, only those that wait for a touch.
  virtual void SetGuide(bool once, std::function<void(int)> endAction) = 0;
};
