#include "engine/Video.h"

#include "engine/Context.h"
#include "engine/Emitter.h"
#include "engine/Error.h"
#include "engine/Presenter.h"
#include "engine/Software_Renderer.h"
#include "engine/Texture_Database.h"
#include "engine/Video_Impl.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace Zeni {

Video::~Video() = default;

namespace detail {

namespace {

// Neighbouring cells of a tiled upright rectangle meet at a cut that may lie
// between pixels. SDL copies a rectangle from its corner and its size, each
// cut down to whole pixels, so at a scale where a tile is not a whole number
// of pixels wide the column (or row) before the cut can be left empty: a
// seam. Such a cell is made to reach where its neighbour begins (its texture
// stretched by less than a pixel); the polygon's own right and bottom edges,
// and a cell that leaves no seam, stay as they are.
void close_seams(Polygon &cell, double right, double bottom) {
  if (cell.size() != 4) return;
  double x0 = cell[0].x, x1 = x0, y0 = cell[0].y, y1 = y0;
  for (const Clip_Vertex &p : cell) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  // Clipping leaves last-bit differences between opposite cuts.
  const auto near = [](double a, double b) { return std::abs(a - b) <= 1e-3; };
  for (const Clip_Vertex &p : cell)
    if (!((near(p.x, x0) || near(p.x, x1)) && (near(p.y, y0) || near(p.y, y1)))) return; // not upright
  // The far edge b of a..b where SDL leaves a seam before b (in its floats).
  const auto reach = [](double a, double b, double edge) {
    const float fa = static_cast<float>(a), fb = static_cast<float>(b);
    constexpr float limit = 16384.0f;
    if (!(b < edge) || !(std::abs(fa) < limit && std::abs(fb) < limit && fa < fb)) return b;
    const int n = static_cast<int>(fb) - static_cast<int>(fa);
    if (static_cast<int>(fa) + static_cast<int>(fb - fa) >= static_cast<int>(fb) || n < 1) return b;
    return static_cast<double>(fa + static_cast<float>(n) + 0.01f);
  };
  const double x = reach(x0, x1, right), y = reach(y0, y1, bottom);
  if (x1 - x0 <= 2e-3 || y1 - y0 <= 2e-3) return;
  for (Clip_Vertex &p : cell) {
    if (near(p.x, x1)) p.x = x;
    if (near(p.y, y1)) p.y = y;
  }
}

} // namespace

Video_Impl::Video_Impl(SDL_Renderer *renderer_, SDL_Surface *target, int width_, int height_)
    : renderer(renderer_), width(width_), height(height_),
      batcher_(renderer_, target, width_, height_, stats) {
  clip = SDL_Rect{0, 0, width, height};
  software = renders_in_software(renderer);
}

Video_Impl::~Video_Impl() = default;

void Video_Impl::flush() {
  if (batcher_.pending()) {
    claim_picture();
    if (clear_pending_) clear_unless_covered();
  }
  batcher_.flush();
}

// A window's helper may still be showing the memory the frame is drawn in:
// the frame's first pixel waits for it (all before it is logic and the
// batches' preparation).
void Video_Impl::claim_picture() {
  if (Context *ctx = context_or_null()) before_drawing(*ctx);
}

// The frame's clear waits for its first drawing: when the opaque copies
// among it cover the whole picture (a backdrop), no pixel shows the clear,
// and it is left out.
void Video_Impl::clear_unless_covered() {
  clear_pending_ = false;
  const bool covered = rects_cover(covered_, width, height);
  covered_.clear();
  if (covered) {
    ++stats.clears_left_out;
    return;
  }
  claim_picture();
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_RenderClear(renderer);
  SDL_RenderSetClipRect(renderer, &clip);
}

void Video_Impl::begin_frame() {
  // Whatever is pending was drawn outside a frame: dropped, as the clear
  // below would cover it anyway.
  batcher_.drop_pending();
  const Context *ctx = context_or_null();
  direct_copies = fast_paths && software && ctx && copies_predictable(renderer, ctx->target, width, height);
  batcher_.begin_frame();
  set_2d();
  covered_.clear();
  clear_pending_ = true;
  // Without the fast paths the clear comes first, as it always did.
  if (!direct_copies || !own_fill) clear_unless_covered();
  draws.clear();
  texts.clear();
}

void Video_Impl::end_frame() {
  flush();
  if (clear_pending_) clear_unless_covered(); // nothing was drawn
}

SDL_Color Video_Impl::sdl_color(const Color &c) {
  // Most draws repeat one of the last few colours.
  const auto same = [&c](const Color &o) { return c.r == o.r && c.g == o.g && c.b == o.b && c.a == o.a; };
  for (const Recent_Color &recent : recent_colors_)
    if (same(recent.color)) return recent.sdl;
  Recent_Color &slot = recent_colors_[next_recent_color_];
  next_recent_color_ = (next_recent_color_ + 1) % std::size(recent_colors_);
  slot.color = c;
  slot.sdl = to_sdl(c);
  return slot.sdl;
}

bool Video_Impl::plan_upright(const Texture_Entry &texture, const Tri_Vertex (&corners)[4],
                              const Color &color, Span_Job &job, bool &opaque, Pixel_Box &box) {
  if (!fast_paths || !direct_copies || !own_fill || !texture.pixels) return false;
  double x[4], y[4];
  for (int i = 0; i < 4; ++i) {
    x[i] = offset_x + corners[i].x * scale_x;
    y[i] = offset_y + corners[i].y * scale_y;
    if (!std::isfinite(x[i]) || !std::isfinite(y[i])) return false;
  }
  // Top-left, top-right, bottom-right, bottom-left exactly, with room.
  if (!(x[0] == x[3] && x[1] == x[2] && y[0] == y[1] && y[2] == y[3] && x[0] < x[1] && y[0] < y[3]))
    return false;
  if (x[0] < clip.x - 1.0 || x[1] > clip.x + clip.w + 1.0 || y[0] < clip.y - 1.0 ||
      y[3] > clip.y + clip.h + 1.0)
    return false;
  for (const Tri_Vertex &corner : corners)
    if (!(corner.u >= 0.0 && corner.u <= 1.0 && corner.v >= 0.0 && corner.v <= 1.0)) return false;
  if (!(std::isfinite(color.r) && std::isfinite(color.g) && std::isfinite(color.b) && std::isfinite(color.a)))
    return false;
  const SDL_Color c = sdl_color(color);
  opaque = c.a == 255 && texture.opaque && texture.texture;
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i)
    v[i] = SDL_Vertex{{static_cast<float>(x[i]), static_cast<float>(y[i])},
                      c,
                      {clamp01(corners[i].u), clamp01(corners[i].v)}};
  Span_Target target;
  target.source = Span_Source{texture.pixels, texture.pitch, texture.width, texture.height};
  target.width = width;
  target.height = height;
  target.clip = clip;
  target.blend = !opaque;
  if (!plan_span(v, target, job)) return false;
  box = Pixel_Box{static_cast<int>(std::floor(x[0])) - 1, static_cast<int>(std::floor(y[0])) - 1,
                  static_cast<int>(std::ceil(x[1])) + 1, static_cast<int>(std::ceil(y[3])) + 1};
  return true;
}

