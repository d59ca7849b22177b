#include "engine/Software_Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Zeni::detail {

namespace {

// A run of destination pixels along one axis and the source texels SDL's
// nearest-neighbour stretch spreads over it.
struct Span {
  int dst, pixels, src, texels;
};

// SDL's software stretch of n texels over m pixels gives pixel i the texel
// (inc / 2 + i * inc) >> 16, inc = (n << 16) / m.
std::int64_t stretched(std::int64_t n, std::int64_t m, std::int64_t i) {
  const std::int64_t inc = (n << 16) / m;
  return (inc / 2 + i * inc) >> 16;
}

// Splits the visible pixels lo..hi of a stretch of texels src.. (n of them)
// over pixels dst.. (m of them) into spans that, each stretched on its own,
// take exactly the texels the whole stretch gives them. False when that
// needs too many spans.
bool split_axis(int src, int n, int dst, int m, int lo, int hi, int texture_size, std::vector<Span> &out) {
  out.clear();
  const auto texel = [&](int pixel) { return src + static_cast<int>(stretched(n, m, pixel - dst)); };
  // The texel count with which a span of b pixels from p matches, or 0.
  const auto fits = [&](int p, int b) {
    const int first = texel(p), least = texel(p + b - 1) - first + 1;
    for (const int a : {least, least + 1}) {
      if (first + a > texture_size) break;
      bool same = true;
      for (int j = 0; j < b && same; ++j) same = first + stretched(a, b, j) == texel(p + j);
      if (same) return a;
    }
    return 0;
  };
  constexpr std::size_t most = 16;
  for (int p = lo; p < hi;) {
    int good = 1, bad = hi - p + 1; // one pixel always fits
    if (fits(p, hi - p) != 0) good = hi - p;
    while (bad - good > 1) {
      const int mid = good + (bad - good) / 2;
      (fits(p, mid) != 0 ? good : bad) = mid;
    }
    if (out.size() == most) return false;
    out.push_back(Span{p, good, texel(p), fits(p, good)});
    p += good;
  }
  return true;
}

// A texture coordinate from which SDL's software renderer takes texel
// `want` (after subtracting base, for a far edge), or a negative value.
float texel_coordinate(int want, int base, int size) {
  const auto gives = [&](float f) {
    return static_cast<int>(f * static_cast<float>(size) - static_cast<float>(base)) == want;
  };
  const double at = static_cast<double>(want + base);
  for (const double c : {(at + 0.25) / size, at / size}) {
    float f = static_cast<float>(std::min(c, 1.0));
    for (int k = 0; k < 4; ++k, f = std::nextafter(f, 2.0f))
      if (f <= 1.0f && gives(f)) return f;
  }
  return -1.0f;
}

} // namespace

