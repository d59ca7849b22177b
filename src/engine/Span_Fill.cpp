/*
 * Fills a clipped rectangle of 32-bit pixels from a texture or with one colour, in integer
 * arithmetic. fill_span_rect drops empty rectangles, then takes a solid fill, a plain copy or
 * blend_rows; the scaled loops walk the source with Step in 16.16 fixed point. span_matches_sdl
 * answers a separate question about the same rectangle and paint, which fill_span_rect does not
 * ask itself. rects_cover shares no state with the rest.
 */
#include "engine/Span_Fill.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Zeni::detail {

namespace {

// SDL's nearest-neighbour stepping: pixel i of a run of n spread over m takes
// source (inc / 2 + i * inc) >> 16, inc = (n << 16) / m.
// first is the first pixel drawn.
struct Step {
  // Starting half a step in samples near each pixel's middle: 2 texels over 4 pixels give inc
  // 32768 and positions 16384, 49152, 81920, 114688, so texels 0, 0, 1, 1. For pixels inside the
  // destination pos stays below destination * inc, at most source << 16, so the index does not
  // reach source.
  std::uint32_t inc, pos;
  Step(int source, int destination, int first)
      : inc(static_cast<std::uint32_t>((source << 16) / destination)),
        pos(inc / 2 + static_cast<std::uint32_t>(first) * inc) {}
};

inline std::uint32_t div255(std::uint32_t n) {
  return n / 255u;
}

template <bool Tinted, bool Faded>
void blend_rows(const Span_Pixels &to, const Span_Source &from, const Span_Rect &r, const Span_Paint &p) {
  const std::uint32_t mr = p.r, mg = p.g, mb = p.b, ma = p.a;
  Step y(r.sh, r.dh, r.y0 - r.dy);
  const Step x0(r.sw, r.dw, r.x0 - r.dx);
  const int width = r.x1 - r.x0;
  for (int j = r.y0; j < r.y1; ++j, y.pos += y.inc) {
    const std::uint32_t *src =
        from.pixels + static_cast<std::ptrdiff_t>(r.sy + static_cast<int>(y.pos >> 16)) * from.pitch + r.sx;
    std::uint32_t *dst = to.pixels + static_cast<std::ptrdiff_t>(j) * to.pitch + r.x0;
    std::uint32_t pos = x0.pos;
    for (int i = 0; i < width; ++i, pos += x0.inc) {
      const std::uint32_t s = src[pos >> 16];
      std::uint32_t sa = s >> 24;
      if (Faded) sa = div255(sa * ma);
      if (sa == 0) continue; // leaves the pixel as it is
      std::uint32_t sr = s >> 16 & 255u, sg = s >> 8 & 255u, sb = s & 255u;
      if (Tinted) {
        sr = div255(sr * mr);
        sg = div255(sg * mg);
        sb = div255(sb * mb);
      }
      if (sa == 255) {
        dst[i] = 0xFF000000u | sr << 16 | sg << 8 | sb;
        continue;
      }
      // Each product is truncated on its own, and merging them would change the result: 100 at
      // alpha 128 over an opaque 100 gives 50 + 49 = 99, where one division of the sum gives 100.
      // A channel adds at most sa and keep, so it cannot pass 255 and spill into its neighbour.
      sr = div255(sr * sa);
      sg = div255(sg * sa);
      sb = div255(sb * sa);
      const std::uint32_t d = dst[i], keep = 255u - sa;
      const std::uint32_t da = sa + div255(keep * (d >> 24));
      const std::uint32_t dr = sr + div255(keep * (d >> 16 & 255u));
      const std::uint32_t dg = sg + div255(keep * (d >> 8 & 255u));
      const std::uint32_t db = sb + div255(keep * (d & 255u));
      dst[i] = da << 24 | dr << 16 | dg << 8 | db;
    }
  }
}

} // namespace

bool span_matches_sdl(const Span_Rect &rect, const Span_Paint &paint) {
  if (paint.solid) return !paint.blend && paint.a == 255;
  // Alpha counts as a tint here, so a faded but uncoloured 1:1 blend still answers true.
  const bool tinted = paint.r != 255 || paint.g != 255 || paint.b != 255 || paint.a != 255;
  const bool scaled = rect.sw != rect.dw || rect.sh != rect.dh;
  if (paint.blend) return scaled || tinted; // an untinted 1:1 blend takes SDL's own blender
  return !tinted;
}