bool Video_Impl::draw_upright(const Texture_Entry &texture, const Tri_Vertex (&corners)[4],
                              const Color &color) {
  // What draw_polygon does with an upright sprite that the span loop fills,
  // without its general steps: the same rectangle, in the same batch.
  Span_Job job;
  bool opaque = false;
  Pixel_Box box{};
  if (!plan_upright(texture, corners, color, job, opaque, box)) return false;
  std::vector<Span_Job> *jobs = nullptr;
  const std::vector<SDL_Vertex> &to = batcher_.destination(texture.texture, opaque, box, fast_paths, &jobs);
  if (job.rect.x0 < job.rect.x1 && job.rect.y0 < job.rect.y1) {
    job.at = to.size();
    Span_Target target;
    target.jobs = jobs;
    target.covered = clear_pending_ ? &covered_ : nullptr;
    note_span(job, target);
    stats.triangles_drawn += 2;
  }
  return true;
}

void Video_Impl::finish_pending() {
  flush();
  if (clear_pending_) clear_unless_covered();
  SDL_RenderFlush(renderer);
}

bool Video_Impl::fill_upright_now(const Texture_Entry &texture, const Tri_Vertex (&corners)[4],
                                  const Color &color) {
  Span_Job job;
  bool opaque = false;
  Pixel_Box box{};
  if (!plan_upright(texture, corners, color, job, opaque, box)) return false;
  if (job.rect.x0 < job.rect.x1 && job.rect.y0 < job.rect.y1) {
    claim_picture();
    fill_span_rect(batcher_.picture(), job.source, job.rect, job.paint);
    stats.triangles_drawn += 2;
    ++stats.filled_at_once;
  }
  return true;
}

