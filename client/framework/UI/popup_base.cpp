/*
 * Runs the shared life of a popup screen and the click handlers that close sub-popups. Awake calls
 * Initialize; later Show makes a child object for the open period and starts the pop-in, and Hide
 * destroys that child and deactivates the screen without destroying it, so the screen can be shown
 * again. The three button components keep only their links and leave the actual closing to
 * FacadeManager::Flow.
 */
#include "client/framework/UI/popup_base.h"

#include "client/framework/UI/flow_manager.h"
#include "client/framework/UI/pointer_trigger.h"
#include "client/framework/facade_manager.h"
#include "platform/engine/render/camera.h"
#include "platform/task/tasks.h"
#include "platform/tween/stream.h"

namespace {

void SetWindowScale(const engine::Weak<engine::GameObject>& window, float v) {
  // Looked up again at each tween step, because the window may be destroyed while the animation
  // runs.
  if (engine::GameObject* o = window.Get()) o->GetTransform().SetLocalScale({v, v, v});
}

// Runs for the window: it waits while the window is hidden and ends with it.
task::Task<> PopIn(engine::Weak<engine::GameObject> window) {
  tween::Tween(0.25f, 0.01f, 1.015f, tween::Curve::OutCubic, window).Subscribe([window](const float& v) { SetWindowScale(window, v); });
  // Each delay equals the length of the tween before it, so the next tween takes over at the scale
  // where the last one ends; the pop-in lasts 0.25 + 0.065 + 0.065 = 0.38 s.
  co_await task::Delay(0.25, window);
  tween::Tween(0.065f, 1.015f, 0.99f, tween::Curve::Linear, window).Subscribe([window](const float& v) { SetWindowScale(window, v); });
  co_await task::Delay(0.065, window);
  tween::Tween(0.065f, 0.99f, 1.f, tween::Curve::Linear, window).Subscribe([window](const float& v) { SetWindowScale(window, v); });
}

}  // namespace

void PopupBase::Initialize() {
  // Our overlay canvases need no camera; a scene that carries a camera tagged "MainCamera"
  // gets the screen drawn through it.
  engine::ui::Canvas* canvas = Canvas.Get();
  if (!canvas) return;
  for (engine::render::Camera* cam : engine::render::Camera::AllInDepthOrder())
    if (cam->Owner() && cam->Owner()->Tag() == "MainCamera") {
      canvas->SetCamera(cam);
      break;
    }
}

void PopupBase::Show(const PopupData& data) {
  (void)data;
  CancelerObject = engine::GameObject::Create("SubscribeCanceler", Owner());
  PlayShowAnim();
}

void PopupBase::PlayShowAnim() {
  if (!tf_Window.Get()) return;
  PopIn(tf_Window).Forget();
}

void PopupBase::Hide() {
  if (engine::GameObject* c = CancelerObject.Get()) engine::GameObject::Destroy(c);
  CancelerObject.Reset();
  Owner()->SetActive(false);
}

void CloseSubPopup::Start() {
  engine::ui::Image* img = background.Get();
  OnClick(img ? img->Owner() : nullptr, this, [this] {
    // Flow and style are read at click time, so hidePopupStyle may still change after Start.
    if (FacadeManager::Flow) FacadeManager::Flow->CloseSubPopup(hidePopupStyle);
  });
}

void SubPopupBack::Awake() {
  BackGround = Owner()->GetComponent<engine::ui::Image>();
  OnClick(BackGround ? Owner() : nullptr, this, [this] {
    // The popup's own cleanup runs before the flow steps back.
    if (PopupBase* p = popupBase.Get()) p->Clear();
    if (FacadeManager::Flow) FacadeManager::Flow->BackSubPopup();
  });
}

void SubPopupClose::Start() {
  background = Owner()->GetComponent<engine::ui::Image>();
  OnClick(background ? Owner() : nullptr, this, [] {
    if (FacadeManager::Flow) FacadeManager::Flow->BackSubPopup();
  });
}
