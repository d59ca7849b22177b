// A hostile agent with a red slug on its head and a weapon chosen by its
// colour index; it keeps apart from other agents, shoots the player when
// level with it and climbs towards it. Owned by the level's character list.
#pragma once

#include "characters/Player.h"

class Enemy : public Player {
public:
  explicit Enemy(const Vector2 &position);

  void behave(const std::vector<std::unique_ptr<Platform>> &platforms,
              const std::vector<std::unique_ptr<Player>> &characters, Player &player, float dt) override;

protected:
  // The behaviour step shared with the boss, which differs in these figures.
  struct Tactics {
    float fireDelay;     // seconds since the last shot before shooting again
    float levelRange;    // vertical distance below which the player is level
    bool chargeAtPlayer; // the move set with a shot: towards the player, or random
  };
  void pursue(const std::vector<std::unique_ptr<Player>> &characters, Player &player, float dt,
              const Tactics &tactics);
};
