#include "engine/Video.h"

#include "engine/Context.h"
#include "engine/Error.h"
#include "engine/Texture_Database.h"
#include "engine/Video_Impl.h"

#include <algorithm>
#include <cmath>

namespace Zeni {

Video::~Video() = default;

namespace detail {

namespace {

using Clip_Vertex = Video_Impl::Clip_Vertex;
using Polygon = std::vector<Clip_Vertex>;

Clip_Vertex lerp(const Clip_Vertex &p, const Clip_Vertex &q, double t) {
  return Clip_Vertex{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.u + (q.u - p.u) * t,
                     p.v + (q.v - p.v) * t, p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t,
                     p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}

bool same_point(const Clip_Vertex &p, const Clip_Vertex &q) {
  return q.x == p.x && q.y == p.y && q.u == p.u && q.v == p.v;
}

// Keeps the part of a convex polygon where vertex.*field >= limit (keep_above)
// or <= limit. New vertices lie exactly on the limit, whatever the magnitudes.
// Repeated vertices are dropped. scratch is working space.
void clip_polygon(Polygon &poly, Polygon &scratch, double Clip_Vertex::*field, double limit,
                  bool keep_above) {
  if (poly.empty()) return;
  Polygon &out = scratch;
  out.clear();
  const auto inside = [&](const Clip_Vertex &p) {
    return keep_above ? p.*field >= limit : p.*field <= limit;
  };
  const auto add = [&](const Clip_Vertex &p) {
    if (out.empty() || !same_point(out.back(), p)) out.push_back(p);
  };
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const Clip_Vertex &p = poly[i];
    const Clip_Vertex &q = poly[(i + 1) % poly.size()];
    const bool pin = inside(p), qin = inside(q);
    if (pin) add(p);
    if (pin != qin) {
      const double t = (limit - p.*field) / (q.*field - p.*field);
      Clip_Vertex cut = lerp(p, q, std::clamp(t, 0.0, 1.0));
      cut.*field = limit;
      add(cut);
    }
  }
  if (out.size() > 1 && same_point(out.front(), out.back())) out.pop_back();
  poly.swap(out);
}

// What clip_polygon leaves of a polygon wholly inside its limit: the same
// polygon without repeated vertices. Doing it once is enough: the result has
// none left.
std::size_t drop_repeats(Clip_Vertex *poly, std::size_t size) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < size; ++i)
    if (n == 0 || !same_point(poly[n - 1], poly[i])) poly[n++] = poly[i];
  if (n > 1 && same_point(poly[0], poly[n - 1])) --n;
  return n;
}

void drop_repeats(Polygon &poly) {
  poly.resize(drop_repeats(poly.data(), poly.size()));
}

float clamp01(double x) {
  return static_cast<float>(std::clamp(x, 0.0, 1.0));
}

// A target whose scaled copies may be split (see split_copy).
struct Copy_Target {
  int width, height; // of the surface
  SDL_Rect clip;
  SDL_Texture *texture;
  std::size_t *split; // counts the copies split
};

// Where the triangles of one primitive go, and how their vertices are made.
struct Emitter {
  std::vector<SDL_Vertex> &out;
  bool software;
  // Every vertex has this colour: the colour of a primitive is uniform, and
  // interpolating between equal values gives that value exactly.
  bool uniform = false;
  SDL_Color color{0, 0, 0, 0};
  double du = 0.0, dv = 0.0;
  // Set for an opaque, untinted texture on a predictable target.
  const Copy_Target *copies = nullptr;
};

SDL_Vertex to_vertex(const Clip_Vertex &p, const Emitter &e) {
  SDL_Vertex v;
  v.position = SDL_FPoint{static_cast<float>(p.x), static_cast<float>(p.y)};
  if (e.uniform)
    v.color = e.color;
  else
    v.color = SDL_Color{static_cast<Uint8>(std::lround(clamp01(p.r) * 255.0f)),
                        static_cast<Uint8>(std::lround(clamp01(p.g) * 255.0f)),
                        static_cast<Uint8>(std::lround(clamp01(p.b) * 255.0f)),
                        static_cast<Uint8>(std::lround(clamp01(p.a) * 255.0f))};
  // SDL refuses the whole call for a coordinate outside 0..1, even by rounding.
  v.tex_coord = SDL_FPoint{clamp01(p.u - e.du), clamp01(p.v - e.dv)};
  return v;
}

// SDL 2.26's software triangle filler maps large textured triangles wrongly
// for some vertex orders; small ones are exact. So there a large triangle is
// split until every edge is short, and each piece is followed by an empty
// triangle off screen: the software renderer would otherwise join two pieces
// that form a rectangle into a copy, which it gets wrong for these.
void triangle(const Clip_Vertex &a, const Clip_Vertex &b, const Clip_Vertex &c, const Emitter &e,
              bool subdivide, int depth = 0) {
  const auto length2 = [](const Clip_Vertex &p, const Clip_Vertex &q) {
    return (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y);
  };
  constexpr double longest = 128.0;
  if (subdivide && depth < 6 && std::max({length2(a, b), length2(b, c), length2(c, a)}) > longest * longest) {
    const Clip_Vertex ab = lerp(a, b, 0.5), bc = lerp(b, c, 0.5), ca = lerp(c, a, 0.5);
    triangle(a, ab, ca, e, subdivide, depth + 1);
    triangle(ab, b, bc, e, subdivide, depth + 1);
    triangle(ca, bc, c, e, subdivide, depth + 1);
    triangle(ab, bc, ca, e, subdivide, depth + 1);
    return;
  }
  e.out.push_back(to_vertex(a, e));
  e.out.push_back(to_vertex(b, e));
  e.out.push_back(to_vertex(c, e));
  if (depth > 0) {
    SDL_Vertex nowhere;
    nowhere.position = SDL_FPoint{-16384.0f, -16384.0f};
    nowhere.color = SDL_Color{0, 0, 0, 0};
    nowhere.tex_coord = SDL_FPoint{0.0f, 0.0f};
    e.out.insert(e.out.end(), 3, nowhere);
  }
}

// An axis-aligned rectangle with axis-aligned texture coordinates, put in the
// order top-left, top-right, bottom-right, bottom-left: SDL's software
// renderer then copies the pair of triangles as one exact rectangle.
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

// SDL's software renderer copies a scaled rectangle that crosses its
// surface's edge through a temporary surface as large as the rectangle: the
// whole stretch, then the visible part. The same pixels come from stretching
// only the visible part, in spans that restart the stretch where it would
// otherwise pick other texels; those copies take SDL's direct path. v is the
// rectangle as SDL would see it. False: send v as it is.
bool split_copy(const SDL_Vertex (&v)[4], const Emitter &e) {
  const Copy_Target &t = *e.copies;
  // The destination and source rectangles, worked out as SDL does.
  const float fx = v[0].position.x, fy = v[0].position.y;
  const float fw = v[2].position.x - fx, fh = v[2].position.y - fy;
  constexpr float limit = 16384.0f;
  if (!(std::abs(fx) < limit && std::abs(fy) < limit && fw > 0.0f && fw < limit && fh > 0.0f && fh < limit))
    return false;
  const int dx = static_cast<int>(fx), dy = static_cast<int>(fy);
  const int dw = static_cast<int>(fw), dh = static_cast<int>(fh);
  if (dx >= 0 && dy >= 0 && dx + dw <= t.width && dy + dh <= t.height) return false; // direct already
  Uint32 format = 0;
  int tw = 0, th = 0;
  SDL_ScaleMode mode = SDL_ScaleModeLinear;
  if (SDL_QueryTexture(t.texture, &format, nullptr, &tw, &th) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
      SDL_GetTextureScaleMode(t.texture, &mode) != 0 || mode != SDL_ScaleModeNearest)
    return false; // not SDL's plain nearest-neighbour stretch
  if (tw <= 0 || th <= 0 || tw >= 32768 || th >= 32768) return false; // SDL's stretch would overflow
  const int sx = static_cast<int>(v[0].tex_coord.x * static_cast<float>(tw));
  const int sy = static_cast<int>(v[0].tex_coord.y * static_cast<float>(th));
  const int sw = static_cast<int>(v[2].tex_coord.x * static_cast<float>(tw) - static_cast<float>(sx));
  const int sh = static_cast<int>(v[2].tex_coord.y * static_cast<float>(th) - static_cast<float>(sy));
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0 || sx < 0 || sy < 0 || sx + sw > tw || sy + sh > th)
    return false;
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
  const std::size_t start = e.out.size();
  for (const Span &y : ys) {
    const float v0 = texel_coordinate(y.src, 0, th), v1 = texel_coordinate(y.texels, y.src, th);
    for (const Span &x : xs) {
      const float u0 = texel_coordinate(x.src, 0, tw), u1 = texel_coordinate(x.texels, x.src, tw);
      if (u0 < 0.0f || u1 < 0.0f || v0 < 0.0f || v1 < 0.0f) {
        e.out.resize(start);
        return false;
      }
      const float left = static_cast<float>(x.dst), right = static_cast<float>(x.dst + x.pixels);
      const float top = static_cast<float>(y.dst), bottom = static_cast<float>(y.dst + y.pixels);
      const SDL_Vertex corners[4] = {{{left, top}, v[0].color, {u0, v0}},
                                     {{right, top}, v[0].color, {u1, v0}},
                                     {{right, bottom}, v[0].color, {u1, v1}},
                                     {{left, bottom}, v[0].color, {u0, v1}}};
      for (const int k : {0, 1, 2, 0, 2, 3}) e.out.push_back(corners[k]);
    }
  }
  ++*t.split;
  return true;
}