bool Video_Impl::rectangle_pixels(double x0, double y0, double x1, double y1, double (&p)[4]) const {
  p[0] = offset_x + x0 * scale_x;
  p[1] = offset_y + y0 * scale_y;
  p[2] = offset_x + x1 * scale_x;
  p[3] = offset_y + y1 * scale_y;
  if (!(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]) && std::isfinite(p[3])) ||
      !(p[0] < p[2]) || !(p[1] < p[3]))
    return false;
  // Else clipped the long way.
  return p[0] >= clip.x - 1.0 && p[2] <= clip.x + clip.w + 1.0 && p[1] >= clip.y - 1.0 &&
         p[3] <= clip.y + clip.h + 1.0;
}

bool Video_Impl::plan_rectangle(double x0, double y0, double x1, double y1, SDL_Color c, Span_Job &job,
                                Pixel_Box &box) const {
  if (!direct_copies || !own_fill) return false;
  double p[4];
  if (!rectangle_pixels(x0, y0, x1, y1, p)) return false;
  const auto corner = [&c](double x, double y) {
    return SDL_Vertex{{static_cast<float>(x), static_cast<float>(y)}, c, {0.0f, 0.0f}};
  };
  const SDL_Vertex v[4] = {corner(p[0], p[1]), corner(p[2], p[1]), corner(p[2], p[3]), corner(p[0], p[3])};
  Span_Target target;
  target.width = width;
  target.height = height;
  target.clip = clip;
  target.solid = true;
  if (!plan_span(v, target, job)) return false;
  box = Pixel_Box{static_cast<int>(std::floor(p[0])) - 1, static_cast<int>(std::floor(p[1])) - 1,
                  static_cast<int>(std::ceil(p[2])) + 1, static_cast<int>(std::ceil(p[3])) + 1};
  return true;
}

bool Video_Impl::fill_rectangle(double x0, double y0, double x1, double y1, const Color &color) {
  // The pair of triangles render_rectangle draws otherwise, which SDL fills
  // as one rectangle: filled here, in the same place among the batches.
  if (!(std::isfinite(color.r) && std::isfinite(color.g) && std::isfinite(color.b) && std::isfinite(color.a)))
    return false;
  Span_Job job;
  Pixel_Box box{};
  if (!plan_rectangle(x0, y0, x1, y1, to_sdl(color), job, box)) return false;
  if (job.rect.x0 < job.rect.x1 && job.rect.y0 < job.rect.y1) {
    std::vector<Span_Job> *jobs = nullptr;
    const std::vector<SDL_Vertex> &to = batcher_.destination(nullptr, false, box, fast_paths, &jobs);
    job.at = to.size();
    Span_Target target;
    target.jobs = jobs;
    target.covered = clear_pending_ ? &covered_ : nullptr;
    note_span(job, target);
  }
  stats.triangles_drawn += 2;
  return true;
}

