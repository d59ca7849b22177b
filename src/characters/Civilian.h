// An unarmed human in a coloured shirt that wanders, jumps when stuck and
// runs from the bare slug; the slug's possible host. Owned by the level's
// character list.
#pragma once

#include "characters/Player.h"

class Civilian : public Player {
public:
  // A civilian of the level file: a new body with a random shirt colour.
  explicit Civilian(const Vector2 &position);
  // A civilian around a body the slug has left; the body's colours are kept.
  explicit Civilian(std::unique_ptr<SpriteObject> body);

  // The shirt (colour index 0 to 3) the level gives this civilian, or -1
  // when it drew one at random.
  int levelShirt = -1;
  // Wears the level's shirt (-1: keeps the one drawn).
  void wearShirt(int shirt);

  void behave(const std::vector<std::unique_ptr<Platform>> &platforms,
              const std::vector<std::unique_ptr<Player>> &characters, Player &player, float dt) override;
};
