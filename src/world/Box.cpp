/*
 * Builds boxes round shapes, stretches them over a motion, pads them and compares them, so that
 * pairs far apart can be dropped cheaply. clearlyApart chains these steps: only the first shape is
 * swept, by its motion relative to the second, and then padded against rounding.
 */
#include "world/Box.h"

#include <algorithm>
#include <cmath>
#include <limits>

Box Box::around(const ConvexPolygon &shape) {
  if (shape.vertexCount <= 0) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    return Box{nan, nan, nan, nan};
  }
  const Vector2 &first = shape.vertices[0];
  Box box{first.x, first.y, first.x, first.y};
  bool nan = false;
  for (int i = 0; i < shape.vertexCount; ++i) {
    const Vector2 &v = shape.vertices[i];
    // std::min and std::max keep the old edge when handed a NaN vertex, so the loop notes it
    // apart. All four edges then become NaN, and overlaps says yes whatever the other box is.
    nan = nan || std::isnan(v.x) || std::isnan(v.y);
    box.left = std::min(box.left, v.x);
    box.right = std::max(box.right, v.x);
    box.top = std::min(box.top, v.y);
    box.bottom = std::max(box.bottom, v.y);
  }
  if (nan) {
    const float n = std::numeric_limits<float>::quiet_NaN();
    return Box{n, n, n, n};
  }
  return box;
}

Box Box::at(const Vector2 &point) {
  return Box{point.x, point.y, point.x, point.y};
}

Box Box::swept(const Vector2 &d) const {
  Box box = *this;
  // Only the edge on the side of the motion moves, so the starting place stays covered: 10 to 20
  // swept by -5 gives 5 to 20.
  if (d.x < 0.0f)
    box.left += d.x;
  else if (d.x > 0.0f)
    box.right += d.x;
  else if (std::isnan(d.x))
    box.left = box.right = d.x;
  if (d.y < 0.0f)
    box.top += d.y;
  else if (d.y > 0.0f)
    box.bottom += d.y;
  else if (std::isnan(d.y))
    box.top = box.bottom = d.y;
  return box;
}

Box Box::grown(float margin) const {
  const float scale =
      std::max(std::max(std::fabs(left), std::fabs(right)), std::max(std::fabs(top), std::fabs(bottom)));
  // With a largest coordinate of 2000 and no margin, each edge moves out by 0.5 + 0.02 = 0.52
  // pixels.
  const float m = margin + 0.5f + scale * 1.0e-5f;
  return Box{left - m, top - m, right + m, bottom + m};
}

bool Box::finite() const {
  return std::isfinite(left) && std::isfinite(top) && std::isfinite(right) && std::isfinite(bottom);
}

bool Box::overlaps(const Box &o) const {
  // Written so that any NaN compares as overlapping.
  return !(right < o.left || o.right < left || bottom < o.top || o.bottom < top);
}

bool clearlyApart(const ConvexPolygon &a, const ConvexPolygon &b, const Vector2 &displacement) {
  // A shape without vertices cannot be ruled out here and is left to the exact test.
  if (a.vertexCount <= 0 || b.vertexCount <= 0) return false;
  return !Box::around(a).swept(displacement).grown(0.0f).overlaps(Box::around(b));
}
