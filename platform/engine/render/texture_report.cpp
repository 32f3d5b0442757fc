/*
 * Walks the live textures and turns each into a row with its memory at four bytes a pixel and a
 * grade of the held size against the drawn one. The rows are sorted before they are handed out,
 * and the summary is a fold over them that relies on the state strings set while they were built.
 * The report prints rows and totals from one snapshot, so the two agree.
 */
#include "platform/engine/render/texture_report.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/render/texture.h"

namespace engine::render {

std::vector<TextureRow> TextureRows() {
  std::vector<TextureRow> rows;
  Texture::ForEach([&rows](const Texture& t) {
    TextureRow r;
    r.name = t.Name();
    r.width = t.Width();
    r.height = t.Height();
    r.held_width = t.PixelWidth();
    r.held_height = t.PixelHeight();
    // Widened before multiplying, since 32768 x 32768 x 4 does not fit in an int.
    r.bytes = uint64_t(r.held_width) * uint64_t(r.held_height) * 4;
    if (t.DrawnScale() > 0) {
      // The 0.01 keeps float noise from adding a pixel: 50.004 still gives 50, not 51.
      r.drawn_width = static_cast<int>(std::ceil(static_cast<float>(r.width) * t.DrawnScale() - 0.01f));
      r.drawn_height = static_cast<int>(std::ceil(static_cast<float>(r.height) * t.DrawnScale() - 0.01f));
    }
    if (!t.Reloadable()) {
      r.state = "made";
    } else if (r.bytes == 0) {
      r.state = "none";
    } else {
      // What the rounding up to the held scale's step may add, and a pixel for the rasteriser's
      // own rounding.
      const float step = std::exp2(1.f / 8);
      // The step is about 1.09, so a drawn width of 100 accepts up to ceil(109.05) + 1 = 111 held
      // pixels.
      const bool fits = r.drawn_width > 0 && r.held_width <= std::ceil(static_cast<float>(r.drawn_width) * step) + 1 &&
                        r.held_height <= std::ceil(static_cast<float>(r.drawn_height) * step) + 1;
      r.state = fits ? "fits" : "above";
    }
    rows.push_back(std::move(r));
  });
  std::sort(rows.begin(), rows.end(), [](const TextureRow& a, const TextureRow& b) {
    return a.bytes != b.bytes ? a.bytes > b.bytes : a.name < b.name;
  });
  return rows;
}

TextureSummary Summarise(const std::vector<TextureRow>& rows) {
  TextureSummary s;
  for (const TextureRow& r : rows) {
    ++s.textures;
    s.bytes += r.bytes;
    if (r.bytes > 0) ++s.holding;
    if (r.state == "above") {
      ++s.above;
      s.above_bytes += r.bytes;
    }
    if (r.state == "fits" || r.state == "above") {
      const uint64_t drawn = uint64_t(r.drawn_width) * uint64_t(r.drawn_height) * 4;
      // A texture that fits may hold fewer pixels than drawn, and the unsigned subtraction would
      // wrap.
      if (r.bytes > drawn) s.beyond_drawn_bytes += r.bytes - drawn;
    }
  }
  return s;
}

void WriteTextureReport(std::ostream& out) {
  const auto rows = TextureRows();
  out << "# state\tbytes\tlayout\theld\tdrawn\tname\n";
  for (const TextureRow& r : rows)
    out << r.state << '\t' << r.bytes << '\t' << r.width << 'x' << r.height << '\t' << r.held_width << 'x'
        << r.held_height << '\t' << r.drawn_width << 'x' << r.drawn_height << '\t' << r.name << '\n';
  const TextureSummary s = Summarise(rows);
  out << "summary textures=" << s.textures << " holding=" << s.holding << " bytes=" << s.bytes
      << " above=" << s.above << " above_bytes=" << s.above_bytes << " beyond_drawn_bytes=" << s.beyond_drawn_bytes
      << '\n';
}

}  // namespace engine::render
