// The level's last opponent: a 100 x 200, 300-health agent with a yellow
// rider and no weapon, whose attack is a 0.65 s charge in a 150 x 150 shape.
// Owned by the level's character list.
#pragma once

#include "characters/Enemy.h"

class Boss : public Enemy {
public:
  explicit Boss(const Vector2 &position);

  // The character update, then the end of a charge after 0.65 s.
  void update(float dt) override;
  void behave(const std::vector<std::unique_ptr<Platform>> &platforms,
              const std::vector<std::unique_ptr<Player>> &characters, Player &player, float dt) override;

  // The charge the attack step starts instead of firing: upright and still
  // if spinning, "Boss1Attack", 1.5 times the walk speed, 150 x 150.
  void startCharge();
};