// Triangles of a convex polygon. SDL's software renderer draws a pair that
// forms a rectangle as a copy of a whole-texel source rectangle, which loses
// a sliver thinner than a texel; such slivers get a centre vertex instead.
// A quadrilateral is put in rectangle order in place: callers pass scratch.
void fan(Clip_Vertex *poly, std::size_t n, const Emitter &e, int texture_width = 0, int texture_height = 0) {
  const bool rectangle = n == 4 && e.software && as_rectangle(poly);
  if (n == 4 && (texture_width > 0 || texture_height > 0)) {
    double umin = poly[0].u, umax = umin, vmin = poly[0].v, vmax = vmin;
    Clip_Vertex centre{0, 0, 0, 0, 0, 0, 0, 0};
    for (std::size_t i = 0; i < 4; ++i) {
      const Clip_Vertex &p = poly[i];
      umin = std::min(umin, p.u);
      umax = std::max(umax, p.u);
      vmin = std::min(vmin, p.v);
      vmax = std::max(vmax, p.v);
      centre = Clip_Vertex{centre.x + p.x / 4, centre.y + p.y / 4, centre.u + p.u / 4, centre.v + p.v / 4,
                           centre.r + p.r / 4, centre.g + p.g / 4, centre.b + p.b / 4, centre.a + p.a / 4};
    }
    if ((umax - umin) * texture_width < 1.5 || (vmax - vmin) * texture_height < 1.5) {
      for (std::size_t i = 0; i < 4; ++i) triangle(centre, poly[i], poly[(i + 1) % 4], e, e.software);
      return;
    }
  }
  if (rectangle) {
    // The common upright sprite: its two triangles share two corners, each
    // converted once.
    const SDL_Vertex v[4] = {to_vertex(poly[0], e), to_vertex(poly[1], e), to_vertex(poly[2], e),
                             to_vertex(poly[3], e)};
    if (e.copies && split_copy(v, e)) return;
    for (const int k : {0, 1, 2, 0, 2, 3}) e.out.push_back(v[k]);
    return;
  }
  for (std::size_t i = 1; i + 1 < n; ++i) triangle(poly[0], poly[i], poly[i + 1], e, e.software);
}

