/*
 * Renders a frame in a fixed order: texture cameras, background, screen cameras, then canvases
 * that have no camera. Canvases and cameras are each collected once, already sorted, and every
 * pass walks those same lists. Each pass builds a Painter that maps its visible area to a pixel
 * rect, and the counters add up across passes.
 */
#include "platform/engine/ui/ui_renderer.h"

#include "platform/engine/game_object.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/mask.h"
#include "platform/engine/ui/painter.h"

namespace engine::ui {
namespace {

void DrawCanvas(Canvas* canvas, Painter& painter, FrameStats& stats) {
  // Counts draws, not distinct canvases: one shown by two cameras adds two.
  ++stats.canvases;
  for (Graphic* g : canvas->GraphicsInDrawOrder()) {
    if (!g->Drawn()) continue;
    // The painter is shared by the whole canvas, so the clip is set again for each graphic instead
    // of carrying over from the last.
    painter.SetClip(ClipRectFor(g->Owner()));
    g->Paint(painter);
    ++stats.graphics;
  }
}

void DrawCamera(render::Renderer& r, render::Camera* cam, Rect area, float pixels_per_reference,
                const std::vector<Canvas*>& canvases, FrameStats& stats) {
  Rect px = cam->PixelViewport(area);
  if (px.w <= 0 || px.h <= 0) return;
  // With other clear flags, what earlier cameras drew in this area stays underneath.
  if (cam->GetClearFlags() == render::Camera::ClearFlags::SolidColor) r.Clear(cam->BackgroundColor(), &px);
  Painter painter(r, cam->VisibleWorldRect({px.w, px.h}), px, pixels_per_reference);
  for (Canvas* c : canvases)
    if (c->GetCamera() == cam || cam->Films(c)) DrawCanvas(c, painter, stats);
}

}  // namespace

FrameStats RenderUi(render::Renderer& r, Color clear, bool present) {
  FrameStats stats;
  std::vector<Canvas*> canvases = Canvas::AllInDrawOrder();
  std::vector<render::Camera*> cameras = render::Camera::AllInDepthOrder();

  for (render::Camera* cam : cameras) {
    render::Texture* target = cam->TargetTexture().get();
    // A camera whose texture cannot be made the target is left out of this frame; the screen pass
    // skips it too, since it still has a texture.
    if (!target || !r.SetTarget(target)) continue;
    DrawCamera(r, cam, {0, 0, static_cast<float>(target->Width()), static_cast<float>(target->Height())}, 1,
               canvases, stats);
  }
  r.SetTarget(nullptr);
  // The last graphic drawn left its clip set, and the clears below must reach the whole screen.
  r.SetClip(nullptr);
  r.Clear(Color::Black());
  Rect screen = r.ReferenceViewport();
  r.Clear(clear, &screen);
  const float pixels_per_reference = screen.w / Canvas::kReferenceWidth;
  for (render::Camera* cam : cameras)
    if (!cam->TargetTexture()) DrawCamera(r, cam, screen, pixels_per_reference, canvases, stats);
  Painter overlay(r, {0, 0, Canvas::kReferenceWidth, Canvas::kReferenceHeight}, screen, pixels_per_reference);
  for (Canvas* c : canvases)
    if (!c->GetCamera()) DrawCanvas(c, overlay, stats);
  r.SetClip(nullptr);
  if (present) r.Present();
  return stats;
}

}  // namespace engine::ui