bool Video_Impl::fill_rectangle_now(double x0, double y0, double x1, double y1, SDL_Color color) {
  // plan_rectangle's rectangle without SDL's vertices.
  if (!fills_directly()) return false;
  double p[4];
  if (!rectangle_pixels(x0, y0, x1, y1, p)) return false;
  Span_Rect rect;
  if (!sdl_fill_rect(SDL_FPoint{static_cast<float>(p[0]), static_cast<float>(p[1])},
                     SDL_FPoint{static_cast<float>(p[2]), static_cast<float>(p[3])}, rect))
    return false;
  const Span_Paint paint{false, color.r, color.g, color.b, color.a, true};
  if (!clip_span(rect, paint, clip, width, height)) return false;
  if (rect.x0 < rect.x1 && rect.y0 < rect.y1) {
    claim_picture();
    fill_span_rect(batcher_.picture(), Span_Source{}, rect, paint);
    ++stats.filled_at_once;
  }
  stats.triangles_drawn += 2;
  return true;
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
  spans_.clear();
  Emitter emit{out, software};
  if (fast_paths) {
    emit.uniform = true;
    for (std::size_t i = 0; i < count; ++i) {
      const Color &c = colors[i];
      if (!(c.r == colors[0].r && c.g == colors[0].g && c.b == colors[0].b && c.a == colors[0].a) ||
          !std::isfinite(c.r) || !std::isfinite(c.g) || !std::isfinite(c.b) || !std::isfinite(c.a))
        emit.uniform = false;
    }
    if (emit.uniform) emit.color = sdl_color(colors[0]);
  }
  const bool opaque = emit.uniform && emit.color.a == 255 && texture.opaque && texture.texture;
  Copy_Target copies{width, height, clip, texture.texture, &stats.copies_split};
  if (opaque && fast_paths && direct_copies && emit.color.r == 255 && emit.color.g == 255 &&
      emit.color.b == 255)
    emit.copies = &copies;
  // An upright rectangle on a predictable target: the engine's own loop
  // fills it as SDL would.
  Span_Target spans;
  if (direct_copies && own_fill && texture.pixels && emit.uniform) {
    spans.source = Span_Source{texture.pixels, texture.pitch, texture.width, texture.height};
    spans.width = width;
    spans.height = height;
    spans.clip = clip;
    spans.blend = !opaque;
    spans.jobs = &spans_;
    spans.covered = clear_pending_ ? &covered_ : nullptr;
    emit.spans = &spans;
  }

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
      std::vector<Span_Job> *jobs = nullptr;
      std::vector<SDL_Vertex> &to = batcher_.destination(texture.texture, opaque, box, fast_paths, &jobs);
      const std::size_t before = to.size(), jobs_before = jobs->size();
      Emitter direct{to, software, emit.uniform, emit.color};
      direct.copies = emit.copies;
      Span_Target into_batch = spans;
      into_batch.jobs = jobs;
      if (emit.spans) direct.spans = &into_batch;
      fan(small, n, direct);
      stats.triangles_drawn += (to.size() - before) / 3 + 2 * (jobs->size() - jobs_before);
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
    batcher_.submit(texture.texture, opaque, box, out, spans_, fast_paths);
    return;
  }
  const Tile_Texture tile{texture.wrap, texture.width, texture.height};
  if (!tiler_.plan(umin, umax, vmin, vmax, tile, max_tiles)) {
    // Too many repeats to see (or beyond float precision): stretch one copy
    // over the visible part instead of tiling without end.
    stretch_over_bounds(poly, pxmin, pxmax, pymin, pymax);
    fan(poly, emit);
    batcher_.submit(texture.texture, opaque, box, out, spans_, fast_paths);
    return;
  }
  tiler_.each_cell(poly, [&](Polygon &cell, double du, double dv) {
    close_seams(cell, pxmax, pymax);
    emit.du = du;
    emit.dv = dv;
    fan(cell, emit, texture.width, texture.height);
  });
  batcher_.submit(texture.texture, opaque, box, out, spans_, fast_paths);
}

} // namespace detail

