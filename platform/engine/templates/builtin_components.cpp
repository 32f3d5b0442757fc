// The engine's own component classes, registered for templates: the drawn UI (canvas,
// groups, images, texts, masks), the interactive widgets, layouts and animation.
#include "platform/engine/anim/animation.h"
#include "platform/engine/anim/particle_effect.h"
#include "platform/engine/templates/component_registry.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/mask.h"
#include "platform/engine/ui/material.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/widgets/button.h"
#include "platform/engine/widgets/input_field.h"
#include "platform/engine/widgets/layout.h"
#include "platform/engine/widgets/reorderable_list.h"
#include "platform/engine/widgets/scroll_rect.h"
#include "platform/engine/widgets/slider.h"
#include "platform/engine/widgets/toggle.h"

namespace engine {

namespace {

// Common to every graphic: colour, raycast target and an optional material
// ({"shader": "...", "floats": {"_Progress": 0}, "renderQueue": 3000}).
void ReadGraphic(ui::Graphic& g, const PropertyReader& p) {
  // Starts from the graphic's present colour, and the setter runs only when Read succeeds, so a
  // template that gives no colour leaves it alone.
  Color c = g.GetColor();
  if (p.Read("color", c)) g.SetColor(c);
  // Left uninitialised on purpose of the pattern used by all the readers here: a local is used
  // only in the branch where its read returned true.
  bool b;
  if (p.Read("raycastTarget", b)) g.SetRaycastTarget(b);
  if (const auto* m = p.Raw("material")) {
    if (!m->is_object()) {
      // Only the material is given up. The colour and raycast target set above stay, and the
      // calling reader goes on with its own properties.
      p.TypeError("material", "an object");
      return;
    }
    // A shader that is absent or not a string falls back to the default without a report.
    auto mat = ui::Material::Create(m->contains("shader") && (*m)["shader"].is_string() ? (*m)["shader"].get<std::string>()
                                                                                        : "UI/Default");
    // Entries that are not numbers are skipped one by one: {"_Progress": 0, "_Other": "x"} sets
    // only _Progress. Whole numbers are accepted and converted to float.
    if (auto f = m->find("floats"); f != m->end() && f->is_object())
      for (auto it = f->begin(); it != f->end(); ++it)
        if (it->is_number()) mat->SetFloat(it.key(), it->get<float>());
    // Takes JSON integers only: 3000 is used, while 3000.0 and "3000" are ignored and the material
    // keeps its own queue.
    if (auto q = m->find("renderQueue"); q != m->end() && q->is_number_integer()) mat->SetRenderQueue(q->get<int>());
    g.SetMaterial(mat);
  }
}

// Reads the live values, so a colour changed after instantiation reaches the duplicate. The
// material is passed on as GetMaterial returns it; none is created here.
void CopyGraphic(const ui::Graphic& a, ui::Graphic& b) {
  b.SetColor(a.GetColor());
  b.SetRaycastTarget(a.RaycastTarget());
  b.SetMaterial(a.GetMaterial());
}

// Each class gets a reader for template properties and a copier for live duplicates. The two lists
// have to be kept in step: a property added only to the reader is lost when a live object is
// duplicated, because the copier is then the one source of its state.
void RegisterUi(ComponentRegistry& r) {
  r.Register<ui::Canvas>("Canvas", [](ui::Canvas& c, const PropertyReader& p) {
     int order;
     if (p.Read("sortOrder", order)) c.SetSortOrder(order);
   }).Copy([](const ui::Canvas& a, ui::Canvas& b) { b.SetSortOrder(a.SortOrder()); });

  r.Register<ui::CanvasGroup>("CanvasGroup", [](ui::CanvasGroup& g, const PropertyReader& p) {
     float a;
     bool b;
     if (p.Read("alpha", a)) g.SetAlpha(a);
     if (p.Read("interactable", b)) g.SetInteractable(b);
     if (p.Read("blocksRaycasts", b)) g.SetBlocksRaycasts(b);
   }).Copy([](const ui::CanvasGroup& a, ui::CanvasGroup& b) {
    b.SetAlpha(a.Alpha());
    b.SetInteractable(a.Interactable());
    b.SetBlocksRaycasts(a.BlocksRaycasts());
  });

  r.Register<ui::Image>("Image", [](ui::Image& img, const PropertyReader& p) {
     ReadGraphic(img, p);
     render::Sprite s;
     if (p.ReadSprite("sprite", s)) img.SetSprite(s);
     int v;
     // The number is cast straight to the enum, so the names must stand in the order of the
     // enumerators. A name put in the middle of the list would shift the meaning of those after
     // it.
     if (p.ReadEnum("type", v, {"Simple", "Sliced", "Filled"})) img.SetType(static_cast<ui::Image::Type>(v));
     if (p.ReadEnum("fillMethod", v, {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"}))
       img.SetFillMethod(static_cast<ui::Image::FillMethod>(v));
     // Given as a plain number, unlike the fill method, and passed on without a range check here.
     if (p.Read("fillOrigin", v)) img.SetFillOrigin(v);
     float f;
     if (p.Read("fillAmount", f)) img.SetFillAmount(f);
     bool b;
     if (p.Read("fillClockwise", b)) img.SetFillClockwise(b);
     if (p.Read("preserveAspect", b)) img.SetPreserveAspect(b);
     if (p.Read("alphaHitThreshold", f)) img.SetAlphaHitThreshold(f);
   }).Copy([](const ui::Image& a, ui::Image& b) {
    CopyGraphic(a, b);
    b.SetSprite(a.GetSprite());
    b.SetType(a.GetType());
    b.SetFillMethod(a.GetFillMethod());
    b.SetFillOrigin(a.FillOrigin());
    b.SetFillAmount(a.FillAmount());
    b.SetFillClockwise(a.FillClockwise());
    b.SetPreserveAspect(a.PreserveAspect());
    b.SetAlphaHitThreshold(a.AlphaHitThreshold());
  });

  r.Register<ui::RawImage>("RawImage", [](ui::RawImage& img, const PropertyReader& p) {
     ReadGraphic(img, p);
     render::Sprite s;
     // Looked up as a sprite, but only its texture is kept; the part to show is set apart from it
     // by uvRect.
     if (p.ReadSprite("texture", s)) img.SetTexture(s.texture);
     std::vector<float> uv;
     if (p.Read("uvRect", uv)) {
       // Exactly four numbers are needed: [0.5, 0, 0.5, 1] starts halfway across and is half as
       // wide. A list of three is reported, and the rect stays as it was.
       if (uv.size() == 4) img.SetUvRect({uv[0], uv[1], uv[2], uv[3]});
       else p.TypeError("uvRect", "[x, y, w, h]");
     }
   }).Copy([](const ui::RawImage& a, ui::RawImage& b) {
    CopyGraphic(a, b);
    b.SetTexture(a.GetTexture());
    b.SetUvRect(a.UvRect());
  });

  r.Register<ui::Text>("Text", [](ui::Text& t, const PropertyReader& p) {
     ReadGraphic(t, p);
     std::string s;
     if (p.Read("text", s)) t.SetText(s);
     int v;
     if (p.Read("fontSize", v)) t.SetFontSize(v);
     bool b;
     if (p.Read("bold", b)) t.SetBold(b);
     // Listed row by row from the upper left, so MiddleCenter is at position 4 counting from 0.
     // The order must match the enumerators of Alignment, as the result is cast.
     if (p.ReadEnum("alignment", v,
                    {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
                     "LowerCenter", "LowerRight"}))
       t.SetAlignment(static_cast<ui::Text::Alignment>(v));
     if (p.Read("wrap", b)) t.SetWrap(b);
     if (p.Read("richText", b)) t.SetRichText(b);
     float f;
     if (p.Read("lineSpacing", f)) t.SetLineSpacing(f);
   }).Copy([](const ui::Text& a, ui::Text& b) {
    CopyGraphic(a, b);
    b.SetText(a.GetText());
    b.SetFontSize(a.FontSize());
    b.SetBold(a.Bold());
    b.SetAlignment(a.GetAlignment());
    b.SetWrap(a.Wrap());
    b.SetRichText(a.RichText());
    b.SetLineSpacing(a.LineSpacing());
  });

  r.Register<ui::Mask>("Mask", [](ui::Mask& m, const PropertyReader& p) {
     bool b;
     if (p.Read("showMaskGraphic", b)) m.SetShowMaskGraphic(b);
   }).Copy([](const ui::Mask& a, ui::Mask& b) { b.SetShowMaskGraphic(a.ShowMaskGraphic()); });
}

}  // namespace

// Runs while the static inside ComponentRegistry::Get() is still being initialised, so
// registrations must go through r: calling Get() from here would enter that initialisation again.
// Order matters for a class that inherits from another's registration, since Inherit given a null
// base returns without adding the base's properties or binds.
void RegisterBuiltinComponents(ComponentRegistry& r) {
  RegisterUi(r);
  widgets::Button::RegisterType(r);
  widgets::Toggle::RegisterType(r);
  widgets::ToggleGroup::RegisterType(r);
  widgets::Slider::RegisterType(r);
  widgets::ScrollRect::RegisterType(r);
  widgets::ReorderableList::RegisterType(r);
  widgets::InputField::RegisterType(r);
  widgets::LayoutElement::RegisterType(r);
  widgets::HorizontalLayoutGroup::RegisterType(r);
  widgets::VerticalLayoutGroup::RegisterType(r);
  widgets::GridLayoutGroup::RegisterType(r);
  anim::Animation::RegisterType(r);
  anim::Animator::RegisterType(r);
  anim::ParticleEffect::RegisterType(r);
}

}  // namespace engine
