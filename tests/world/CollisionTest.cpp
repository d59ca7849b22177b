/*
 * Checks how two bodies are tested for contact and how that contact is then resolved. Constructing
 * a Collision only detects: it fills in the time, normal, push-out and contacts and leaves the
 * bodies where they are. separate and resolve then change positions, and resolve also changes
 * velocities. The expected figures follow from y growing downward, positions being centres, and
 * the normal pointing from the second body towards the first.
 */
#include "world/Collision.h"

#include <gtest/gtest.h>

namespace {

// A 100 x 10 immovable floor whose top is at y = -5.
GameObject makeFloor() {
  GameObject floor({0, 0}, {100, 10});
  // Zero mass is what makes a body immovable: it takes no share of the push-out or the impulse.
  floor.mass = 0.0f;
  return floor;
}

TEST(CollisionTest, DistantObjectsNeverCollideWhateverTheirSpeed) {
  GameObject a({0, 0}, {10, 10});
  GameObject b({100, 0}, {10, 10});
  // In a step of 1 this covers 100000 units, far past the other body 100 units away, and still no
  // contact is expected.
  a.velocity = {100000, 0};
  const Collision c(a, b, 1.0f);
  EXPECT_FALSE(c.collided);
  EXPECT_EQ(c.bodyA, nullptr);
}

TEST(CollisionTest, ShallowOverlapsAreNoContact) {
  struct Case {
    float depth;
    bool collided;
  };
  // The push-out's squared length must be above 0.00001 (a depth of about 0.0032).
  const Case cases[] = {{0.0f, false}, {0.002f, false}, {0.003f, false}, {0.01f, true}, {2.0f, true}};
  for (const Case &c : cases) {
    GameObject floor = makeFloor();
    // A body 50 high centred at y = -30 has its bottom at -5, level with the floor's top, so depth
    // is how far it sinks in. At 0.003 the squared length is 0.000009, just under the threshold.
    GameObject body({0, -30 + c.depth}, {50, 50});
    const Collision collision(body, floor, 0.0f);
    EXPECT_EQ(collision.collided, c.collided) << c.depth;
    if (c.collided) {
      EXPECT_NEAR(collision.pushOut.y, -c.depth, 1e-5f) << c.depth;
      EXPECT_NEAR(collision.test.pushOutLengthSquared, c.depth * c.depth, 1e-5f) << c.depth;
    }
  }
}

TEST(CollisionTest, ShallowOverlapIsNoContactEvenWhenMovingIn) {
  GameObject floor = makeFloor();
  // The bottom edge exactly touches the floor's top, an overlap of depth 0. The step of (3, 30)
  // leads into the floor, yet that does not turn the touch into a contact.
  GameObject body({0, -30}, {50, 50});
  body.velocity = {30, 300};
  EXPECT_FALSE(Collision(body, floor, 0.1f).collided);
}

TEST(CollisionTest, SunkBodyIsPushedOutOfTheFloor) {
  GameObject floor = makeFloor();
  // The bottom is at -28 + 25 = -3, which is 2 below the floor's top at -5, hence the push-out of
  // -2.
  GameObject body({0, -28}, {50, 50});
  body.velocity = {0, 300};
  const Collision c(body, floor, 0.016f);
  ASSERT_TRUE(c.collided);
  EXPECT_EQ(c.bodyA, &body);
  EXPECT_EQ(c.bodyB, &floor);
  // An overlap that exists at the start is reported at time 0, whatever the velocity.
  EXPECT_FLOAT_EQ(c.time, 0.0f);
  EXPECT_FLOAT_EQ(c.normal.x, 0.0f);
  EXPECT_FLOAT_EQ(c.normal.y, -1.0f);
  EXPECT_FLOAT_EQ(c.pushOut.y, -2.0f);
  EXPECT_EQ(c.contacts.count, 2);
}

TEST(CollisionTest, SeparateLiftsOnlyTheMovableBody) {
  GameObject floor = makeFloor();
  GameObject body({0, -28}, {50, 50});
  body.mass = 2.0f;
  Collision c(body, floor, 0.016f);
  ASSERT_TRUE(c.collided);
  c.separate();
  EXPECT_FLOAT_EQ(body.position.x, 0.0f);
  EXPECT_FLOAT_EQ(body.position.y, -30.0f);
  // Vertex 2 is the bottom right corner, so this checks that the shape moves along with the
  // position.
  EXPECT_FLOAT_EQ(body.shape.vertices[2].y, -5.0f);
  EXPECT_EQ(floor.position, Vector2(0, 0));
  EXPECT_EQ(floor.previousPosition, Vector2(0, 0));
}

TEST(CollisionTest, ResolveStopsALandingBody) {
  GameObject floor = makeFloor();
  GameObject body({0, -28}, {50, 50});
  body.mass = 2.0f;
  body.velocity = {0, 300};
  Collision c(body, floor, 0.016f);
  c.resolve();
  EXPECT_FLOAT_EQ(body.velocity.x, 0.0f);
  EXPECT_FLOAT_EQ(body.velocity.y, 0.0f);
  EXPECT_FLOAT_EQ(body.position.y, -30.0f);
  EXPECT_FLOAT_EQ(c.normal.y, -1.0f);
  // The normal lies within 45 degrees of straight up, so the contact counts as standing on
  // something and not as touching a wall.
  EXPECT_LT(c.normal.y, -Sqrt2 / 2.0f);
  EXPECT_EQ(floor.velocity, Vector2(0, 0));
  EXPECT_EQ(floor.position, Vector2(0, 0));
}

TEST(CollisionTest, SweptContactReportsTheTimeOfImpact) {
  struct Case {
    const char *name;
    Vector2 velocity;
    float dt;
    bool collided;
    float time;
  };
  // The body's bottom starts at -25, 20 above the floor. At 50 per unit of time it arrives at 20 /
  // 50 = 0.4, a time and not a fraction of the 0.5 step. At 30 it moves only 15 and falls short.
  const Case cases[] = {
      {"diagonal, reaches the floor", {6, 50}, 0.5f, true, 0.4f},
      {"straight down along an axis", {0, 50}, 0.5f, false, 0.0f},
      {"does not reach it", {6, 30}, 0.5f, false, 0.0f},
      {"no step", {6, 50}, 0.0f, false, 0.0f},
  };
  for (const Case &c : cases) {
    GameObject floor = makeFloor();
    GameObject body({0, -30}, {10, 10});
    body.velocity = c.velocity;
    const Collision collision(body, floor, c.dt);
    EXPECT_EQ(collision.collided, c.collided) << c.name;
    if (!c.collided) continue;
    EXPECT_FLOAT_EQ(collision.time, c.time) << c.name;
    EXPECT_NEAR(collision.normal.x, 0.0f, 1e-6f) << c.name;
    EXPECT_FLOAT_EQ(collision.normal.y, -1.0f) << c.name;
    EXPECT_EQ(collision.pushOut, Vector2(0, 0)) << c.name;
    // Contacts are taken where the shapes meet, not where they started.
    ASSERT_EQ(collision.contacts.count, 2) << c.name;
    EXPECT_NEAR(collision.contacts.pairs[0].distanceSquared, 0.0f, 1e-4f) << c.name;
    EXPECT_NEAR(collision.contacts.pairs[0].pointA.y, -5.0f, 1e-4f) << c.name;
    EXPECT_EQ(body.position, Vector2(0, -30)) << c.name; // detection moves nothing
  }
}

TEST(CollisionTest, ResolveAdvancesASweptBodyToTheFloor) {
  GameObject floor = makeFloor();
  GameObject body({0, -30}, {10, 10});
  body.velocity = {6, 50};
  Collision c(body, floor, 0.5f);
  ASSERT_TRUE(c.collided);
  c.resolve();
  // The body travels for 0.4 only: x = 6 * 0.4 = 2.4 and y = -30 + 50 * 0.4 = -10. Its sideways
  // speed survives, as the response acts along the normal alone.
  EXPECT_NEAR(body.position.x, 2.4f, 1e-4f);
  EXPECT_NEAR(body.position.y, -10.0f, 1e-4f);
  EXPECT_NEAR(body.velocity.x, 6.0f, 1e-4f);
  EXPECT_NEAR(body.velocity.y, 0.0f, 1e-4f);
}

TEST(CollisionTest, TwoMovableBodiesShareTheResponse) {
  struct Case {
    const char *name;
    Vector2 velocityA, velocityB, expectedA, expectedB;
  };
  // Both bodies have the same default mass, so the struck one takes half the speed and the total
  // momentum stays 100. Bodies already moving apart get no impulse, which would otherwise pull
  // them back together.
  const Case cases[] = {
      {"approaching stop together", {100, 0}, {-100, 0}, {0, 0}, {0, 0}},
      {"one at rest is struck", {100, 0}, {0, 0}, {50, 0}, {50, 0}},
      {"separating are left alone", {-100, 0}, {100, 0}, {-100, 0}, {100, 0}},
  };
  for (const Case &c : cases) {
    GameObject a({0, 0}, {50, 50});
    GameObject b({48, 0}, {50, 50});
    a.velocity = c.velocityA;
    b.velocity = c.velocityB;
    Collision collision(a, b, 0.0f);
    ASSERT_TRUE(collision.collided) << c.name;
    EXPECT_FLOAT_EQ(collision.normal.x, -1.0f) << c.name;
    collision.resolve();
    // The overlap is 25 - 23 = 2, and each body gives way by half of it.
    EXPECT_FLOAT_EQ(a.position.x, -1.0f) << c.name;
    EXPECT_FLOAT_EQ(b.position.x, 49.0f) << c.name;
    EXPECT_FLOAT_EQ(a.velocity.x, c.expectedA.x) << c.name;
    EXPECT_FLOAT_EQ(b.velocity.x, c.expectedB.x) << c.name;
    EXPECT_FLOAT_EQ(a.velocity.y, 0.0f) << c.name;
    EXPECT_FLOAT_EQ(b.velocity.y, 0.0f) << c.name;
  }
}

TEST(CollisionTest, RestitutionBounces) {
  GameObject floor = makeFloor();
  GameObject body({0, -28}, {50, 50});
  body.velocity = {0, 300};
  body.restitution = 0.5f;
  Collision c(body, floor, 0.0f);
  c.resolve();
  // Half of the 300 impact speed comes back, directed upward.
  EXPECT_FLOAT_EQ(body.velocity.y, -150.0f);
}

TEST(CollisionTest, AnOffCentreContactSpendsPartOfTheImpulseOnItsLeverArm) {
  // A 10 x 10 body of mass 2 and inertia 0.5 (so 1 / (inertia * mass) = 1),
  // sunk 1 deep into the left corner of a 10 x 10 floor: the contacts, taken
  // before the push-out, are (5, 1) and (3, 1); after it the body's centre is
  // at (0, -5), so the lever arm is (4, 6) and cross(rA, normal)^2 = 16.
  // jn = vn / (0.5 + 16); the body keeps all but 0.5 * |jn| of its fall.
  struct Case {
    float angularVelocity;
    float velocityY; // 300 + jn * 0.5, with vn = -300 - 4 * angularVelocity
  };
  // With no spin the body loses 300 / 33, about 9.09, and keeps 290.91. With a spin of 10 the
  // approach speed is 340, so it loses about 10.30 and keeps 289.70.
  const Case cases[] = {{0.0f, 300.0f - 300.0f / 33.0f}, {10.0f, 300.0f - 340.0f / 33.0f}};
  for (const Case &c : cases) {
    GameObject floor({8, 5}, {10, 10});
    floor.mass = 0.0f;
    GameObject body({0, -4}, {10, 10});
    body.mass = 2.0f;
    body.inertia = 0.5f;
    body.velocity = {0, 300};
    body.angularVelocity = c.angularVelocity;
    Collision collision(body, floor, 0.0f);
    ASSERT_TRUE(collision.collided);
    // The lever arm (4, 6) ends at (4, 1), the midpoint of the two contacts, so the figures hold
    // only if both are found.
    ASSERT_EQ(collision.contacts.count, 2);
    collision.resolve();
    EXPECT_FLOAT_EQ(body.position.y, -5.0f) << c.angularVelocity;
    EXPECT_NEAR(body.velocity.x, 0.0f, 1e-4f) << c.angularVelocity;
    EXPECT_NEAR(body.velocity.y, c.velocityY, 1e-3f) << c.angularVelocity;
    EXPECT_FLOAT_EQ(body.angularVelocity, c.angularVelocity) << "the response never turns a body";
  }
}

TEST(CollisionTest, TwoImmovableObjectsStayPutAndFinite) {
  GameObject a = makeFloor();
  GameObject b({0, 2}, {100, 10});
  b.mass = 0.0f;
  a.velocity = {0, 10};
  Collision c(a, b, 0.0f);
  ASSERT_TRUE(c.collided);
  // Both inverse masses are zero, so dividing by their sum would give infinity or NaN. The exact
  // comparisons below catch that too, since NaN equals nothing.
  c.resolve();
  EXPECT_EQ(a.position, Vector2(0, 0));
  EXPECT_EQ(b.position, Vector2(0, 2));
  EXPECT_EQ(a.velocity, Vector2(0, 10));
  EXPECT_EQ(b.velocity, Vector2(0, 0));
}

TEST(CollisionTest, ResolveWithoutContactDoesNothing) {
  GameObject a({0, 0}, {10, 10});
  GameObject b({100, 0}, {10, 10});
  a.velocity = {5, 0};
  Collision c(a, b, 0.0f);
  // Without contact bodyA stays null, so resolve has to return before it uses the bodies.
  c.resolve();
  EXPECT_EQ(a.velocity, Vector2(5, 0));
  EXPECT_EQ(a.position, Vector2(0, 0));
}

} // namespace
