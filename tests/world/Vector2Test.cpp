/*
 * Checks the vector arithmetic that the geometry and motion code builds on. Exact comparison is
 * used where the very bits matter, as for the constants, equality and the two kinds of division,
 * and a tolerance where rounding is expected.
 */
#include "world/Vector2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

void expectVector(const Vector2 &actual, float x, float y) {
  EXPECT_FLOAT_EQ(actual.x, x);
  EXPECT_FLOAT_EQ(actual.y, y);
}

TEST(Vector2Test, DefaultConstructionIsZero) {
  expectVector(Vector2(), 0.0f, 0.0f);
}

TEST(Vector2Test, ConstantsAreTheFloatValues) {
  EXPECT_EQ(Pi, std::acos(-1.0f));
  EXPECT_FLOAT_EQ(Pi, 3.14159265f);
  EXPECT_EQ(Sqrt2, std::sqrt(2.0f));
}

TEST(Vector2Test, ArithmeticOperators) {
  const Vector2 a(4.0f, 6.0f);
  expectVector(a + Vector2(1.0f, -2.0f), 5.0f, 4.0f);
  expectVector(a - Vector2(1.0f, -2.0f), 3.0f, 8.0f);
  expectVector(-a, -4.0f, -6.0f);
  expectVector(a * 0.5f, 2.0f, 3.0f);
  expectVector(0.5f * a, 2.0f, 3.0f);
  // Dividing or multiplying by another vector works component by component, here 4 / 2 and 6 / 3.
  expectVector(a / Vector2(2.0f, 3.0f), 2.0f, 2.0f);
  expectVector(a * Vector2(0.5f, 2.0f), 2.0f, 12.0f);
  Vector2 b(1.0f, 1.0f);
  b += a;
  expectVector(b, 5.0f, 7.0f);
}

TEST(Vector2Test, ScalarDivisionMultipliesByTheReciprocalButInPlaceDivides) {
  // 1/3 rounds, so a / 3 and a /= 3 differ in the last bit for some values.
  const float value = 10.0f;
  const float reciprocal = 1.0f / 3.0f;
  // This confirms that 10 is a value for which the two ways differ. Otherwise the checks below
  // could not tell them apart.
  ASSERT_NE(value * reciprocal, value / 3.0f);
  EXPECT_EQ((Vector2(value, value) / 3.0f).x, value * reciprocal);
  Vector2 inPlace(value, value);
  inPlace /= 3.0f;
  EXPECT_EQ(inPlace.x, value / 3.0f);
}

TEST(Vector2Test, EqualityIsExact) {
  EXPECT_TRUE(Vector2(1.0f, 2.0f) == Vector2(1.0f, 2.0f));
  // Equality follows float rules: the two zeros are equal and NaN is not equal to itself.
  EXPECT_TRUE(Vector2(0.0f, -0.0f) == Vector2(0.0f, 0.0f));
  // At 2 the floats are about 2.4e-7 apart, so this value is only some four steps away and still
  // counts as different.
  EXPECT_FALSE(Vector2(1.0f, 2.0f) == Vector2(1.0f, 2.000001f));
  const Vector2 withNaN(std::numeric_limits<float>::quiet_NaN(), 0.0f);
  EXPECT_FALSE(withNaN == withNaN);
}

TEST(Vector2Test, DotAndCross) {
  EXPECT_FLOAT_EQ(dot(Vector2(1.0f, 2.0f), Vector2(3.0f, 4.0f)), 11.0f);
  // The sign gives the turning sense: positive when the second vector lies a quarter turn from x
  // towards y, and negative when the two are exchanged.
  EXPECT_FLOAT_EQ(cross(Vector2(1.0f, 0.0f), Vector2(0.0f, 1.0f)), 1.0f);
  EXPECT_FLOAT_EQ(cross(Vector2(0.0f, 1.0f), Vector2(1.0f, 0.0f)), -1.0f);
}

TEST(Vector2Test, PerpendicularAndRotations) {
  expectVector(Vector2(1.0f, 0.0f).perpendicular(), 0.0f, 1.0f);
  const Vector2 turned = Vector2(1.0f, 0.0f).rotated(Pi / 2.0f);
  // Pi / 2 is rounded, so its cosine is tiny but not zero. A relative comparison with zero would
  // fail.
  EXPECT_NEAR(turned.x, 0.0f, 1e-7f);
  EXPECT_FLOAT_EQ(turned.y, 1.0f);
  expectVector(Vector2(2.0f, 3.0f).rotatedAbout(Vector2(1.0f, 1.0f), 0.0f), 2.0f, 3.0f);
  // The offset from the pivot is (1, 0). Half a turn makes it (-1, 0), which lands on (0, 1).
  const Vector2 aboutCentre = Vector2(2.0f, 1.0f).rotatedAbout(Vector2(1.0f, 1.0f), Pi);
  EXPECT_FLOAT_EQ(aboutCentre.x, 0.0f);
  EXPECT_NEAR(aboutCentre.y, 1.0f, 1e-6f);
}

TEST(Vector2Test, NormalizedKeepsZeroAndNaNLengthVectors) {
  expectVector(Vector2(3.0f, 4.0f).normalized(), 0.6f, 0.8f);
  expectVector(Vector2(0.0f, 0.0f).normalized(), 0.0f, 0.0f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(std::isnan(Vector2(nan, 1.0f).normalized().x));
  // With a NaN length the vector is returned as it was. Dividing by that length would have turned
  // y into NaN as well.
  EXPECT_FLOAT_EQ(Vector2(nan, 1.0f).normalized().y, 1.0f);
  Vector2 v(0.0f, -5.0f);
  v.normalize();
  expectVector(v, 0.0f, -1.0f);
}

TEST(Vector2Test, IsNearZeroIsStrictPerComponent) {
  struct Case {
    Vector2 v;
    bool nearZero;
  };
  // Both components must be below 0.0001 in size, and the limit itself is already too large. One
  // small component is not enough, as (0.00008, 0.5) shows.
  const Case cases[] = {
      {{0.0001f, 0.0f}, false},      {{0.0f, -0.0001f}, false},    {{0.00009f, -0.00009f}, true},
      {{-0.00009f, 0.00009f}, true}, {{0.00009f, 0.00009f}, true}, {{0.0f, 0.0f}, true},
      {{0.00008f, 0.5f}, false},     {{1e-30f, 1e-30f}, true},
  };
  for (const Case &c : cases) EXPECT_EQ(c.v.isNearZero(), c.nearZero) << c.v.x << ", " << c.v.y;
}

TEST(Vector2Test, SwapExchangesValues) {
  Vector2 a(1.0f, 2.0f);
  Vector2 b(3.0f, 4.0f);
  a.swap(b);
  expectVector(a, 3.0f, 4.0f);
  expectVector(b, 1.0f, 2.0f);
}

} // namespace
