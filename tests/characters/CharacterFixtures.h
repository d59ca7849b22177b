// Shared pieces of the character tests: a headless engine for the whole run
// (the colour database and draw recording), and small level fixtures.
#pragma once

#include "characters/Civilian.h"
#include "characters/Player.h"
#include "support/TestEnvironment.h"
#include "world/Platform.h"

#include <memory>
#include <vector>

namespace character_test {

// The engine started once for every character test.
velquor_test::HeadlessEngine &engine();

inline std::unique_ptr<Platform> platform(Vector2 centre, Vector2 size) {
  return std::make_unique<Platform>(centre, size, "Platform");
}

// The player's slug already riding a host made from a civilian of colour at
// position.
std::unique_ptr<Player> playerInHost(Vector2 position, int colour);

// Float vector comparison with a message naming both values.
#define EXPECT_VECTOR_NEAR(actual, expectedX, expectedY, tolerance)                                          \
  do {                                                                                                       \
    const Vector2 actual_value = (actual);                                                                   \
    EXPECT_NEAR(actual_value.x, (expectedX), (tolerance));                                                   \
    EXPECT_NEAR(actual_value.y, (expectedY), (tolerance));                                                   \
  } while (0)

} // namespace character_test
