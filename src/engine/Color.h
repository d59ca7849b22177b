// An RGBA colour of floats in 0..1. Constructed as (alpha, red, green, blue);
// the default is opaque white, the "no tint" colour.
#pragma once

namespace Zeni {

struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float alpha, float red, float green, float blue) : r(red), g(green), b(blue), a(alpha) {}

  friend constexpr bool operator==(const Color &, const Color &) = default;
};

} // namespace Zeni