void fan(Polygon &polygon, const Emitter &e, int texture_width = 0, int texture_height = 0) {
  fan(polygon.data(), polygon.size(), e, texture_width, texture_height);
}

} // namespace

SDL_Color to_sdl(const Color &color) {
  return SDL_Color{static_cast<Uint8>(std::lround(clamp01(color.r) * 255.0f)),
                   static_cast<Uint8>(std::lround(clamp01(color.g) * 255.0f)),
                   static_cast<Uint8>(std::lround(clamp01(color.b) * 255.0f)),
                   static_cast<Uint8>(std::lround(clamp01(color.a) * 255.0f))};
}

Video_Impl::Video_Impl(SDL_Renderer *renderer_, int width_, int height_)
    : renderer(renderer_), width(width_), height(height_) {
  clip = SDL_Rect{0, 0, width, height};
  SDL_RendererInfo info;
  software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  grid_w_ = std::max(1, (width + cell - 1) / cell);
  grid_h_ = std::max(1, (height + cell - 1) / cell);
  grid_.assign(static_cast<std::size_t>(grid_w_) * static_cast<std::size_t>(grid_h_), 0);
}

Video_Impl::~Video_Impl() = default;

SDL_FPoint Video_Impl::to_pixels(double x, double y) const {
  return SDL_FPoint{static_cast<float>(offset_x + x * scale_x), static_cast<float>(offset_y + y * scale_y)};
}

