#pragma once
// Draws one frame of the UI: first every camera that renders into a texture (so images can
// show those textures in the same frame), then the screen: letterbox bars, cameras that draw
// to the screen, and the overlay canvases by sort order.
#include "platform/engine/math.h"
#include "platform/engine/render/renderer.h"

namespace engine::ui {

struct FrameStats {
  int graphics = 0;
  int canvases = 0;
};

FrameStats RenderUi(render::Renderer& renderer, Color clear = Color::Rgba8(0x0e, 0x16, 0x30),
                    bool present = true);

}  // namespace engine::ui
