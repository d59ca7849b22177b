#include "engine/Video.h"

#include "engine/Engine_Internal.h"
#include "engine/Error.h"

#include <algorithm>
#include <cmath>

namespace Zeni {

Video::~Video() = default;

namespace detail {

namespace {

// One vertex while clipping: pixel position, texture coordinate, colour.
struct Clip_Vertex {
  double x, y, u, v, r, g, b, a;
};

Clip_Vertex lerp(const Clip_Vertex &p, const Clip_Vertex &q, double t) {
  return Clip_Vertex{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.u + (q.u - p.u) * t,
                     p.v + (q.v - p.v) * t, p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t,
                     p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}

// Keeps the part of a convex polygon where value(vertex) * sign >= limit * sign.
template <typename Value>
void clip_polygon(std::vector<Clip_Vertex> &poly, Value value, double limit, bool keep_above) {
  if (poly.empty()) return;
  std::vector<Clip_Vertex> out;
  out.reserve(poly.size() + 2);
  const auto inside = [&](const Clip_Vertex &p) {
    return keep_above ? value(p) >= limit : value(p) <= limit;
  };
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const Clip_Vertex &p = poly[i];
    const Clip_Vertex &q = poly[(i + 1) % poly.size()];
    const bool pin = inside(p), qin = inside(q);
    if (pin) out.push_back(p);
    if (pin != qin) {
      const double t = (limit - value(p)) / (value(q) - value(p));
      out.push_back(lerp(p, q, std::clamp(t, 0.0, 1.0)));
    }
  }
  poly.swap(out);
}

float clamp01(double x) {
  return static_cast<float>(std::clamp(x, 0.0, 1.0));
}

void fan(const std::vector<Clip_Vertex> &poly, double du, double dv, std::vector<SDL_Vertex> &out) {
  const auto vertex = [&](const Clip_Vertex &p) {
    SDL_Vertex v;
    v.position = SDL_FPoint{static_cast<float>(p.x), static_cast<float>(p.y)};
    v.color = SDL_Color{static_cast<Uint8>(std::lround(clamp01(p.r) * 255.0f)),
                        static_cast<Uint8>(std::lround(clamp01(p.g) * 255.0f)),
                        static_cast<Uint8>(std::lround(clamp01(p.b) * 255.0f)),
                        static_cast<Uint8>(std::lround(clamp01(p.a) * 255.0f))};
    // SDL refuses the whole call for a coordinate outside 0..1, even by rounding.
    v.tex_coord = SDL_FPoint{clamp01(p.u - du), clamp01(p.v - dv)};
    return v;
  };
  for (std::size_t i = 1; i + 1 < poly.size(); ++i) {
    out.push_back(vertex(poly[0]));
    out.push_back(vertex(poly[i]));
    out.push_back(vertex(poly[i + 1]));
  }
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
}

Video_Impl::~Video_Impl() = default;

SDL_FPoint Video_Impl::to_pixels(double x, double y) const {
  return SDL_FPoint{static_cast<float>(offset_x + x * scale_x), static_cast<float>(offset_y + y * scale_y)};
}

void Video_Impl::submit(SDL_Texture *texture, const std::vector<SDL_Vertex> &triangles) {
  if (triangles.empty()) return;
  if (!batch.empty() && texture != batch_texture) flush();
  batch_texture = texture;
  batch.insert(batch.end(), triangles.begin(), triangles.end());
}

void Video_Impl::flush() {
  if (batch.empty()) return;
  SDL_RenderGeometry(renderer, batch_texture, batch.data(), static_cast<int>(batch.size()), nullptr, 0);
  ++geometry_calls;
  batch.clear();
}

void Video_Impl::begin_frame() {
  batch.clear();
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
  std::vector<Clip_Vertex> poly;
  for (int i = 0; i < 3; ++i) {
    const double x = offset_x + tri[i].x * scale_x, y = offset_y + tri[i].y * scale_y;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(tri[i].u) || !std::isfinite(tri[i].v))
      return;
    poly.push_back(Clip_Vertex{x, y, tri[i].u, tri[i].v, colors[i].r, colors[i].g, colors[i].b, colors[i].a});
  }
  // Only the part inside the viewport is drawn (and tiled).
  clip_polygon(
      poly, [](const Clip_Vertex &p) { return p.x; }, clip.x - 1.0, true);
  clip_polygon(
      poly, [](const Clip_Vertex &p) { return p.x; }, clip.x + clip.w + 1.0, false);
  clip_polygon(
      poly, [](const Clip_Vertex &p) { return p.y; }, clip.y - 1.0, true);
  clip_polygon(
      poly, [](const Clip_Vertex &p) { return p.y; }, clip.y + clip.h + 1.0, false);
  if (poly.size() < 3) return;