namespace {
detail::Video_Impl &impl(Video &video) {
  return static_cast<detail::Video_Impl &>(video);
}

using Corners = detail::Video_Impl::Tri_Vertex[4];

// The corners of render_image's picture: top-left, top-right, bottom-right,
// bottom-left before turning.
void image_corners(const Point2f &upper_left, const Point2f &lower_right, float angle, float scale,
                   const Point2f &rotation_point, bool flipped, Corners &corners) {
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
  corners[0] = place(upper_left.x, upper_left.y, u0, 0.0);
  corners[1] = place(lower_right.x, upper_left.y, u1, 0.0);
  corners[2] = place(lower_right.x, lower_right.y, u1, 1.0);
  corners[3] = place(upper_left.x, lower_right.y, u0, 1.0);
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
  Corners corners;
  image_corners(upper_left, lower_right, angle, scale, rotation_point, flipped, corners);
  if (angle == 0.0f && !flipped && impl(*this).draw_upright(entry, corners, color)) return;
  const Color colors[4] = {color, color, color, color};
  impl(*this).draw_polygon(entry, corners, colors, 4);
}

void Video::render_images(const std::vector<Image_Draw> &images) {
  detail::Video_Impl &self = impl(*this);
  auto &textures = static_cast<detail::Texture_Database &>(get_Textures());
  const std::string *name = nullptr;
  const detail::Texture_Entry *entry = nullptr;
  // While nothing waits to be sent, an upright picture inside the view is
  // filled into the picture at once: none of the batching per picture. One
  // the span loop cannot draw so (mirrored, turned, crossing the view's
  // edge) is drawn as usual, and what waits is sent again before the next,
  // as long as pictures filled at once pay for it.
  const std::size_t filled_before = self.stats.filled_at_once;
  std::size_t finishes = 0;
  bool ready = false;
  for (const Image_Draw &image : images) {
    if (record_draws)
      draws.push_back(Draw_Record{*image.texture, image.upper_left, image.lower_right, image.angle,
                                  image.rotation_point, 1.0f, image.flipped, image.color});
    if (image.texture != name) {
      entry = &textures.get(*image.texture);
      name = image.texture;
    }
    Corners corners;
    image_corners(image.upper_left, image.lower_right, image.angle, 1.0f, image.rotation_point, image.flipped,
                  corners);
    const bool upright = image.angle == 0.0f && !image.flipped;
    if (upright && !ready && finishes < 4 + (self.stats.filled_at_once - filled_before) / 4 &&
        self.fills_directly()) {
      self.finish_pending();
      ++finishes;
      ready = true;
    }
    if (upright && ready) {
      if (self.fill_upright_now(*entry, corners, image.color)) continue;
    } else if (upright && self.draw_upright(*entry, corners, image.color)) {
      continue;
    }
    const Color colors[4] = {image.color, image.color, image.color, image.color};
    self.draw_polygon(*entry, corners, colors, 4);
    ready = false;
  }
}

void Video::render_blocks(const std::vector<Image_Draw> &images) {
  detail::Video_Impl &self = impl(*this);
  auto &textures = static_cast<detail::Texture_Database &>(get_Textures());
  struct Known {
    const std::string *name = nullptr;
    const detail::Texture_Entry *entry = nullptr;
  };
  Known known[4];
  std::size_t next_known = 0;
  const detail::Texture_Entry *entry = nullptr;
  // As in render_images: filled into the picture at once while nothing
  // waits to be sent.
  const std::size_t filled_before = self.stats.filled_at_once;
  std::size_t finishes = 0;
  bool ready = false;
  // A pixel in the view's units, a little over (so that rounding keeps a
  // block that wide); 0 where the view maps nothing there.
  const double pixel_x =
      std::isfinite(1.0001 / std::abs(self.scale_x)) ? 1.0001 / std::abs(self.scale_x) : 0.0;
  const double pixel_y =
      std::isfinite(1.0001 / std::abs(self.scale_y)) ? 1.0001 / std::abs(self.scale_y) : 0.0;
  const detail::Texture_Entry *look_of = nullptr;
  Color tint, c;
  SDL_Color sdl{};
  bool shows = false, finite = false;
  double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
  const auto same = [](const Color &a, const Color &b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
  };
  for (const Image_Draw &image : images) {
    if (record_draws)
      draws.push_back(Draw_Record{*image.texture, image.upper_left, image.lower_right, image.angle,
                                  image.rotation_point, 1.0f, image.flipped, image.color, true});
    // The textures met lately, by the names' addresses: a caller that names
    // each texture by one string finds each without reading a name.
    entry = nullptr;
    for (const Known &k : known)
      if (k.name == image.texture) entry = k.entry;
    if (!entry) {
      entry = &textures.get(*image.texture);
      known[next_known++ % std::size(known)] = Known{image.texture, entry};
    }
    if (image.angle != 0.0f) {
      Corners corners;
      image_corners(image.upper_left, image.lower_right, image.angle, 1.0f, image.rotation_point,
                    image.flipped, corners);
      const Color colors[4] = {image.color, image.color, image.color, image.color};
      self.draw_polygon(*entry, corners, colors, 4);
      ready = false;
      continue;
    }
    // What the picture shows and the colour, worked out again only when
    // they change from the block before.
    if (entry != look_of || !same(image.color, tint)) {
      const detail::Texture_Entry &e = *entry;
      look_of = entry;
      tint = image.color;
      shows = e.main.a != 0 && e.width > 0 && e.height > 0 && e.seen_x0 < e.seen_x1 && e.seen_y0 < e.seen_y1;
      u0 = static_cast<double>(e.seen_x0) / e.width;
      u1 = static_cast<double>(e.seen_x1) / e.width;
      v0 = static_cast<double>(e.seen_y0) / e.height;
      v1 = static_cast<double>(e.seen_y1) / e.height;
      c = Color(tint.a, tint.r * static_cast<float>(e.main.r) / 255.0f,
                tint.g * static_cast<float>(e.main.g) / 255.0f,
                tint.b * static_cast<float>(e.main.b) / 255.0f);
      finite = std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
      if (finite) sdl = detail::to_sdl(c);
    }
    if (!shows) continue; // no texel shows
    // The part where texels show, mirrored with the picture.
    const double left = std::min(image.upper_left.x, image.lower_right.x),
                 w = std::abs(static_cast<double>(image.lower_right.x) - image.upper_left.x);
    const double top = std::min(image.upper_left.y, image.lower_right.y),
                 h = std::abs(static_cast<double>(image.lower_right.y) - image.upper_left.y);
    double x0 = image.flipped ? left + w * (1.0 - u1) : left + w * u0;
    double x1 = image.flipped ? left + w * (1.0 - u0) : left + w * u1;
    double y0 = top + h * v0, y1 = top + h * v1;
    // At least a pixel (a little over, so that rounding keeps it one).
    const auto grow = [](double &a, double &b, double pixel) {
      if (b - a < pixel) {
        const double middle = (a + b) / 2.0;
        a = middle - pixel / 2.0;
        b = middle + pixel / 2.0;
      }
    };
    grow(x0, x1, pixel_x);
    grow(y0, y1, pixel_y);
    if (!ready && finishes < 4 + (self.stats.filled_at_once - filled_before) / 4 && self.fills_directly()) {
      self.finish_pending();
      ++finishes;
      ready = true;
    }
    // In the view's floats, as render_rectangle takes them.
    const Point2f upper_left(static_cast<float>(x0), static_cast<float>(y0)),
        lower_right(static_cast<float>(x1), static_cast<float>(y1));
    if (ready && finite &&
        self.fill_rectangle_now(upper_left.x, upper_left.y, lower_right.x, lower_right.y, sdl))
      continue;
    render_rectangle(upper_left, lower_right, c);
    ready = false;
  }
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
  if (impl(*this).fill_rectangle(upper_left.x, upper_left.y, lower_right.x, lower_right.y, color)) return;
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

Video &get_Video() {
  return *detail::context().video;
}

} // namespace Zeni
