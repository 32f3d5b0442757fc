#include "platform/engine/ui/raw_image.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/render/dissolve.h"
#include "platform/engine/ui/painter.h"

namespace engine::ui {

void RawImage::Paint(Painter& painter) {
  Color c = EffectiveColor();
  render::Texture* texture = texture_.get();
  render::TexturePtr dissolved;
  if (material_ && material_->IsNoiseDissolve() && texture_) {
    const float kept = material_->DissolveKept();
    // Drawn only where something is drawn; a texture without pixels of its own fades instead.
    if (!painter.GetRenderer().IsNull()) dissolved = render::DissolvedTexture(texture_, {kept, material_->DissolveEdge()});
    if (dissolved) texture = dissolved.get();
    else c.a *= kept;
  }
  Vec3 corners[4];
  GetTransform().WorldCorners(corners);
  // The uv rect is y-up; textures are addressed from the top.
  Rect uv{uv_.x, 1 - uv_.y - uv_.h, uv_.w, uv_.h};
  if (texture_)  // corners run bottom-left, top-left, top-right, bottom-right
    painter.NoteDrawn(texture_.get(), corners[0], corners[3], corners[1],
                      {std::abs(uv_.w) * static_cast<float>(texture_->Width()), std::abs(uv_.h) * static_cast<float>(texture_->Height())});
  painter.DrawQuad(texture, corners, uv, c, material_ ? material_->Blend() : render::BlendMode::Blend);
}

}  // namespace engine::ui
