// Convex polygons in window pixels, clipped against one axis-aligned limit at
// a time: the viewport's edges, and the repeats of a tiled texture. Plain
// values, no SDL.
#pragma once

#include <cstddef>
#include <vector>

namespace Zeni::detail {

// One vertex while clipping: pixel position, texture coordinate, colour.
struct Clip_Vertex {
  double x, y, u, v, r, g, b, a;
};
using Polygon = std::vector<Clip_Vertex>;

inline Clip_Vertex lerp(const Clip_Vertex &p, const Clip_Vertex &q, double t) {
  return Clip_Vertex{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.u + (q.u - p.u) * t,
                     p.v + (q.v - p.v) * t, p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t,
                     p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}

inline bool same_point(const Clip_Vertex &p, const Clip_Vertex &q) {
  return q.x == p.x && q.y == p.y && q.u == p.u && q.v == p.v;
}

// Keeps the part of a convex polygon where vertex.*field >= limit (keep_above)
// or <= limit. New vertices lie exactly on the limit, whatever the magnitudes.
// Repeated vertices are dropped. scratch is working space.
void clip_polygon(Polygon &poly, Polygon &scratch, double Clip_Vertex::*field, double limit, bool keep_above);

// What clip_polygon leaves of a polygon wholly inside its limit: the same
// polygon without repeated vertices. Doing it once is enough: the result has
// none left. Returns the new size.
std::size_t drop_repeats(Clip_Vertex *poly, std::size_t size);
void drop_repeats(Polygon &poly);

} // namespace Zeni::detail
