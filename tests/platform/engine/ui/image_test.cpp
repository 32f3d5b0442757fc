/*
 * Draws small UI scenes through the canvas and camera code and checks single pixels of the result.
 * A typical test places images on the fixture's 1080 x 1920 canvas, sets their properties, calls
 * Render and then samples the screen; a property changed afterwards needs another Render before it
 * can show. Sample points are worked out by hand from the rects, mostly well away from an edge, so
 * blending at borders does not matter. Hit tests, draw-order lists and the radial polygon are
 * queried directly, without reading pixels.
 */
#include "platform/engine/ui/image.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/render/camera.h"
#include "platform/engine/ui/mask.h"
#include "platform/engine/ui/raw_image.h"
#include "tests/platform/engine/render/screen_util.h"
#include "tests/platform/engine/ui/ui_fixture.h"

using engine::Color;
using engine::Vec2;
using engine::render::Sprite;
using engine::render::Texture;
using engine::ui::Image;
using testutil::Near;
using testutil::Rgba;

namespace {

// kBlack doubles as the empty screen: samples where nothing should be drawn are compared with it.
const Rgba kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255};

// A w x h texture painted by f(x, y) -> RGBA.
template <class F>
engine::render::TexturePtr Paint(int w, int h, F f) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgba c = f(x, y);
      // Rows are packed without padding, four bytes a pixel. With w = 30 the pixel (2, 1) starts
      // at byte (1 * 30 + 2) * 4 = 128. The cast makes the product size_t before it can overflow
      // an int.
      uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  // The buffer dies when this function returns, so the texture cannot keep the pointer.
  return Texture::FromPixels(w, h, px.data());
}

// Shoelace formula: the cross products of neighbouring vertices add up to twice the signed area.
// The absolute value drops the sign, so clockwise and counter-clockwise fills measure alike. The
// unit square gives 0 + 1 + 1 + 0 = 2, hence 1. Vertices must follow the outline in order; an
// empty list gives 0.
float PolygonArea(const std::vector<Vec2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    // The modulo pairs the last vertex with the first, which closes the outline.
    Vec2 u = p[i], v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return std::fabs(a) / 2;
}

// The polygon is measured in a unit square, so a full fill has area 1. An eighth of Radial360 is a
// triangle from the centre with two legs of 0.5: 0.5 * 0.5 / 2 = 0.125. Radial90 turns about a
// corner, so half of it is 45 degrees and cuts the square along its diagonal.
TEST(RadialFill, FilledAreaMatchesTheSweptAngle) {
  using M = Image::FillMethod;
  struct Case {
    M method;
    int origin;
    bool cw;
    float amount, area;
  };
  // At multiples of 45 degrees the clipped sector's area is exactly the amount.
  for (Case c : {Case{M::Radial360, 0, true, 0.125f, 0.125f}, Case{M::Radial360, 2, true, 0.25f, 0.25f},
                 Case{M::Radial360, 1, false, 0.5f, 0.5f}, Case{M::Radial360, 3, true, 0.75f, 0.75f},
                 Case{M::Radial360, 0, false, 1, 1}, Case{M::Radial180, 0, true, 0.5f, 0.5f},
                 Case{M::Radial180, 3, false, 1, 1}, Case{M::Radial90, 0, true, 0.5f, 0.5f},
                 Case{M::Radial90, 2, false, 1, 1}, Case{M::Radial360, 0, true, 0, 0}}) {
    auto poly = Image::RadialFillPolygon(c.method, c.origin, c.cw, c.amount);
    // An amount of 0 may yield no vertices at all; that counts as area 0.
    EXPECT_NEAR(poly.empty() ? 0 : PolygonArea(poly), c.area, 1e-4f)
        << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount;
  }
}

class ImageTest : public testutil::UiTest {
 protected:
  // Without a parent the centre is in canvas coordinates; with one it is an offset from the
  // parent's centre. The default white leaves a sprite's own colours unchanged.
  Image* MakeImage(Vec2 centre, Vec2 size, Color color = Color::White(), engine::GameObject* parent = nullptr) {
    Image* img = Rect("image", centre, size, parent)->AddComponent<Image>();
    img->SetColor(color);
    return img;
  }
  // A member of the derived class, so it is built after the fixture's engine and destroyed before
  // it.
  testutil::Screen screen_;
};