  std::vector<SDL_Vertex> out;
  double umin = poly[0].u, umax = umin, vmin = poly[0].v, vmax = vmin;
  for (const Clip_Vertex &p : poly) {
    umin = std::min(umin, p.u);
    umax = std::max(umax, p.u);
    vmin = std::min(vmin, p.v);
    vmax = std::max(vmax, p.v);
  }
  const bool in_unit = umin >= 0.0 && umax <= 1.0 && vmin >= 0.0 && vmax <= 1.0;
  if (!texture.wrap || in_unit) {
    fan(poly, 0.0, 0.0, out);
    submit(texture.texture, out);
    return;
  }
  const double i0 = std::floor(umin), j0 = std::floor(vmin);
  double i1 = std::ceil(umax), j1 = std::ceil(vmax);
  if (i1 == i0) i1 = i0 + 1;
  if (j1 == j0) j1 = j0 + 1;
  const double cells = (i1 - i0) * (j1 - j0);
  if (!(cells <= static_cast<double>(max_tiles))) {
    // Too many repeats to see: stretch one copy instead of tiling without end.
    for (Clip_Vertex &p : poly) {
      p.u = (p.u - umin) / std::max(umax - umin, 1e-9);
      p.v = (p.v - vmin) / std::max(vmax - vmin, 1e-9);
    }
    fan(poly, 0.0, 0.0, out);
    submit(texture.texture, out);
    return;
  }
  for (double j = j0; j < j1; ++j) {
    for (double i = i0; i < i1; ++i) {
      std::vector<Clip_Vertex> cell = poly;
      clip_polygon(
          cell, [](const Clip_Vertex &p) { return p.u; }, i, true);
      clip_polygon(
          cell, [](const Clip_Vertex &p) { return p.u; }, i + 1.0, false);
      clip_polygon(
          cell, [](const Clip_Vertex &p) { return p.v; }, j, true);
      clip_polygon(
          cell, [](const Clip_Vertex &p) { return p.v; }, j + 1.0, false);
      if (cell.size() >= 3) fan(cell, i, j, out);
    }
  }
  submit(texture.texture, out);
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
  const double c = std::cos(static_cast<double>(angle)), s = std::sin(static_cast<double>(angle));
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
  const Color colors[3] = {color, color, color};
  impl(*this).draw_triangle(entry, {a, b, d2}, colors);
  impl(*this).draw_triangle(entry, {a, d2, e}, colors);
}

void Video::render(const Quadrilateral<Vertex2f_Texture> &quad) {
  const Material &material = quad.get_Material();
  const auto &entry = static_cast<detail::Texture_Database &>(get_Textures()).get(material.texture);
  const auto vertex = [](const Vertex2f_Texture &v) {
    return detail::Video_Impl::Tri_Vertex{v.position.x, v.position.y, v.texture_coordinate.x,
                                          v.texture_coordinate.y};
  };
  const auto &q = quad.vertices;
  const Color colors[3] = {material.color, material.color, material.color};
  impl(*this).draw_triangle(entry, {vertex(q[0]), vertex(q[1]), vertex(q[2])}, colors);
  impl(*this).draw_triangle(entry, {vertex(q[0]), vertex(q[2]), vertex(q[3])}, colors);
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
