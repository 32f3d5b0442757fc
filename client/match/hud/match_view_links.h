#pragma once
// What the match screen's widgets need of the match presenter and of the HUD presenter. The
// match flow implements both; the widgets hold them as plain pointers that live as long as
// the match scene.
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