TEST_F(ImageTest, RadialFillFromTheTopQuarterByDirection) {
  // 400 x 400 square centred at (540, 960); a quarter from the top.
  Image* img = MakeImage({540, 960}, {400, 400});
  img->SetType(Image::Type::Filled);
  img->SetFillMethod(Image::FillMethod::Radial360);
  // Origin 2 is the top edge: from there a clockwise quarter covers the upper right and a
  // counter-clockwise one the upper left.
  img->SetFillOrigin(2);
  img->SetFillAmount(0.25f);
  // 100 units from the centre on both axes is the middle of each 200 x 200 quarter, far from the
  // edges of the fill.
  const Vec2 top_right{640, 1060}, top_left{440, 1060}, bottom_right{640, 860}, bottom_left{440, 860};

  img->SetFillClockwise(true);
  screen_.Render();
  screen_.Save("image_radial_cw");
  EXPECT_TRUE(Near(screen_.At(top_right.x, top_right.y), kWhite));
  for (Vec2 p : {top_left, bottom_right, bottom_left}) EXPECT_TRUE(Near(screen_.At(p.x, p.y), kBlack));

  img->SetFillClockwise(false);
  screen_.Render();
  EXPECT_TRUE(Near(screen_.At(top_left.x, top_left.y), kWhite));
  EXPECT_TRUE(Near(screen_.At(top_right.x, top_right.y), kBlack));

  // Amounts are kept within 0..1: 1.5 draws the whole square, -1 nothing.
  img->SetFillAmount(1.5f);
  EXPECT_FLOAT_EQ(img->FillAmount(), 1);
  screen_.Render();
  for (Vec2 p : {top_left, top_right, bottom_right, bottom_left}) EXPECT_TRUE(Near(screen_.At(p.x, p.y), kWhite));
  img->SetFillAmount(-1);
  screen_.Render();
  EXPECT_TRUE(Near(screen_.At(540, 960), kBlack));
}

// Origin 0 is the left or bottom edge, origin 1 the right or top. Half of 400 units puts the cut
// through the centre, and the samples lie 100 units to either side of it.
TEST_F(ImageTest, HorizontalAndVerticalFillsCropFromTheirOrigin) {
  Image* img = MakeImage({540, 960}, {400, 400}, {0, 1, 0, 1});
  img->SetType(Image::Type::Filled);
  img->SetFillAmount(0.5f);
  struct Case {
    Image::FillMethod m;
    int origin;
    Vec2 lit, dark;
  };
  for (Case c : {Case{Image::FillMethod::Horizontal, 0, {440, 960}, {640, 960}},
                 Case{Image::FillMethod::Horizontal, 1, {640, 960}, {440, 960}},
                 Case{Image::FillMethod::Vertical, 0, {540, 860}, {540, 1060}},
                 Case{Image::FillMethod::Vertical, 1, {540, 1060}, {540, 860}}}) {
    // One image serves all four rows. The amount was set once before the loop, so it has to
    // survive a change of method and origin.
    img->SetFillMethod(c.m);
    img->SetFillOrigin(c.origin);
    screen_.Render();
    EXPECT_TRUE(Near(screen_.At(c.lit.x, c.lit.y), kGreen)) << static_cast<int>(c.m) << "/" << c.origin;
    EXPECT_TRUE(Near(screen_.At(c.dark.x, c.dark.y), kBlack)) << static_cast<int>(c.m) << "/" << c.origin;
  }
}