// Consecutive primitives of one texture form a run, which is one call as it
// stands. With the fast paths, a run may instead join the latest batch of its
// texture, which is drawn earlier: allowed only while nothing drawn by a later
// batch touches the run's pixels, so moving it changes no pixel; a run that
// comes to touch them moves on to a batch of its own at the end. A run must
// not touch the last primitive of the batch it joins either: SDL's software
// renderer joins two consecutive triangles of a call that form a rectangle
// into one copy, and a run that started its own call had no such neighbour.
std::vector<SDL_Vertex> &Video_Impl::destination(SDL_Texture *texture, bool opaque, const Pixel_Box &box) {
  const std::uintptr_t key = reinterpret_cast<std::uintptr_t>(texture) | (opaque ? 1u : 0u);
  const auto unite = [](const Pixel_Box &a, const Pixel_Box &b) {
    return Pixel_Box{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
  };
  if (run_open_ && key == run_key_) {
    if (fast_paths && run_batch_ + 1 < open_ && latest_over(box) > run_batch_ + 1) {
      const std::size_t m = new_batch(texture, opaque);
      Batch &from = batches_[run_batch_], &to = batches_[m];
      to.vertices.assign(from.vertices.begin() + static_cast<std::ptrdiff_t>(run_start_),
                         from.vertices.end());
      from.vertices.resize(run_start_);
      from.last = run_before_;
      mark(run_union_, static_cast<std::uint32_t>(m + 1));
      latest_[key] = m;
      run_batch_ = m;
      run_start_ = 0;
    }
    Batch &batch = batches_[run_batch_];
    batch.last = box;
    run_union_ = unite(run_union_, box);
    if (fast_paths) mark(box, static_cast<std::uint32_t>(run_batch_ + 1));
    return batch.vertices;
  }
  if (!fast_paths) flush(); // one call per run, in order
  run_open_ = true;
  run_key_ = key;
  run_union_ = box;
  if (fast_paths) {
    const auto touch = [](const Pixel_Box &a, const Pixel_Box &b) {
      return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
    };
    const auto found = latest_.find(key);
    if (found != latest_.end()) {
      const std::size_t k = found->second;
      Batch &batch = batches_[k];
      if (!touch(batch.last, box) && latest_over(box) <= k + 1) {
        run_batch_ = k;
        run_start_ = batch.vertices.size();
        run_before_ = batch.last;
        batch.last = box;
        mark(box, static_cast<std::uint32_t>(k + 1));
        return batch.vertices;
      }
    }
  }
  run_batch_ = new_batch(texture, opaque);
  run_start_ = 0;
  latest_[key] = run_batch_;
  Batch &batch = batches_[run_batch_];
  batch.last = box;
  if (fast_paths) mark(box, static_cast<std::uint32_t>(run_batch_ + 1));
  return batch.vertices;
}

std::size_t Video_Impl::new_batch(SDL_Texture *texture, bool opaque) {
  if (open_ == batches_.size()) batches_.emplace_back();
  Batch &batch = batches_[open_];
  batch.texture = texture;
  batch.opaque = opaque;
  batch.vertices.clear();
  return open_++;
}

void Video_Impl::submit(SDL_Texture *texture, bool opaque, const Pixel_Box &box,
                        const std::vector<SDL_Vertex> &triangles) {
  if (triangles.empty()) return;
  std::vector<SDL_Vertex> &to = destination(texture, opaque, box);
  to.insert(to.end(), triangles.begin(), triangles.end());
  triangles_drawn += triangles.size() / 3;
}

std::uint32_t Video_Impl::latest_over(const Pixel_Box &box) const {
  const int cx0 = std::clamp(box.x0, 0, width - 1) / cell, cx1 = std::clamp(box.x1, 0, width - 1) / cell;
  const int cy0 = std::clamp(box.y0, 0, height - 1) / cell, cy1 = std::clamp(box.y1, 0, height - 1) / cell;
  std::uint32_t latest = 0;
  for (int cy = cy0; cy <= cy1; ++cy) {
    const std::uint32_t *row = grid_.data() + static_cast<std::size_t>(cy) * grid_w_;
    for (int cx = cx0; cx <= cx1; ++cx) latest = std::max(latest, row[cx]);
  }
  return latest;
}

// Cells only ever take a value at least as high as any they hold there: the
// newest batch, or one that nothing later touches in those cells.
void Video_Impl::mark(const Pixel_Box &box, std::uint32_t value) {
  const int cx0 = std::clamp(box.x0, 0, width - 1) / cell, cx1 = std::clamp(box.x1, 0, width - 1) / cell;
  const int cy0 = std::clamp(box.y0, 0, height - 1) / cell, cy1 = std::clamp(box.y1, 0, height - 1) / cell;
  for (int cy = cy0; cy <= cy1; ++cy) {
    std::uint32_t *row = grid_.data() + static_cast<std::size_t>(cy) * grid_w_;
    std::fill(row + cx0, row + cx1 + 1, value);
  }
  grid_used_ = true;
}

void Video_Impl::send(SDL_Texture *texture, bool opaque, const std::vector<SDL_Vertex> &vertices) {
  if (vertices.empty()) return;
  // Blending a fully opaque pixel gives that pixel: the same picture, filled
  // faster without.
  if (opaque) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
  if (opaque) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  ++geometry_calls;
  if (!bound_any_ || texture != last_bound_) ++texture_binds;
  bound_any_ = true;
  last_bound_ = texture;
}

void Video_Impl::flush() {
  for (std::size_t i = 0; i < open_; ++i) send(batches_[i].texture, batches_[i].opaque, batches_[i].vertices);
  drop_pending();
}

void Video_Impl::drop_pending() {
  for (std::size_t i = 0; i < open_; ++i) batches_[i].vertices.clear();
  open_ = 0;
  run_open_ = false;
  latest_.clear();
  if (grid_used_) std::fill(grid_.begin(), grid_.end(), 0u);
  grid_used_ = false;
}

void Video_Impl::begin_frame() {
  // Whatever is pending was drawn outside a frame: dropped, as the clear
  // below would cover it anyway.
  drop_pending();
  {
    // Split copies are only exact where SDL stretches straight into the
    // target: same format, no renderer scale, the viewport the whole target.
    const Context *ctx = context_or_null();
    float sx = 0.0f, sy = 0.0f;
    SDL_Rect viewport{0, 0, 0, 0};
    SDL_RenderGetScale(renderer, &sx, &sy);
    SDL_RenderGetViewport(renderer, &viewport);
    direct_copies = fast_paths && software && ctx && ctx->target && ctx->target->w == width &&
                    ctx->target->h == height && ctx->target->format->format == SDL_PIXELFORMAT_ARGB8888 &&
                    sx == 1.0f && sy == 1.0f && viewport.x == 0 && viewport.y == 0 && viewport.w == width &&
                    viewport.h == height;
  }
  bound_any_ = false;
  set_2d();
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_RenderClear(renderer);
  SDL_RenderSetClipRect(renderer, &clip);
  draws.clear();
  texts.clear();
}

void Video_Impl::end_frame() {
  flush();
}

void Video_Impl::draw_triangle(const Texture_Entry &texture, const Tri_Vertex (&tri)[3],
                               const Color (&colors)[3]) {
  draw_polygon(texture, tri, colors, 3);
}

void Video_Impl::draw_polygon(const Texture_Entry &texture, const Tri_Vertex *vertices, const Color *colors,
                              std::size_t count) {
  // Every caller draws triangles or quadrilaterals; those stay on the stack
  // while they need no clipping.
  Clip_Vertex small[4];
  const bool few = count <= 4;
  Polygon &poly = poly_;
  poly.clear();
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double x = offset_x + vertices[i].x * scale_x, y = offset_y + vertices[i].y * scale_y;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(vertices[i].u) ||
        !std::isfinite(vertices[i].v))
      return;
    const Clip_Vertex p{x,           y,           vertices[i].u, vertices[i].v,
                        colors[i].r, colors[i].g, colors[i].b,   colors[i].a};
    if (few)
      small[i] = p;
    else
      poly.push_back(p);
    xmin = i == 0 ? x : std::min(xmin, x);
    xmax = i == 0 ? x : std::max(xmax, x);
    ymin = i == 0 ? y : std::min(ymin, y);
    ymax = i == 0 ? y : std::max(ymax, y);
  }
  // Only the part inside the viewport is drawn (and tiled).
  const double left = clip.x - 1.0, right = clip.x + clip.w + 1.0;
  const double top = clip.y - 1.0, bottom = clip.y + clip.h + 1.0;
  if (fast_paths && (xmax < left || xmin > right || ymax < top || ymin > bottom)) return; // clipped away
  const bool inside = fast_paths && xmin >= left && xmax <= right && ymin >= top && ymax <= bottom;

  std::vector<SDL_Vertex> &out = out_;
  out.clear();
  Emitter emit{out, software};
  if (fast_paths) {
    emit.uniform = true;
    for (std::size_t i = 0; i < count; ++i) {
      const Color &c = colors[i];
      if (!(c.r == colors[0].r && c.g == colors[0].g && c.b == colors[0].b && c.a == colors[0].a) ||
          !std::isfinite(c.r) || !std::isfinite(c.g) || !std::isfinite(c.b) || !std::isfinite(c.a))
        emit.uniform = false;
    }
    if (emit.uniform) {
      // Most draws repeat one of the last few colours.
      const Color &c = colors[0];
      const auto same = [&c](const Color &o) { return c.r == o.r && c.g == o.g && c.b == o.b && c.a == o.a; };
      const Recent_Color *found = nullptr;
      for (const Recent_Color &recent : recent_colors_)
        if (same(recent.color)) {
          found = &recent;
          break;
        }
      if (!found) {
        Recent_Color &slot = recent_colors_[next_recent_color_];
        next_recent_color_ = (next_recent_color_ + 1) % std::size(recent_colors_);
        slot.color = c;
        slot.sdl = to_sdl(c);
        found = &slot;
      }
      emit.color = found->sdl;
    }
  }
  const bool opaque = emit.uniform && emit.color.a == 255 && texture.opaque && texture.texture;
  Copy_Target copies{width, height, clip, texture.texture, &copies_split};
  if (opaque && fast_paths && direct_copies && emit.color.r == 255 && emit.color.g == 255 &&
      emit.color.b == 255)
    emit.copies = &copies;

  if (inside && few) {
    // Nothing to clip; without repeats the bounds stay as they are.
    const std::size_t n = drop_repeats(small, count);
    if (n < 3) return;
    bool within = true; // texture coordinates all inside 0..1
    for (std::size_t i = 0; i < n; ++i)
      within = within && small[i].u >= 0.0 && small[i].u <= 1.0 && small[i].v >= 0.0 && small[i].v <= 1.0;
    if (within) {
      const Pixel_Box box{static_cast<int>(std::floor(xmin)) - 1, static_cast<int>(std::floor(ymin)) - 1,
                          static_cast<int>(std::ceil(xmax)) + 1, static_cast<int>(std::ceil(ymax)) + 1};
      std::vector<SDL_Vertex> &to = destination(texture.texture, opaque, box);
      const std::size_t before = to.size();
      Emitter direct{to, software, emit.uniform, emit.color};
      direct.copies = emit.copies;
      fan(small, n, direct);
      triangles_drawn += (to.size() - before) / 3;
      return;
    }
    poly.assign(small, small + n);
  } else {
    if (few) poly.assign(small, small + count);
    if (inside) {
      drop_repeats(poly); // all that clipping would do
    } else {
      clip_polygon(poly, clip_scratch_, &Clip_Vertex::x, left, true);
      clip_polygon(poly, clip_scratch_, &Clip_Vertex::x, right, false);
      clip_polygon(poly, clip_scratch_, &Clip_Vertex::y, top, true);
      clip_polygon(poly, clip_scratch_, &Clip_Vertex::y, bottom, false);
    }
    if (poly.size() < 3) return;
  }

  double umin = poly[0].u, umax = umin, vmin = poly[0].v, vmax = vmin;
  double pxmin = poly[0].x, pxmax = pxmin, pymin = poly[0].y, pymax = pymin;
  for (const Clip_Vertex &p : poly) {
    umin = std::min(umin, p.u);
    umax = std::max(umax, p.u);
    vmin = std::min(vmin, p.v);
    vmax = std::max(vmax, p.v);
    pxmin = std::min(pxmin, p.x);
    pxmax = std::max(pxmax, p.x);
    pymin = std::min(pymin, p.y);
    pymax = std::max(pymax, p.y);
  }
  // Every piece drawn below lies within the clipped polygon.
  const Pixel_Box box{static_cast<int>(std::floor(pxmin)) - 1, static_cast<int>(std::floor(pymin)) - 1,
                      static_cast<int>(std::ceil(pxmax)) + 1, static_cast<int>(std::ceil(pymax)) + 1};
  if (umin >= 0.0 && umax <= 1.0 && vmin >= 0.0 && vmax <= 1.0) {
    fan(poly, emit);
    submit(texture.texture, opaque, box, out);
    return;
  }
  // Cut points along one texture axis: every integer for a wrapping texture,
  // only 0 and 1 otherwise (outside them the edge texels stretch).
  const auto cuts = [&](double lo, double hi, std::vector<double> &points) {
    points.assign(1, lo);
    if (texture.wrap) {
      // Beyond 2^50 a double no longer resolves fractions of a repeat (and at
      // 2^53 adding 1 stops counting): draw such a span stretched instead.
      constexpr double precise = 1125899906842624.0; // 2^50
      if (!(std::abs(lo) < precise && std::abs(hi) < precise) || (hi - lo) > static_cast<double>(max_tiles))
        return false;
      const double first = std::floor(lo) + 1.0;
      const auto count = static_cast<std::size_t>(std::max(0.0, std::ceil(hi - first)));
      for (std::size_t k = 0; k < count && first + static_cast<double>(k) < hi; ++k)
        points.push_back(first + static_cast<double>(k));
    } else {
      if (lo < 0.0 && hi > 0.0) points.push_back(0.0);
      if (lo < 1.0 && hi > 1.0) points.push_back(1.0);
    }
    points.push_back(hi);
    return true;
  };
  std::vector<double> &us = us_, &vs = vs_;
  const bool tiled = cuts(umin, umax, us) && cuts(vmin, vmax, vs) &&
                     (us.size() - 1) * (vs.size() - 1) <= static_cast<std::size_t>(max_tiles);
  if (!tiled) {
    // Too many repeats to see (or beyond float precision): stretch one copy
    // over the visible part instead of tiling without end.
    for (Clip_Vertex &p : poly) {
      p.u = pxmax > pxmin ? (p.x - pxmin) / (pxmax - pxmin) : 0.5;
      p.v = pymax > pymin ? (p.y - pymin) / (pymax - pymin) : 0.5;
    }
    fan(poly, emit);
    submit(texture.texture, opaque, box, out);
    return;
  }
  for (std::size_t j = 0; j + 1 < vs.size(); ++j) {
    Polygon &row = row_;
    row.assign(poly.begin(), poly.end());
    clip_polygon(row, clip_scratch_, &Clip_Vertex::v, vs[j], true);
    clip_polygon(row, clip_scratch_, &Clip_Vertex::v, vs[j + 1], false);
    if (row.size() < 3) continue;
    emit.dv = texture.wrap ? std::floor((vs[j] + vs[j + 1]) / 2.0) : 0.0;
    for (std::size_t i = 0; i + 1 < us.size(); ++i) {
      Polygon &cell = cell_;
      cell.assign(row.begin(), row.end());
      clip_polygon(cell, clip_scratch_, &Clip_Vertex::u, us[i], true);
      clip_polygon(cell, clip_scratch_, &Clip_Vertex::u, us[i + 1], false);
      if (cell.size() < 3) continue;
      emit.du = texture.wrap ? std::floor((us[i] + us[i + 1]) / 2.0) : 0.0;
      if (!texture.wrap) {
        // Outside 0..1 the edge texels stretch: the cell's coordinates are
        // squeezed into the edge texel (not made constant: SDL's software
        // path would draw such a cell untextured).
        const double tu = 1.0 / std::max(texture.width, 1), tv = 1.0 / std::max(texture.height, 1);
        // Squeezed to exactly the edge texel.
        const auto squeeze = [](double value, double a, double b, double lo, double hi) {
          return b - a > 1e-12 ? lo + (value - a) / (b - a) * (hi - lo) : (lo + hi) / 2.0;
        };
        for (Clip_Vertex &p : cell) {
          if (us[i + 1] <= 0.0)
            p.u = squeeze(p.u, us[i], us[i + 1], 0.0, tu);
          else if (us[i] >= 1.0)
            p.u = squeeze(p.u, us[i], us[i + 1], 1.0 - tu, 1.0);
          if (vs[j + 1] <= 0.0)
            p.v = squeeze(p.v, vs[j], vs[j + 1], 0.0, tv);
          else if (vs[j] >= 1.0)
            p.v = squeeze(p.v, vs[j], vs[j + 1], 1.0 - tv, 1.0);
        }
      }
      fan(cell, emit, texture.width, texture.height);
    }
  }
  submit(texture.texture, opaque, box, out);
}

} // namespace detail

