// What SDL 2.26's software renderer (the headless back end) needs so that its
// picture is exact. It draws a call's triangles one by one, except that two
// consecutive triangles forming an axis-aligned rectangle with axis-aligned
// texture coordinates become one copy of a whole-texel source rectangle. So:
// - a large textured triangle is mapped wrongly for some vertex orders and
//   small ones are exact: large ones are split until every edge is short,
//   each piece followed by an empty triangle off screen so that no two pieces
//   are joined into a copy (subdivide, separate_piece);
// - a rectangle is put in the order that makes its copy exact (as_rectangle);
// - a copy loses a sliver thinner than a texel: the emitter gives such
//   slivers a centre vertex instead;
// - a scaled copy that crosses the surface's edge goes through a temporary
//   surface as large as the whole copy: it is sent instead as the visible
//   part in spans that take the direct path with the same pixels
//   (split_copy), where the target makes those copies predictable
//   (copies_predictable);
// - the batcher never lets a run join a batch right after a primitive it
//   touches, since the two could be joined into one copy.
#pragma once

#include "engine/Clip_Polygon.h"
#include "engine/Span_Fill.h"

#include <SDL.h>

#include <cstddef>
#include <vector>

namespace Zeni::detail {

// SDL's software renderer.
bool renders_in_software(SDL_Renderer *renderer);

// Whether the software renderer draws straight into a surface of the
// textures' own format, unscaled, over the whole target: its nearest-neighbour
// copies can then be predicted pixel for pixel.
bool copies_predictable(SDL_Renderer *renderer, const SDL_Surface *target, int width, int height);

// Whether a triangle drawn as piece depth of a subdivision is still too large
// for the software renderer to map exactly.
bool needs_subdivision(const Clip_Vertex &a, const Clip_Vertex &b, const Clip_Vertex &c, int depth);
// Ends a piece of a subdivided triangle: an empty triangle off screen.
void separate_piece(std::vector<SDL_Vertex> &out);

// An axis-aligned rectangle with axis-aligned texture coordinates, put in the
// order top-left, top-right, bottom-right, bottom-left: the software renderer
// then copies the pair of triangles as one exact rectangle. False (poly
// unchanged in shape) for anything else.
bool as_rectangle(Clip_Vertex *poly);

// The destination and source rectangles of the copy SDL makes of the
// rectangle v (top-left, top-right, bottom-right, bottom-left) of a texture
// of texture_w x texture_h texels, worked out as SDL does. False when SDL
// would not copy it so (out of range, empty, outside the texture).
bool sdl_copy_rects(const SDL_Vertex (&v)[4], int texture_w, int texture_h, Span_Rect &out);

// The rectangle SDL fills for the untextured rectangle v (in the same
// order), as a Span_Rect whose source is its own size. False when SDL would
// not fill it so, or it is thinner than a pixel.
bool sdl_fill_rect(const SDL_Vertex (&v)[4], Span_Rect &out);
// The same from its top-left and bottom-right corners alone (all SDL reads
// of it).
bool sdl_fill_rect(SDL_FPoint top_left, SDL_FPoint bottom_right, Span_Rect &out);

// A target whose scaled copies may be split.
struct Copy_Target {
  int width, height; // of the surface
  SDL_Rect clip;
  SDL_Texture *texture;
  std::size_t *split; // counts the copies split
};

// Sends the rectangle v (as the software renderer would see it: top-left,
// top-right, bottom-right, bottom-left) to out as spans of its visible part
// that take the direct path with the same pixels. False: send v as it is.
bool split_copy(const SDL_Vertex (&v)[4], const Copy_Target &target, std::vector<SDL_Vertex> &out);

} // namespace Zeni::detail
