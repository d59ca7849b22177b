// An axis-aligned rectangle in world pixels (y down), edges included: the
// broad phase's stand-in for a shape, a swept shape or a point's
// neighbourhood. A box with a NaN edge overlaps everything, so that a search
// built on boxes never drops what an exact test would have kept.
#pragma once

#include "world/ConvexPolygon.h"
#include "world/Vector2.h"

struct Box {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;

  // Around every vertex of the shape; a shape without vertices gives a NaN
  // box.
  static Box around(const ConvexPolygon &shape);
  static Box at(const Vector2 &point);

  // Also covers itself moved by d.
  Box swept(const Vector2 &d) const;
  // Every edge moved out by margin plus a rounding allowance that grows with
  // the coordinates, far above what single-precision geometry on them can
  // lose.
  Box grown(float margin) const;
  bool finite() const;
  bool overlaps(const Box &other) const;
};

// Whether the swept shapes' boxes keep so far apart that the separating-axis
// test of a over displacement (its motion relative to b) can find neither an
// overlap nor a contact within the step.
bool clearlyApart(const ConvexPolygon &a, const ConvexPolygon &b, const Vector2 &displacement);
