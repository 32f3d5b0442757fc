#include "platform/engine/ui/raw_image.h"

#include "platform/engine/game_object.h"
#include "platform/engine/ui/painter.h"

namespace engine::ui {

void RawImage::Paint(Painter& painter) {
  Color c = EffectiveColor();
  Vec3 corners[4];
  GetTransform().WorldCorners(corners);
  // The uv rect is y-up; textures are addressed from the top.
  Rect uv{uv_.x, 1 - uv_.y - uv_.h, uv_.w, uv_.h};
  painter.DrawQuad(texture_.get(), corners, uv, c, material_ ? material_->Blend() : render::BlendMode::Blend);
}

}  // namespace engine::ui