TEST_F(ImageTest, SlicedKeepsCornersAtBorderSize) {
  // 30 x 30 sprite: red 10 px corners, green elsewhere.
  auto tex = Paint(30, 30, [](int x, int y) {
    // True in the four 10 x 10 blocks where an outer column meets an outer row. An outer column or
    // row alone is an edge and stays green.
    bool corner = (x < 10 || x >= 20) && (y < 10 || y >= 20);
    return corner ? kRed : kGreen;
  });
  Sprite s = Sprite::FromTexture(tex);
  s.border = engine::render::SpriteBorder{10, 10, 10, 10};
  // The rect spans x 240..840 and y 860..1060; the sample points below count inwards from those
  // corners.
  Image* img = MakeImage({540, 960}, {600, 200});
  img->SetSprite(s);
  img->SetType(Image::Type::Sliced);
  screen_.Render();
  screen_.Save("image_sliced");
  // Corners stay 10 units; the edges and the middle stretch.
  EXPECT_TRUE(Near(screen_.At(240 + 4, 860 + 4), kRed));
  EXPECT_TRUE(Near(screen_.At(840 - 4, 1060 - 4), kRed));
  // 30 units in is past the 10-unit corner, so this is the bottom edge piece.
  EXPECT_TRUE(Near(screen_.At(240 + 30, 860 + 4), kGreen));
  EXPECT_TRUE(Near(screen_.At(540, 960), kGreen));
  // Simple stretches the whole sprite: the red corner grows with the rect.
  img->SetType(Image::Type::Simple);
  screen_.Render();
  // 30 pixels over 600 units is 20 units a pixel, so the red corner is now 200 units wide and
  // covers the point that was green when sliced.
  EXPECT_TRUE(Near(screen_.At(240 + 30, 860 + 4), kRed));
}

// The sprite is 2:1 in a square rect, so the width limits it: the scale is min(400 / 20, 400 / 10)
// = 20. The drawn band reaches 100 units above and below the centre, which puts 90 inside and 150
// outside.
TEST_F(ImageTest, PreserveAspectFitsTheSpriteInsideTheRect) {
  Image* img = MakeImage({540, 960}, {400, 400});
  img->SetSprite(Sprite::FromTexture(Paint(20, 10, [](int, int) { return kWhite; })));
  img->SetPreserveAspect(true);
  screen_.Render();
  EXPECT_TRUE(Near(screen_.At(540, 960 + 90), kWhite));  // 400 x 200 band in the middle
  EXPECT_TRUE(Near(screen_.At(540, 960 + 150), kBlack));
  EXPECT_TRUE(Near(screen_.At(540, 960 - 150), kBlack));
}

TEST_F(ImageTest, AlphaHitThresholdAndMasksDecideHits) {
  // Left half transparent.
  auto tex = Paint(20, 20, [](int x, int) { return Rgba{255, 255, 255, x < 10 ? 0 : 255}; });
  // The rect spans x 440..640 at 10 units a pixel, so everything left of x 540 is transparent. x =
  // 480 falls on pixel 4 and x = 600 on pixel 16.
  Image* img = MakeImage({540, 960}, {200, 200});
  img->SetSprite(Sprite::FromTexture(tex));
  // Until a threshold is set the rect alone decides, so even a fully transparent pixel is hit.
  EXPECT_TRUE(img->HitTest({480, 960}));
  img->SetAlphaHitThreshold(0.5f);
  EXPECT_FALSE(img->HitTest({480, 960}));
  EXPECT_TRUE(img->HitTest({600, 960}));
  EXPECT_FALSE(img->HitTest({700, 960}));  // outside the rect

  // A child sticking out of a masked parent is not hit where it is clipped away.
  Image* viewport = MakeImage({540, 500}, {200, 200});
  viewport->Owner()->AddComponent<engine::ui::Mask>();
  // The offset is from the viewport's centre, so the item covers y 550..750 while the mask ends at
  // y 600. Just the strip 550..600 can be hit.
  Image* item = MakeImage({0, 150}, {100, 200}, Color::White(), viewport->Owner());
  // y = 550 is the item's bottom edge itself, so the lower bound has to be inclusive.
  EXPECT_TRUE(item->HitTest({540, 550}));
  EXPECT_FALSE(item->HitTest({540, 650}));  // inside the item, outside the mask
}

