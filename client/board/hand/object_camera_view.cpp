/*
 * Creates the close-up camera on a child object, switches it together with its background picture,
 * and moves it to the lane stage being shown.
 */
#include "client/board/hand/object_camera_view.h"

#include "platform/engine/game_object.h"

void ObjectCameraView::Awake() {
  // A camera that is already assigned is kept as it is.
  if (ObjectCamera) return;
  engine::GameObject* place = Owner()->Find("ObjectCamera");
  if (!place) return;
  auto* cam = place->AddComponent<engine::render::Camera>();
  cam->SetClearFlags(engine::render::Camera::ClearFlags::Nothing);
  cam->SetOrthographicSize(kCloseUpHalfHeight);
  ObjectCamera = cam;
}

void ObjectCameraView::ShowCamera(bool isShow) {
  if (ObjectCamera) ObjectCamera->Owner()->SetActive(isShow);
  if (Background) Background->Owner()->SetActive(isShow);
}

void ObjectCameraView::Init(engine::render::Camera* popupCam) {
  originPos = GetTransform().LocalPosition();
  if (Canvas) Canvas->SetCamera(popupCam);
}

void ObjectCameraView::SetCamera(int lineIndex, int /*accessIndex*/, engine::GameObject* tf_creature,
                                 engine::GameObject* tf_avatar, float posZ) {
  if (lineIndex < 0 || !ObjectCamera) return;
  // Either mark may be missing: the other then stands in for it, and the midpoint falls on that
  // mark. Marks at x 10 and 30 give 20.
  engine::GameObject* a = tf_creature ? tf_creature : tf_avatar;
  engine::GameObject* b = tf_avatar ? tf_avatar : tf_creature;
  if (!a) return;
  const engine::Vec3 p = a->GetTransform().WorldPosition(), q = b->GetTransform().WorldPosition();
  ObjectCamera->GetTransform().SetWorldPosition({(p.x + q.x) / 2, (p.y + q.y) / 2, posZ});
}