bool renders_in_software(SDL_Renderer *renderer) {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

bool copies_predictable(SDL_Renderer *renderer, const SDL_Surface *target, int width, int height) {
  // Split copies are only exact where SDL stretches straight into the
  // target: same format, no renderer scale, the viewport the whole target.
  float sx = 0.0f, sy = 0.0f;
  SDL_Rect viewport{0, 0, 0, 0};
  SDL_RenderGetScale(renderer, &sx, &sy);
  SDL_RenderGetViewport(renderer, &viewport);
  return target && target->w == width && target->h == height &&
         target->format->format == SDL_PIXELFORMAT_ARGB8888 && sx == 1.0f && sy == 1.0f && viewport.x == 0 &&
         viewport.y == 0 && viewport.w == width && viewport.h == height;
}

bool needs_subdivision(const Clip_Vertex &a, const Clip_Vertex &b, const Clip_Vertex &c, int depth) {
  const auto length2 = [](const Clip_Vertex &p, const Clip_Vertex &q) {
    return (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y);
  };
  constexpr double longest = 128.0;
  return depth < 6 && std::max({length2(a, b), length2(b, c), length2(c, a)}) > longest * longest;
}

void separate_piece(std::vector<SDL_Vertex> &out) {
  SDL_Vertex nowhere;
  nowhere.position = SDL_FPoint{-16384.0f, -16384.0f};
  nowhere.color = SDL_Color{0, 0, 0, 0};
  nowhere.tex_coord = SDL_FPoint{0.0f, 0.0f};
  out.insert(out.end(), 3, nowhere);
}

bool as_rectangle(Clip_Vertex *poly) {
  // Clipping leaves last-bit differences between opposite cuts.
  const auto same = [](double a, double b, double tolerance) { return std::abs(a - b) <= tolerance; };
  bool horizontal[4];
  for (std::size_t i = 0; i < 4; ++i) {
    const Clip_Vertex &p = poly[i], &q = poly[(i + 1) % 4];
    horizontal[i] = same(p.y, q.y, 1e-3) && same(p.v, q.v, 1e-6);
    const bool vertical = same(p.x, q.x, 1e-3) && same(p.u, q.u, 1e-6);
    if (horizontal[i] == vertical) return false;
  }
  for (std::size_t i = 0; i < 4; ++i) {
    Clip_Vertex &p = poly[i], &q = poly[(i + 1) % 4];
    if (horizontal[i]) {
      q.y = p.y;
      q.v = p.v;
    } else {
      q.x = p.x;
      q.u = p.u;
    }
  }
  std::size_t first = 0;
  for (std::size_t i = 1; i < 4; ++i) {
    if (poly[i].x + poly[i].y < poly[first].x + poly[first].y) first = i;
  }
  std::rotate(poly, poly + first, poly + 4);
  if (poly[1].x == poly[0].x) std::reverse(poly + 1, poly + 4);
  return true;
}

bool sdl_copy_rects(const SDL_Vertex (&v)[4], int tw, int th, Span_Rect &out) {
  const float fx = v[0].position.x, fy = v[0].position.y;
  const float fw = v[2].position.x - fx, fh = v[2].position.y - fy;
  constexpr float limit = 16384.0f;
  if (!(std::abs(fx) < limit && std::abs(fy) < limit && fw > 0.0f && fw < limit && fh > 0.0f && fh < limit))
    return false;
  if (tw <= 0 || th <= 0 || tw >= 32768 || th >= 32768) return false; // SDL's stretch would overflow
  Span_Rect r;
  r.dx = static_cast<int>(fx);
  r.dy = static_cast<int>(fy);
  r.dw = static_cast<int>(fw);
  r.dh = static_cast<int>(fh);
  r.sx = static_cast<int>(v[0].tex_coord.x * static_cast<float>(tw));
  r.sy = static_cast<int>(v[0].tex_coord.y * static_cast<float>(th));
  r.sw = static_cast<int>(v[2].tex_coord.x * static_cast<float>(tw) - static_cast<float>(r.sx));
  r.sh = static_cast<int>(v[2].tex_coord.y * static_cast<float>(th) - static_cast<float>(r.sy));
  if (r.sw <= 0 || r.sh <= 0 || r.dw <= 0 || r.dh <= 0 || r.sx < 0 || r.sy < 0 || r.sx + r.sw > tw ||
      r.sy + r.sh > th)
    return false;
  r.x0 = r.dx;
  r.y0 = r.dy;
  r.x1 = r.dx + r.dw;
  r.y1 = r.dy + r.dh;
  out = r;
  return true;
}

bool sdl_fill_rect(const SDL_Vertex (&v)[4], Span_Rect &out) {
  return sdl_fill_rect(v[0].position, v[2].position, out);
}

bool sdl_fill_rect(SDL_FPoint top_left, SDL_FPoint bottom_right, Span_Rect &out) {
  const float fx = top_left.x, fy = top_left.y;
  const float fw = bottom_right.x - fx, fh = bottom_right.y - fy;
  constexpr float limit = 16384.0f;
  if (!(std::abs(fx) < limit && std::abs(fy) < limit && fw >= 1.0f && fw < limit && fh >= 1.0f && fh < limit))
    return false;
  Span_Rect r;
  r.dx = static_cast<int>(fx);
  r.dy = static_cast<int>(fy);
  r.sw = r.dw = static_cast<int>(fw);
  r.sh = r.dh = static_cast<int>(fh);
  r.x0 = r.dx;
  r.y0 = r.dy;
  r.x1 = r.dx + r.dw;
  r.y1 = r.dy + r.dh;
  out = r;
  return true;
}

// SDL's software renderer copies a scaled rectangle that crosses its
// surface's edge through a temporary surface as large as the rectangle: the
// whole stretch, then the visible part. The same pixels come from stretching
// only the visible part, in spans that restart the stretch where it would
// otherwise pick other texels; those copies take SDL's direct path.
bool split_copy(const SDL_Vertex (&v)[4], const Copy_Target &t, std::vector<SDL_Vertex> &out) {
  const float fx = v[0].position.x, fy = v[0].position.y;
  const float fw = v[2].position.x - fx, fh = v[2].position.y - fy;
  constexpr float limit = 16384.0f;
  if (!(std::abs(fx) < limit && std::abs(fy) < limit && fw > 0.0f && fw < limit && fh > 0.0f && fh < limit))
    return false;
  // Inside the surface already: SDL copies it directly.
  if (static_cast<int>(fx) >= 0 && static_cast<int>(fy) >= 0 &&
      static_cast<int>(fx) + static_cast<int>(fw) <= t.width &&
      static_cast<int>(fy) + static_cast<int>(fh) <= t.height)
    return false;
  Uint32 format = 0;
  int tw = 0, th = 0;
  SDL_ScaleMode mode = SDL_ScaleModeLinear;
  if (SDL_QueryTexture(t.texture, &format, nullptr, &tw, &th) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
      SDL_GetTextureScaleMode(t.texture, &mode) != 0 || mode != SDL_ScaleModeNearest)
    return false; // not SDL's plain nearest-neighbour stretch
  Span_Rect r;
  if (!sdl_copy_rects(v, tw, th, r)) return false;
  const int dx = r.dx, dy = r.dy, dw = r.dw, dh = r.dh, sx = r.sx, sy = r.sy, sw = r.sw, sh = r.sh;
  if (sw == dw && sh == dh) return false; // a plain blit clips exactly
  const int x0 = std::max({dx, t.clip.x, 0}), x1 = std::min({dx + dw, t.clip.x + t.clip.w, t.width});
  const int y0 = std::max({dy, t.clip.y, 0}), y1 = std::min({dy + dh, t.clip.y + t.clip.h, t.height});
  if (x0 >= x1 || y0 >= y1) {
    ++*t.split;
    return true; // nothing of it shows
  }
  static thread_local std::vector<Span> xs, ys;
  if (!split_axis(sx, sw, dx, dw, x0, x1, tw, xs) || !split_axis(sy, sh, dy, dh, y0, y1, th, ys))
    return false;
  const std::size_t start = out.size();
  for (const Span &y : ys) {
    const float v0 = texel_coordinate(y.src, 0, th), v1 = texel_coordinate(y.texels, y.src, th);
    for (const Span &x : xs) {
      const float u0 = texel_coordinate(x.src, 0, tw), u1 = texel_coordinate(x.texels, x.src, tw);
      if (u0 < 0.0f || u1 < 0.0f || v0 < 0.0f || v1 < 0.0f) {
        out.resize(start);
        return false;
      }
      const float left = static_cast<float>(x.dst), right = static_cast<float>(x.dst + x.pixels);
      const float top = static_cast<float>(y.dst), bottom = static_cast<float>(y.dst + y.pixels);
      const SDL_Vertex corners[4] = {{{left, top}, v[0].color, {u0, v0}},
                                     {{right, top}, v[0].color, {u1, v0}},
                                     {{right, bottom}, v[0].color, {u1, v1}},
                                     {{left, bottom}, v[0].color, {u0, v1}}};
      for (const int k : {0, 1, 2, 0, 2, 3}) out.push_back(corners[k]);
    }
  }
  ++*t.split;
  return true;
}

} // namespace Zeni::detail