// The blue viewport covers y 860..1060 and the red child y 1010..1210. The sample at 1030 lies in
// both, 1100 in the child alone, and (460, 900) in the viewport but left of the child.
TEST_F(ImageTest, MaskClipsChildrenAndCanHideItsOwnGraphic) {
  Image* viewport = MakeImage({540, 960}, {200, 200}, {0, 0, 1, 1});
  auto* mask = viewport->Owner()->AddComponent<engine::ui::Mask>();
  MakeImage({0, 150}, {100, 200}, {1, 0, 0, 1}, viewport->Owner());  // half inside
  screen_.Render();
  EXPECT_TRUE(Near(screen_.At(540, 1030), kRed));
  EXPECT_TRUE(Near(screen_.At(540, 1100), kBlack));  // clipped
  EXPECT_TRUE(Near(screen_.At(460, 900), {0, 0, 255, 255}));
  // Hiding the graphic removes the blue but must keep the clip shape, so the child still shows
  // inside it.
  mask->SetShowMaskGraphic(false);
  screen_.Render();
  EXPECT_TRUE(Near(screen_.At(460, 900), kBlack));
  EXPECT_TRUE(Near(screen_.At(540, 1030), kRed));
}

TEST_F(ImageTest, GroupAlphaAndDissolveProgressFadeTheImage) {
  Image* img = MakeImage({540, 960}, {200, 200});
  // The group sits on the canvas object and so fades the images below it: white at 0.5 over black
  // is about 128.
  auto* group = canvas_object_->AddComponent<engine::ui::CanvasGroup>();
  group->SetAlpha(0.5f);
  screen_.Render();
  EXPECT_TRUE(Near(screen_.At(540, 960), {128, 128, 128, 255}, 3));
  // Back to full, or the group would dim the dissolve samples below as well.
  group->SetAlpha(1);

  // Two images sharing one material both follow its progress.
  auto material = engine::ui::Material::Create("UI/Dissolve");
  Image* other = MakeImage({540, 600}, {100, 100});
  img->SetMaterial(material);
  other->SetMaterial(material);
  // This dissolve leaves 1 - progress of the image, here 0.1 * 255, about 26. One call on the
  // shared material has to reach both images.
  material->SetFloat("_Progress", 0.9f);
  screen_.Render();
  EXPECT_TRUE(Near(screen_.At(540, 960), {26, 26, 26, 255}, 3));
  EXPECT_TRUE(Near(screen_.At(540, 600), {26, 26, 26, 255}, 3));
  material->SetFloat("_Progress", 0);
  screen_.Render();
  EXPECT_TRUE(Near(screen_.At(540, 960), kWhite));
  // Additive blend factors (one, one) add onto what is below.
  other->SetColor({0.5f, 0, 0, 1});
  // Created after the other image, so it is drawn over it.
  Image* top = MakeImage({540, 600}, {50, 50}, {0.5f, 0, 0, 1});
  auto add = engine::ui::Material::Create();
  add->SetInt("_SrcBlend", 1);
  add->SetInt("_DstBlend", 1);
  // Adding gives 0.5 + 0.5 = 1, full red. Ordinary blending of an opaque image would replace what
  // is below and leave about 128.
  top->SetMaterial(add);
  screen_.Render();
  EXPECT_TRUE(Near(screen_.At(540, 600), {255, 0, 0, 255}, 4));
}

