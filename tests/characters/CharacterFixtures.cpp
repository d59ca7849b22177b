/*
 * Starts one headless engine before the first test, drops it after the last, and builds a player
 * already riding a host.
 */
#include "CharacterFixtures.h"

#include <gtest/gtest.h>

namespace character_test {
namespace {
std::unique_ptr<velquor_test::HeadlessEngine> theEngine;

class CharacterEnvironment : public ::testing::Environment {
public:
  void SetUp() override { theEngine = std::make_unique<velquor_test::HeadlessEngine>(); }
  void TearDown() override { theEngine.reset(); }
};

// GoogleTest takes ownership of the environment and deletes it.
[[maybe_unused]] const ::testing::Environment *const environment =
    ::testing::AddGlobalTestEnvironment(new CharacterEnvironment);
} // namespace

// Valid only between SetUp and TearDown.
velquor_test::HeadlessEngine &engine() {
  return *theEngine;
}

std::unique_ptr<Player> playerInHost(Vector2 position, int colour) {
  auto player = std::make_unique<Player>(position);
  Civilian civilian(position);
  civilian.setColour(colour);
  player->possess(civilian);
  return player;
}

} // namespace character_test
