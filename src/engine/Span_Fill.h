// The engine's own span loop for the primitive most frames are made of: an
// upright textured rectangle, copied (opaque) or blended, nearest-neighbour
// scaled, into an ARGB8888 picture exactly as SDL's software renderer draws
// it (its 16.16 stepping over the source, its blend arithmetic), without
// SDL's work per sprite around it. No SDL.
#pragma once

#include <cstdint>
#include <vector>

namespace Zeni::detail {

// ARGB8888 pixels, pitch in pixels.
struct Span_Pixels {
  std::uint32_t *pixels = nullptr;
  int pitch = 0;
  int width = 0, height = 0;
};
struct Span_Source {
  const std::uint32_t *pixels = nullptr;
  int pitch = 0;
  int width = 0, height = 0;
};

// The destination rectangle dx, dy, dw, dh and the source rectangle sx, sy,
// sw, sh (wholly inside the texture) whose texels it spreads, as SDL works
// them out; of the destination only x0..x1, y0..y1 is drawn (wholly inside
// the picture), the texels stepped from the whole rectangle's corner.
struct Span_Rect {
  int dx = 0, dy = 0, dw = 0, dh = 0;
  int sx = 0, sy = 0, sw = 0, sh = 0;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// What one rectangle does to the pixels under it.
struct Span_Paint {
  bool blend = false;                              // else the texels replace the pixels
  std::uint8_t r = 255, g = 255, b = 255, a = 255; // tint, as SDL's colour and alpha mod
  bool solid = false;                              // no texture: the pixels take r, g, b (a is 255)
};

// Whether SDL's software renderer draws this rectangle with the arithmetic
// below (otherwise it takes another path with other rounding): a blend only
// when scaled or tinted, a copy only untinted.
bool span_matches_sdl(const Span_Rect &rect, const Span_Paint &paint);

void fill_span_rect(const Span_Pixels &to, const Span_Source &from, const Span_Rect &rect,
                    const Span_Paint &paint);

struct Pixel_Rect {
  int x = 0, y = 0, w = 0, h = 0;
};
// Whether the rectangles together cover every pixel of width x height.
bool rects_cover(std::vector<Pixel_Rect> rects, int width, int height);

} // namespace Zeni::detail
