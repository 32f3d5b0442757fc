#include "client/board/presenter/in_game_battle_ground.h"

#include "client/framework/assets/g_resource_manager.h"

namespace {
// The battle zone's own backdrop behind the filmed stage.
constexpr engine::Color kZoneBackdrop{0.05f, 0.08f, 0.18f, 1};
}  // namespace

void InGameBattleGround::Awake() {
  if (BGCam && !BGCam->GetComponent<engine::render::Camera>()) {
    auto* cam = BGCam->AddComponent<engine::render::Camera>();
    cam->SetBackgroundColor(kZoneBackdrop);
    cam->SetDepth(-1);  // clears the zone before the close-up draws into it
  }
  if (!ParticleCamera)
    if (engine::GameObject* place = Owner()->FindDeep("ParticleCamera")) {
      auto* cam = place->AddComponent<engine::render::Camera>();
      cam->SetClearFlags(engine::render::Camera::ClearFlags::Nothing);
      cam->SetDepth(1);
      ParticleCamera = cam;
    }
}

task::Task<> InGameBattleGround::Init(engine::render::Camera* mainCam, engine::render::Camera* popupCam) {
  engine::Weak<InGameBattleGround> self(this);
  if (ObjectCameraView) ObjectCameraView->Init(popupCam);
  if (MainCanvas) MainCanvas->SetCamera(mainCam);
  engine::render::Camera* closeUp = ObjectCameraView ? ObjectCameraView->ObjectCamera.Get() : nullptr;
  // The close-up films the board where it stands; the board stays drawn on the screen too.
  if (closeUp && MainCanvas) closeUp->FilmCanvas(MainCanvas.Get());
  engine::render::TexturePtr zone = co_await GResourceManager::LoadRenderTextureAsync(kRenderTextureKey);
  if (!self.Alive() || !zone) co_return;
  engine::render::Camera* background = BGCam ? BGCam->GetComponent<engine::render::Camera>() : nullptr;
  closeUp = ObjectCameraView ? ObjectCameraView->ObjectCamera.Get() : nullptr;
  for (engine::render::Camera* cam : {background, closeUp, ParticleCamera.Get()})
    if (cam) cam->SetTargetTexture(zone);
  if (ObjectCameraView && ObjectCameraView->Background) ObjectCameraView->Background->SetTexture(zone);
}
