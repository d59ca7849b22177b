// The world's 2D vector: pixels, x to the right, y downward; angles in
// radians. A plain single-precision value type, passed by value everywhere.
#pragma once

#include <cmath>

inline const float Pi = std::acos(-1.0f);
inline const float Sqrt2 = std::sqrt(2.0f);

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  Vector2 &operator+=(const Vector2 &b) {
    x += b.x;
    y += b.y;
    return *this;
  }
  // True division, unlike a / s which multiplies by the reciprocal.
  Vector2 &operator/=(float s) {
    x /= s;
    y /= s;
    return *this;
  }

  // (-y, x).
  Vector2 perpendicular() const { return Vector2(-y, x); }
  // Counter-clockwise for x right, y up; clockwise on screen.
  Vector2 rotated(float theta) const {
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    return Vector2(x * c - y * s, x * s + y * c);
  }
  Vector2 rotatedAbout(const Vector2 &centre, float theta) const;
  // A zero (or NaN-length) vector comes back unchanged.
  Vector2 normalized() const {
    const float length = std::sqrt(x * x + y * y);
    if (length > 0.0f) return Vector2(x / length, y / length);
    return *this;
  }
  void normalize() { *this = normalized(); }
  bool isNearZero() const { return std::fabs(x) < 0.0001f && std::fabs(y) < 0.0001f; }
  void swap(Vector2 &other) {
    const Vector2 kept = *this;
    *this = other;
    other = kept;
  }
};

inline Vector2 operator+(const Vector2 &a, const Vector2 &b) {
  return Vector2(a.x + b.x, a.y + b.y);
}
inline Vector2 operator-(const Vector2 &a, const Vector2 &b) {
  return Vector2(a.x - b.x, a.y - b.y);
}
inline Vector2 operator-(const Vector2 &a) {
  return Vector2(-a.x, -a.y);
}
inline Vector2 operator*(const Vector2 &a, float s) {
  return Vector2(a.x * s, a.y * s);
}
inline Vector2 operator*(float s, const Vector2 &a) {
  return Vector2(a.x * s, a.y * s);
}
inline Vector2 operator/(const Vector2 &a, float s) {
  const float reciprocal = 1.0f / s;
  return a * reciprocal;
}
inline Vector2 operator*(const Vector2 &a, const Vector2 &b) {
  return Vector2(a.x * b.x, a.y * b.y);
}
inline Vector2 operator/(const Vector2 &a, const Vector2 &b) {
  return Vector2(a.x / b.x, a.y / b.y);
}
// Exact comparison; a NaN component makes it false.
inline bool operator==(const Vector2 &a, const Vector2 &b) {
  return a.x == b.x && a.y == b.y;
}

inline float dot(const Vector2 &a, const Vector2 &b) {
  return a.x * b.x + a.y * b.y;
}
// The z component of the 3D cross product.
inline float cross(const Vector2 &a, const Vector2 &b) {
  return a.x * b.y - a.y * b.x;
}

inline Vector2 Vector2::rotatedAbout(const Vector2 &centre, float theta) const {
  return centre + (*this - centre).rotated(theta);
}
