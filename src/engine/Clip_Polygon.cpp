/*
 * Cuts a convex polygon at one limit: a single walk along its edges gathers the kept corners and
 * the crossing points in scratch, which is then swapped in as the result.
 */
#include "engine/Clip_Polygon.h"

#include <algorithm>

namespace Zeni::detail {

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
      // The two ends lie on different sides, so the divisor is not zero: from x = 2 to x = 10 with
      // limit 4, t is 2 / 8 = 0.25.
      const double t = (limit - p.*field) / (q.*field - p.*field);
      Clip_Vertex cut = lerp(p, q, std::clamp(t, 0.0, 1.0));
      cut.*field = limit;
      add(cut);
    }
  }
  // add() compares only neighbours, so the last vertex may still repeat the first.
  if (out.size() > 1 && same_point(out.front(), out.back())) out.pop_back();
  poly.swap(out);
}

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

} // namespace Zeni::detail
