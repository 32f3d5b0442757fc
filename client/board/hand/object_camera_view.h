#pragma once
// The board's close-up camera: it films the lane stage the Runner's avatar is accessing, and
// the access view shows its picture.
#include "client/board/board_parts.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/raw_image.h"

class ObjectCameraView : public engine::Component, public ObjectCameraLink {
 public:
  struct ObjectPoint {
    ObjectPoint(engine::Vec3 camPos, engine::Vec3 bgPos) : cam(camPos), bg(bgPos) {}
    engine::Vec3 cam;
    engine::Vec3 bg;
  };

  const char* TypeName() const override { return "ObjectCameraView"; }
  engine::Weak<engine::render::Camera> ObjectCamera;
  engine::Weak<engine::ui::RawImage> Background;
  engine::Weak<engine::ui::Canvas> Canvas;
  engine::Vec3 originPos;

  // Once, by the match set-up: the view's canvas is drawn through `popupCam`.
  void Init(engine::render::Camera* popupCam);
  // Centres the camera between the stage's two marks, at depth `posZ`; lane -1: stays. The
  // board lays its lanes across the screen and its stages up it, so the camera takes the marks'
  // midpoint on the board in both directions.
  void SetCamera(int lineIndex, int accessIndex, engine::GameObject* tf_creature, engine::GameObject* tf_avatar,
                 float posZ) override;
  void ShowCamera(bool isShow) override;
  // Half the height of the board area the close-up shows (world units).
  static constexpr float kCloseUpHalfHeight = 80;

 protected:
  // Templates cannot carry a camera, so the view gives its "ObjectCamera" child one. It draws
  // nothing until the match set-up gives it a target texture and binds a canvas to it.
  void Awake() override;
};
