// An SVG's own size read off its root element, so loading art needs no rasteriser.
#include "platform/engine/render/svg_size.h"

#include <gtest/gtest.h>

namespace {

TEST(SvgOwnSize, ReadsPlainWholePixelSizesAndLeavesEveryOtherSpellingToTheRasteriser) {
  // `read` is the expected return value, and w and h the expected outputs. In the third case the
  // width must come out as 7: neither the 1 of the differently named svgs element nor the 3 of
  // stroke-width counts.
  struct Case {
    const char* svg;
    bool read;
    int w, h;
  } cases[] = {
      {"<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'/>", true, 40, 20},
      {"<?xml version=\"1.0\"?>\n<!-- art -->\n<svg\n  width=\"1080px\" height = \"1920\" viewBox=\"0 0 1 1\">", true, 1080, 1920},
      {"<svgs width='1'/><svg stroke-width='3' width='7' height='9'>", true, 7, 9},  // whole attribute names only
      {"<svg width='10mm' height='20'>", false, 0, 0},
      {"<svg width='100%' height='100%'>", false, 0, 0},
      {"<svg width='10.5' height='20'>", false, 0, 0},
      {"<svg viewBox='0 0 40 20'>", false, 0, 0},
      {"<svg width='0' height='20'>", false, 0, 0},
      {"<svg width='40' height='20'", false, 0, 0},  // never closed
      {"<svg width='40 height='20'>", false, 0, 0},
      {"not an svg", false, 0, 0},
  };
  for (const Case& c : cases) {
    // Both start at 0 so that a refusal can be seen to leave them alone: for '10mm' by '20' the
    // height must stay 0 too, although it is readable by itself.
    int w = 0, h = 0;
    EXPECT_EQ(engine::render::SvgOwnSize(c.svg, w, h), c.read) << c.svg;
    EXPECT_EQ(w, c.w) << c.svg;
    EXPECT_EQ(h, c.h) << c.svg;
  }
}

}  // namespace