namespace {
detail::Video_Impl &impl(Video &video) {
  return static_cast<detail::Video_Impl &>(video);
}
} // namespace

void Video::set_title(const std::string &title) {
  title_ = title;
  detail::Context *ctx = detail::context_or_null();
  if (ctx && ctx->window) SDL_SetWindowTitle(ctx->window, title_.c_str());
}

Point2i Video::get_render_target_size() const {
  const detail::Video_Impl &self = static_cast<const detail::Video_Impl &>(*this);
  return Point2i(self.width, self.height);
}

void Video::set_2d(const std::pair<Point2f, Point2f> &view, const std::pair<Point2i, Point2i> &viewport) {
  detail::Video_Impl &self = impl(*this);
  self.flush();
  const double vw = static_cast<double>(view.second.x) - view.first.x;
  const double vh = static_cast<double>(view.second.y) - view.first.y;
  const double pw = viewport.second.x - viewport.first.x;
  const double ph = viewport.second.y - viewport.first.y;
  self.scale_x = (vw != 0.0 && std::isfinite(vw)) ? pw / vw : 1.0;
  self.scale_y = (vh != 0.0 && std::isfinite(vh)) ? ph / vh : 1.0;
  self.offset_x = viewport.first.x - view.first.x * self.scale_x;
  self.offset_y = viewport.first.y - view.first.y * self.scale_y;
  if (!std::isfinite(self.offset_x)) self.offset_x = 0.0;
  if (!std::isfinite(self.offset_y)) self.offset_y = 0.0;
  const int x0 = std::clamp(std::min(viewport.first.x, viewport.second.x), 0, self.width);
  const int x1 = std::clamp(std::max(viewport.first.x, viewport.second.x), 0, self.width);
  const int y0 = std::clamp(std::min(viewport.first.y, viewport.second.y), 0, self.height);
  const int y1 = std::clamp(std::max(viewport.first.y, viewport.second.y), 0, self.height);
  self.clip = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
  SDL_RenderSetClipRect(self.renderer, &self.clip);
}