void fill_span_rect(const Span_Pixels &to, const Span_Source &from, const Span_Rect &r, const Span_Paint &p) {
  // Zero sizes have to leave before Step divides by dw and dh.
  if (r.dw <= 0 || r.dh <= 0 || r.sw <= 0 || r.sh <= 0 || r.x0 >= r.x1 || r.y0 >= r.y1) return;
  // The source is not read on this path, so it may hold no pixels.
  if (p.solid) {
    const std::uint32_t colour = 0xFF000000u | std::uint32_t{p.r} << 16 | std::uint32_t{p.g} << 8 | p.b;
    for (int j = r.y0; j < r.y1; ++j)
      std::fill_n(to.pixels + static_cast<std::ptrdiff_t>(j) * to.pitch + r.x0, r.x1 - r.x0, colour);
    return;
  }
  if (!p.blend) {
    const int width = r.x1 - r.x0;
    // At equal sizes inc is 65536 and the start 32768, so Step would pick texel i for pixel i;
    // whole rows can be copied instead.
    if (r.sw == r.dw && r.sh == r.dh) {
      for (int j = r.y0; j < r.y1; ++j)
        std::memcpy(to.pixels + static_cast<std::ptrdiff_t>(j) * to.pitch + r.x0,
                    from.pixels + static_cast<std::ptrdiff_t>(r.sy + j - r.dy) * from.pitch + r.sx +
                        (r.x0 - r.dx),
                    static_cast<std::size_t>(width) * 4u);
      return;
    }
    Step y(r.sh, r.dh, r.y0 - r.dy);
    const Step x0(r.sw, r.dw, r.x0 - r.dx);
    for (int j = r.y0; j < r.y1; ++j, y.pos += y.inc) {
      const std::uint32_t *src =
          from.pixels + static_cast<std::ptrdiff_t>(r.sy + static_cast<int>(y.pos >> 16)) * from.pitch + r.sx;
      std::uint32_t *dst = to.pixels + static_cast<std::ptrdiff_t>(j) * to.pitch + r.x0;
      std::uint32_t pos = x0.pos;
      for (int i = 0; i < width; ++i, pos += x0.inc) dst[i] = src[pos >> 16];
    }
    return;
  }
  const bool tinted = p.r != 255 || p.g != 255 || p.b != 255, faded = p.a != 255;
  if (tinted && faded)
    blend_rows<true, true>(to, from, r, p);
  else if (tinted)
    blend_rows<true, false>(to, from, r, p);
  else if (faded)
    blend_rows<false, true>(to, from, r, p);
  else
    blend_rows<false, false>(to, from, r, p);
}

bool rects_cover(std::vector<Pixel_Rect> rects, int width, int height) {
  if (width <= 0 || height <= 0) return true;
  if (rects.empty() || rects.size() > 256) return false; // too many to be a backdrop
  // Band by band between the rectangles' top and bottom edges, the spans of
  // those crossing the band must leave no gap from 0 to width.
  std::vector<int> edges{0, height};
  for (const Pixel_Rect &r : rects) {
    edges.push_back(std::clamp(r.y, 0, height));
    edges.push_back(std::clamp(r.y + r.h, 0, height));
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  std::vector<std::pair<int, int>> spans;
  for (std::size_t k = 0; k + 1 < edges.size(); ++k) {
    const int top = edges[k], bottom = edges[k + 1];
    spans.clear();
    // No rectangle's edge lies inside a band, so a rectangle either spans its height or misses it;
    // one without width or height does not qualify.
    for (const Pixel_Rect &r : rects)
      if (r.w > 0 && r.y <= top && r.y + r.h >= bottom) spans.emplace_back(r.x, r.x + r.w);
    std::sort(spans.begin(), spans.end());
    int reached = 0;
    for (const auto &[left, right] : spans) {
      // In order of left edges, no later span can close the first gap: (0, 4), (3, 8), (9, 10)
      // stop at 8, so a width of 10 is not covered.
      if (left > reached) break;
      reached = std::max(reached, right);
    }
    if (reached < width) return false;
  }
  return true;
}

} // namespace Zeni::detail
