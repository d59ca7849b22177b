// Turns a clipped convex polygon into the SDL triangles that draw it: one fan,
// or a rectangle's pair of triangles, with the pieces the software renderer
// needs to be exact (engine/Software_Renderer.h).
#pragma once

#include "engine/Batcher.h"
#include "engine/Clip_Polygon.h"
#include "engine/Color.h"
#include "engine/Software_Renderer.h"

#include <SDL.h>

#include <cstddef>
#include <vector>

namespace Zeni::detail {

// Where an upright rectangle the engine fills itself goes: the texture's
// texels, the picture's size and clip (the rectangle must lie inside both),
// whether it blends, and the batch's list of own rectangles.
struct Span_Target {
  Span_Source source;
  int width = 0, height = 0;
  SDL_Rect clip{0, 0, 0, 0};
  bool blend = false;
  bool solid = false; // an untextured rectangle, filled
  std::vector<Span_Job> *jobs = nullptr;
  // Where the opaque copies (every pixel they touch made opaque) are noted.
  std::vector<Pixel_Rect> *covered = nullptr;
};

// Where the triangles of one primitive go, and how their vertices are made.
struct Emitter {
  std::vector<SDL_Vertex> &out;
  bool software;
  // Every vertex has this colour: the colour of a primitive is uniform, and
  // interpolating between equal values gives that value exactly.
  bool uniform = false;
  SDL_Color color{0, 0, 0, 0};
  // The repeat taken off the texture coordinates (tiling).
  double du = 0.0, dv = 0.0;
  // Set for an opaque, untinted texture on a predictable target.
  const Copy_Target *copies = nullptr;
  // Set where upright rectangles may be filled by the engine itself.
  const Span_Target *spans = nullptr;
};

// The own rectangle of the batch that draws the rectangle v (top-left,
// top-right, bottom-right, bottom-left) as SDL would; false when SDL would
// draw it otherwise. A job that shows nothing has x0 >= x1 or y0 >= y1.
bool plan_span(const SDL_Vertex (&v)[4], const Span_Target &target, Span_Job &job);
// plan_span's second half: whether the span loop draws rect as SDL would
// in the picture of width x height clipped to clip, and what of it shows
// (rect.x0..y1).
bool clip_span(Span_Rect &rect, const Span_Paint &paint, const SDL_Rect &clip, int width, int height);
// Adds the job to the target's batch (job.at set) and notes its cover.
void note_span(const Span_Job &job, const Span_Target &target);

inline float clamp01(double x) {
  return static_cast<float>(x < 0.0 ? 0.0 : x > 1.0 ? 1.0 : x);
}
SDL_Color to_sdl(const Color &color);

// Triangles of a convex polygon. A quadrilateral is put in rectangle order in
// place: callers pass scratch. texture_width and texture_height (texels, 0:
// unknown) let a sliver thinner than a texel be drawn exactly.
void fan(Clip_Vertex *poly, std::size_t n, const Emitter &e, int texture_width = 0, int texture_height = 0);
void fan(Polygon &polygon, const Emitter &e, int texture_width = 0, int texture_height = 0);

} // namespace Zeni::detail