void Video::set_2d() {
  const Point2i size = get_render_target_size();
  set_2d({Point2f(0.0f, 0.0f), Point2f(static_cast<float>(size.x), static_cast<float>(size.y))},
         {Point2i(0, 0), size});
}

void Video::render_image(const std::string &texture, const Point2f &upper_left, const Point2f &lower_right,
                         float angle, float scale, const Point2f &rotation_point, bool flipped,
                         const Color &color) {
  if (record_draws)
    draws.push_back(
        Draw_Record{texture, upper_left, lower_right, angle, rotation_point, scale, flipped, color});
  const auto &entry = static_cast<detail::Texture_Database &>(get_Textures()).get(texture);
  // Upright is the common case: cos 0 is 1 and sin ±0 is that same zero.
  const double c = angle == 0.0f ? 1.0 : std::cos(static_cast<double>(angle));
  const double s = angle == 0.0f ? static_cast<double>(angle) : std::sin(static_cast<double>(angle));
  const double cx = rotation_point.x, cy = rotation_point.y;
  // Scale about the rotation point, then turn counter-clockwise as seen with y down.
  const auto place = [&](double x, double y, double u, double v) {
    const double dx = (x - cx) * scale, dy = (y - cy) * scale;
    return detail::Video_Impl::Tri_Vertex{cx + dx * c + dy * s, cy - dx * s + dy * c, u, v};
  };
  const double u0 = flipped ? 1.0 : 0.0, u1 = flipped ? 0.0 : 1.0;
  const auto a = place(upper_left.x, upper_left.y, u0, 0.0);
  const auto b = place(lower_right.x, upper_left.y, u1, 0.0);
  const auto d2 = place(lower_right.x, lower_right.y, u1, 1.0);
  const auto e = place(upper_left.x, lower_right.y, u0, 1.0);
  const Color colors[4] = {color, color, color, color};
  const detail::Video_Impl::Tri_Vertex corners[4] = {a, b, d2, e};
  impl(*this).draw_polygon(entry, corners, colors, 4);
}