TEST_F(ImageTest, NoiseDissolveCutsARawImageInPatchesWithAGlowingRim) {
  // A 32 x 32 white picture drawn 640 units wide: every texel covers 20 x 20 units.
  constexpr int kN = 32;
  auto picture = Paint(kN, kN, [](int, int) { return kWhite; });
  auto* raw = Rect("card", {540, 960}, {640, 640})->AddComponent<engine::ui::RawImage>();
  raw->SetTexture(picture);
  auto material = engine::ui::Material::Create("Dissolve");
  // The first argument is the progress at which the picture is whole; the part left is progress /
  // 0.9. Here 0 means gone, the reverse of the plain dissolve in the test above.
  material->SetNoiseDissolve(0.9f, {1, 0, 0, 1});
  raw->SetMaterial(material);
  // Per texel: 0 cut away (background), 1 whole, 2 rim (reddened).
  auto states = [&] {
    // Renders on each call, so the result reflects the progress set just before it.
    screen_.Render();
    std::vector<int> out;
    for (int y = 0; y < kN; ++y)
      for (int x = 0; x < kN; ++x) {
        // The picture's lower left corner is (220, 640). The added half texel samples the middle
        // of each 20-unit cell; the first is at (230, 650).
        Rgba p = screen_.At(220 + (x + 0.5f) * 20, 640 + (y + 0.5f) * 20);
        // The order of the checks matters: a faint red rim can still be within 30 of white, so red
        // is looked for before white. -1 marks a colour that fits none of the three.
        out.push_back(Near(p, kBlack, 30) ? 0 : p.r > p.g + 8 ? 2 : Near(p, kWhite, 30) ? 1 : -1);
      }
    return out;
  };
  auto count = [](const std::vector<int>& s, int v) { return static_cast<int>(std::count(s.begin(), s.end(), v)); };

  material->SetFloat("_Progress", 0.9f);  // whole
  EXPECT_EQ(count(states(), 1), kN * kN);
  material->SetFloat("_Progress", 0.45f);  // half of it left
  const std::vector<int> half = states();
  screen_.Save("noise_dissolve_half");
  // A texel is whole, rim or gone, never faded (a few samples on texel borders are blended).
  EXPECT_LT(count(half, -1), kN * kN / 50);
  // Of 1024 texels about 512 should be gone, give or take 102.
  EXPECT_NEAR(count(half, 0), kN * kN / 2, kN * kN / 10);
  EXPECT_GT(count(half, 2), 0);
  // Patches, not salt and pepper: few neighbours differ in whether they are gone.
  int borders = 0;
  // Compares each texel with its right-hand neighbour, 32 * 31 = 992 pairs, stopping one short so
  // that no pair spans two rows. Independent texels at half coverage would differ in about 496
  // pairs; the limit is 198.
  for (int y = 0; y < kN; ++y)
    for (int x = 0; x + 1 < kN; ++x) borders += (half[y * kN + x] == 0) != (half[y * kN + x + 1] == 0);
  EXPECT_LT(borders, kN * (kN - 1) / 5);
  material->SetFloat("_Progress", 0.2f);
  const std::vector<int> later = states();
  // Lowering the progress may only take more away. The assertion ends the test at the first texel
  // that returns, rather than reporting each one.
  for (size_t i = 0; i < half.size(); ++i)
    if (half[i] == 0) {
      ASSERT_EQ(later[i], 0) << "a cut texel comes back at " << i;
    }
  EXPECT_GT(count(later, 0), count(half, 0));
  material->SetFloat("_Progress", 0);
  EXPECT_EQ(count(states(), 0), kN * kN);
  // A graphic that cannot cut pixels (a plain image) fades by the part left instead.
  raw->Owner()->SetActive(false);
  // The raw image is switched off first, so this image alone decides the sampled colour.
  Image* img = MakeImage({540, 960}, {200, 200});
  img->SetMaterial(material);
  // The part left is 0.45 / 0.9 = 0.5, so white over black comes out near 128.
  material->SetFloat("_Progress", 0.45f);
  screen_.Render();
  EXPECT_TRUE(Near(screen_.At(540, 960), {128, 128, 128, 255}, 4));
}

TEST_F(ImageTest, RotationAndScaleMoveTheDrawnPixels) {
  Image* img = MakeImage({540, 960}, {400, 40}, {1, 0, 0, 1});
  // Turned by 90 degrees the bar reaches 200 units up and down but just 20 sideways, so 150 above
  // is red and 150 to the right is not.
  img->GetTransform().SetLocalEuler({0, 0, 90});
  screen_.Render();
  EXPECT_TRUE(Near(screen_.At(540, 960 + 150), kRed));  // now vertical
  EXPECT_TRUE(Near(screen_.At(540 + 150, 960), kBlack));
  // Undo the turn first, so that the scale is tested alone: half the width leaves 100 units each
  // side, with 90 inside and 150 outside.
  img->GetTransform().SetLocalEuler({0, 0, 0});
  img->GetTransform().SetLocalScale({0.5f, 1, 1});
  screen_.Render();
  EXPECT_TRUE(Near(screen_.At(540 + 90, 960), kRed));
  EXPECT_TRUE(Near(screen_.At(540 + 150, 960), kBlack));
}

