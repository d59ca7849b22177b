/*
 * Turns a clipped convex polygon into SDL vertices appended to the emitter's output, or into a
 * span job that the engine fills itself. The fan function decides: a thin quadrilateral is split
 * around its centre, an upright rectangle on the software renderer tries a span job, then a split
 * copy, then two plain triangles, and the rest becomes a triangle fan. Span jobs and vertices
 * share one batch, so a job records how many vertices came before it.
 */
#include "engine/Emitter.h"

#include <algorithm>
#include <cmath>

namespace Zeni::detail {

namespace {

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

// Splits at the edge midpoints into three corner triangles and a middle one, all wound like the
// parent, until needs_subdivision declines. Pieces of a split are passed to separate_piece right
// after their three vertices, which must be the last in the output; an unsplit triangle is not.
void triangle(const Clip_Vertex &a, const Clip_Vertex &b, const Clip_Vertex &c, const Emitter &e,
              bool subdivide, int depth = 0) {
  if (subdivide && needs_subdivision(a, b, c, depth)) {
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
  if (depth > 0) separate_piece(e.out);
}

// True means the rectangle is dealt with and the caller must emit nothing, also when clipping left
// none of it visible and no job was noted.
bool own_rectangle(const SDL_Vertex (&v)[4], const Emitter &e) {
  Span_Job job;
  if (!plan_span(v, *e.spans, job)) return false;
  if (job.rect.x0 >= job.rect.x1 || job.rect.y0 >= job.rect.y1) return true; // nothing of it shows
  job.at = e.out.size();
  note_span(job, *e.spans);
  return true;
}

} // namespace

// Takes the paint from the first corner alone, so all four must share one colour. On false the job
// is untouched.
bool plan_span(const SDL_Vertex (&v)[4], const Span_Target &t, Span_Job &job) {
  Span_Rect r;
  if (!(t.solid ? sdl_fill_rect(v, r) : sdl_copy_rects(v, t.source.width, t.source.height, r))) return false;
  const Span_Paint paint{t.blend, v[0].color.r, v[0].color.g, v[0].color.b, v[0].color.a, t.solid};
  if (!clip_span(r, paint, t.clip, t.width, t.height)) return false;
  job = Span_Job{r, t.source, paint, 0};
  return true;
}

bool clip_span(Span_Rect &r, const Span_Paint &paint, const SDL_Rect &clip, int width, int height) {
  if (!span_matches_sdl(r, paint)) return false;
  // With a picture and clip 100 wide, a span at -10 of width 30 gets x0 = 0 and x1 = 20.
  const int x0 = std::max({0, clip.x, r.dx}), x1 = std::min({width, clip.x + clip.w, r.dx + r.dw});
  const int y0 = std::max({0, clip.y, r.dy}), y1 = std::min({height, clip.y + clip.h, r.dy + r.dh});
  if (x0 != r.dx || y0 != r.dy || x1 != r.dx + r.dw || y1 != r.dy + r.dh) {
    // SDL clips an unscaled copy (and a fill) exactly, and draws a scaled
    // copy that crosses the picture's edge whole and shows its part within
    // the picture (what the clip keeps when it is the whole picture). A
    // blend it clips its own way.
    const bool whole = clip.x <= 0 && clip.y <= 0 && clip.x + clip.w >= width && clip.y + clip.h >= height;
    if (paint.blend || ((r.sw != r.dw || r.sh != r.dh) && !whole)) return false;
    // A span wholly outside has its start beyond its end (120 against 100); the minimum makes it
    // empty, not negative.
    r.x0 = std::min(x0, x1);
    r.y0 = std::min(y0, y1);
    r.x1 = x1;
    r.y1 = y1;
  }
  return true;
}

void note_span(const Span_Job &job, const Span_Target &t) {
  t.jobs->push_back(job);
  const Span_Rect &r = job.rect;
  // A blended span may leave what is beneath visible, so it never counts as cover.
  if (!job.paint.blend && t.covered) t.covered->push_back(Pixel_Rect{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
}

// Rounds as to_vertex does, so a uniform colour equals the one converted per vertex.
SDL_Color to_sdl(const Color &color) {
  return SDL_Color{static_cast<Uint8>(std::lround(clamp01(color.r) * 255.0f)),
                   static_cast<Uint8>(std::lround(clamp01(color.g) * 255.0f)),
                   static_cast<Uint8>(std::lround(clamp01(color.b) * 255.0f)),
                   static_cast<Uint8>(std::lround(clamp01(color.a) * 255.0f))};
}

void fan(Clip_Vertex *poly, std::size_t n, const Emitter &e, int texture_width, int texture_height) {
  const bool rectangle = n == 4 && e.software && as_rectangle(poly);
  if (n == 4 && (texture_width > 0 || texture_height > 0)) {
    // A rectangle's copy would lose a sliver thinner than a texel: it gets a
    // centre vertex instead.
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
    // In a texture 64 texels wide, a u range of 0.02 spans 1.28 texels and takes the centre
    // vertex.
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
    if (e.spans && e.uniform && own_rectangle(v, e)) return;
    if (e.copies && split_copy(v, *e.copies, e.out)) return;
    for (const int k : {0, 1, 2, 0, 2, 3}) e.out.push_back(v[k]);
    return;
  }
  // Five corners give 0-1-2, 0-2-3 and 0-3-4; fewer than three give nothing.
  for (std::size_t i = 1; i + 1 < n; ++i) triangle(poly[0], poly[i], poly[i + 1], e, e.software);
}

void fan(Polygon &polygon, const Emitter &e, int texture_width, int texture_height) {
  fan(polygon.data(), polygon.size(), e, texture_width, texture_height);
}

} // namespace Zeni::detail
