#include "client/board/hand/object_camera_view.h"

#include "platform/engine/game_object.h"

void ObjectCameraView::Awake() {
  if (ObjectCamera) return;
  engine::GameObject* place = Owner()->Find("ObjectCamera");
  if (!place) return;
  auto* cam = place->AddComponent<engine::render::Camera>();
  cam->SetClearFlags(engine::render::Camera::ClearFlags::Nothing);
  ObjectCamera = cam;
}

void ObjectCameraView::Init(engine::render::Camera* popupCam) {
  originPos = GetTransform().LocalPosition();
  if (Canvas) Canvas->SetCamera(popupCam);
}

void ObjectCameraView::SetCamera(int lineIndex, int /*accessIndex*/, engine::GameObject* tf_creature,
                                 engine::GameObject* tf_avatar, float posZ) {
  if (lineIndex < 0 || !ObjectCamera) return;
  const float creatureX = tf_creature ? tf_creature->GetTransform().LocalPosition().x : 0.f;
  const float avatarX = tf_avatar ? tf_avatar->GetTransform().LocalPosition().x : 0.f;
  ObjectCamera->GetTransform().SetLocalPosition({-(creatureX + avatarX) / 2, originPos.y, posZ});
}