void Video::render(const Quadrilateral<Vertex2f_Texture> &quad) {
  const Material &material = quad.get_Material();
  const auto &entry = static_cast<detail::Texture_Database &>(get_Textures()).get(material.texture);
  const auto vertex = [](const Vertex2f_Texture &v) {
    return detail::Video_Impl::Tri_Vertex{v.position.x, v.position.y, v.texture_coordinate.x,
                                          v.texture_coordinate.y};
  };
  const auto &q = quad.vertices;
  const Color colors[4] = {material.color, material.color, material.color, material.color};
  const detail::Video_Impl::Tri_Vertex all[4] = {vertex(q[0]), vertex(q[1]), vertex(q[2]), vertex(q[3])};
  // A parallelogram maps its texture affinely as a whole: tile it in one piece.
  const auto near = [](double a, double b) {
    return std::abs(a - b) <= 1e-4 * (1.0 + std::abs(a) + std::abs(b));
  };
  const bool affine =
      near(all[0].x + all[2].x, all[1].x + all[3].x) && near(all[0].y + all[2].y, all[1].y + all[3].y) &&
      near(all[0].u + all[2].u, all[1].u + all[3].u) && near(all[0].v + all[2].v, all[1].v + all[3].v);
  if (affine) {
    impl(*this).draw_polygon(entry, all, colors, 4);
  } else {
    const detail::Video_Impl::Tri_Vertex first[3] = {all[0], all[1], all[2]},
                                         second[3] = {all[0], all[2], all[3]};
    impl(*this).draw_polygon(entry, first, colors, 3);
    impl(*this).draw_polygon(entry, second, colors, 3);
  }
}

void Video::render_rectangle(const Point2f &upper_left, const Point2f &lower_right, const Color &color) {
  detail::Texture_Entry none;
  const detail::Video_Impl::Tri_Vertex a{upper_left.x, upper_left.y, 0, 0},
      b{lower_right.x, upper_left.y, 0, 0}, c{lower_right.x, lower_right.y, 0, 0},
      d{upper_left.x, lower_right.y, 0, 0};
  const Color colors[3] = {color, color, color};
  impl(*this).draw_triangle(none, {a, b, c}, colors);
  impl(*this).draw_triangle(none, {a, c, d}, colors);
}

std::unique_ptr<Vertex_Buffer> Video::create_Vertex_Buffer() {
  return std::make_unique<Vertex_Buffer>();
}

void Vertex_Buffer::give_Quadrilateral(std::unique_ptr<Quadrilateral<Vertex2f_Texture>> quad) {
  if (quad) quads_.push_back(std::move(quad));
}

// Consecutive quadrilaterals of one texture join the same geometry batch.
void Vertex_Buffer::render() const {
  Video &video = get_Video();
  for (const auto &quad : quads_) video.render(*quad);
}

Video &get_Video() {
  return *detail::context().video;
}

} // namespace Zeni