TEST_F(ImageTest, DrawOrderFollowsHierarchyAndCanvasSortOrder) {
  Image* a = MakeImage({540, 960}, {200, 200}, {1, 0, 0, 1});
  Image* b = MakeImage({540, 960}, {100, 100}, {0, 1, 0, 1});
  Image* child = MakeImage({0, 0}, {50, 50}, {0, 0, 1, 1}, a->Owner());
  // Depth first: a parent, then its children, then its next sibling.
  EXPECT_EQ(canvas_->GraphicsInDrawOrder(), (std::vector<engine::ui::Graphic*>{a, child, b}));
  screen_.Render();
  EXPECT_TRUE(Near(screen_.At(540, 960), kGreen));  // b after a's subtree

  // A nested canvas is drawn on its own, by sort order, above the parent canvas.
  auto* nested_obj = Rect("nested", {540, 960}, {10, 10});
  auto* nested = nested_obj->AddComponent<engine::ui::Canvas>();
  Image* on_nested = MakeImage({0, 0}, {20, 20}, Color::White(), nested_obj);
  nested->SetSortOrder(5);
  // The image on the nested canvas belongs to that canvas, so the outer one still lists three.
  EXPECT_EQ(canvas_->GraphicsInDrawOrder().size(), 3u);
  EXPECT_EQ(engine::ui::Canvas::AllInDrawOrder(), (std::vector<engine::ui::Canvas*>{canvas_, nested}));
  nested->SetSortOrder(-1);
  EXPECT_EQ(engine::ui::Canvas::AllInDrawOrder(), (std::vector<engine::ui::Canvas*>{nested, canvas_}));
  // An image belongs to the nearest canvas above it, not to the outermost.
  EXPECT_EQ(on_nested->GetCanvas(), nested);
  screen_.Render();
  EXPECT_TRUE(Near(screen_.At(540, 960), kGreen));  // drawn first, covered by b
}

TEST_F(ImageTest, KeptCanvasOrderFollowsEveryChange) {
  using engine::ui::Canvas;
  // Makes a root canvas. The order is set after the component exists, so the kept list has to move
  // an entry it may already hold.
  auto make = [](const char* name, int order) {
    auto* c = engine::GameObject::Create(name)->AddComponent<Canvas>();
    c->SetSortOrder(order);
    return c;
  };
  Canvas* high = make("high", 10);
  Canvas* low = make("low", -10);
  EXPECT_EQ(Canvas::AllInDrawOrder(), (std::vector<Canvas*>{low, canvas_, high}));
  // Disabling the component and deactivating its object must both drop the canvas from the list,
  // and undoing either must restore its sorted place.
  high->SetEnabled(false);
  EXPECT_EQ(Canvas::AllInDrawOrder(), (std::vector<Canvas*>{low, canvas_}));
  high->SetEnabled(true);
  low->Owner()->SetActive(false);
  EXPECT_EQ(Canvas::AllInDrawOrder(), (std::vector<Canvas*>{canvas_, high}));
  low->Owner()->SetActive(true);
  EXPECT_EQ(Canvas::AllInDrawOrder(), (std::vector<Canvas*>{low, canvas_, high}));
  engine::GameObject::Destroy(low->Owner());  // leaves at once, before the flush
  EXPECT_EQ(Canvas::AllInDrawOrder(), (std::vector<Canvas*>{canvas_, high}));
  Canvas* added = make("added", 0);  // same order as canvas_: after it, by creation
  EXPECT_EQ(Canvas::AllInDrawOrder(), (std::vector<Canvas*>{canvas_, added, high}));
}

TEST_F(ImageTest, RenderTargetCameraFeedsARawImage) {
  // A camera renders a world-space canvas into a texture; a raw image shows it on screen.
  auto target = Texture::CreateRenderTarget(200, 200, "BattleZoneRender");
  auto* cam_obj = engine::GameObject::Create("BattleCamera");
  cam_obj->GetTransform().SetLocalPosition({5000, 0, 0});
  auto* cam = cam_obj->AddComponent<engine::render::Camera>();
  // Half the height of the view: 200 units on 200 pixels, one to one, covering x 4900..5100 and y
  // -100..100.
  cam->SetOrthographicSize(100);
  cam->SetTargetTexture(target);
  // Blue tells the camera's own backdrop from the black of an empty screen.
  cam->SetBackgroundColor({0, 0, 1, 1});
  auto* field = engine::GameObject::Create("Field");
  auto* field_canvas = field->AddComponent<engine::ui::Canvas>();
  field_canvas->SetCamera(cam);
  auto* piece = engine::GameObject::Create("piece", field);
  piece->GetTransform().SetSizeDelta({100, 100});
  piece->GetTransform().SetWorldPosition({5050, 50, 0});  // upper-right quarter of the view
  piece->AddComponent<Image>()->SetColor({1, 0, 0, 1});

  auto* shown = Rect("BattleZone", {540, 960}, {400, 400})->AddComponent<engine::ui::RawImage>();
  shown->SetTexture(target);
  // One Render is enough, so the camera has to fill its texture before the canvas showing it is
  // drawn.
  screen_.Render();
  screen_.Save("render_target");
  // The raw image doubles the texture, so 100 units from its centre is 50 in the view, the middle
  // of the piece. The opposite corner shows the backdrop, which also catches a flipped picture.
  EXPECT_TRUE(Near(screen_.At(540 + 100, 960 + 100), kRed));
  EXPECT_TRUE(Near(screen_.At(540 - 100, 960 - 100), {0, 0, 255, 255}));
  // The camera's canvas is not on screen itself, so it takes no pointer positions.
  Vec2 world;
  EXPECT_FALSE(field_canvas->ScreenToWorld({540, 960}, world));
}

