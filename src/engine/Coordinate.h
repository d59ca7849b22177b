// Plain 2D points used by the engine interface. Window pixels have their
// origin at the top-left with y growing downward.
#pragma once

namespace Zeni {

struct Point2f {
  float x = 0.0f;
  float y = 0.0f;
  constexpr Point2f() = default;
  constexpr Point2f(float x_, float y_) : x(x_), y(y_) {}
  friend constexpr bool operator==(const Point2f &, const Point2f &) = default;
};

struct Point2i {
  int x = 0;
  int y = 0;
  constexpr Point2i() = default;
  constexpr Point2i(int x_, int y_) : x(x_), y(y_) {}
  friend constexpr bool operator==(const Point2i &, const Point2i &) = default;
};

} // namespace Zeni
