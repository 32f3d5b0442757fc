#pragma once
// The size an SVG gives itself, read from its root element without rasterising it.
#include <string_view>

namespace engine::render {

// The root <svg> element's width and height, when both are plain whole numbers (optionally
// in "px"): the size the rasteriser draws the file at. False for any other spelling (units,
// percentages, a size left to the viewBox), which only the rasteriser can answer.
bool SvgOwnSize(std::string_view svg, int& width, int& height);

}  // namespace engine::render