// A close-up: a camera films part of a canvas that is drawn on the screen as well, magnified
// into its texture, and a raw image shows the texture elsewhere.
TEST_F(ImageTest, ACameraFilmsPartOfACanvasDrawnOnTheScreen) {
  Image* piece = Rect("piece", {200, 300}, {40, 40})->AddComponent<Image>();
  piece->SetColor({1, 0, 0, 1});
  auto target = Texture::CreateRenderTarget(100, 100, "CloseUp");
  auto* cam = engine::GameObject::Create("CloseUpCamera")->AddComponent<engine::render::Camera>();
  cam->SetOrthographicSize(25);  // 50 world units into 100 pixels: twice the size
  cam->SetTargetTexture(target);
  cam->SetBackgroundColor({0, 0, 1, 1});
  cam->Owner()->GetTransform().SetWorldPosition(piece->Owner()->GetTransform().WorldPosition());
  cam->FilmCanvas(canvas_);
  // This sits on the filmed canvas too, but outside the 50-unit square the camera sees, so the
  // close-up does not contain itself.
  auto* shown = Rect("CloseUp", {800, 1500}, {400, 400})->AddComponent<engine::ui::RawImage>();
  shown->SetTexture(target);
  screen_.Render();
  EXPECT_TRUE(Near(screen_.At(200, 300), kRed)) << "the canvas stays on the screen";
  // The piece's 40 units fill 80 of the 100 texture pixels, and the raw image draws those four
  // times as large, 320 units wide. Red ends 160 from the centre: 120 is inside, 180 outside.
  EXPECT_TRUE(Near(screen_.At(800 + 120, 1500), kRed)) << "magnified in the close-up: 80 of its 200 px";
  EXPECT_TRUE(Near(screen_.At(800 + 180, 1500), {0, 0, 255, 255})) << "the close-up's own backdrop past it";
  // The camera stays active and still clears its texture to blue, so the old picture does not
  // linger.
  cam->StopFilming();
  screen_.Render();
  EXPECT_TRUE(Near(screen_.At(800, 1500), {0, 0, 255, 255})) << "nothing filmed any more";
}

TEST_F(ImageTest, CamerasShareATargetThroughViewports) {
  auto target = Texture::CreateRenderTarget(100, 100);
  for (int i = 0; i < 2; ++i) {
    auto* cam = engine::GameObject::Create("cam")->AddComponent<engine::render::Camera>();
    cam->SetTargetTexture(target);
    // Camera 0 gets the left half and camera 1 the right. Each must clear just its own half, or
    // the second would paint over the first one's red.
    cam->SetViewportRect({i * 0.5f, 0, 0.5f, 1});
    cam->SetBackgroundColor(i == 0 ? Color{1, 0, 0, 1} : Color{0, 1, 0, 1});
    cam->SetDepth(i);
  }
  Rect("show", {540, 960}, {400, 400})->AddComponent<engine::ui::RawImage>()->SetTexture(target);
  screen_.Render();
  EXPECT_TRUE(Near(screen_.At(440, 960), kRed));
  EXPECT_TRUE(Near(screen_.At(640, 960), kGreen));
}

}  // namespace
