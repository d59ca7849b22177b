// The human body shared by civilians, the player's host, agents and the boss:
// 75 x 150 pixels (100 x 200 for the boss) with a collision box narrowed to
// the figure, 80 health. Layer 0 is the shirt overlay, layer 1 the frame.
#pragma once

#include "characters/SpriteObject.h"

class Person : public SpriteObject {
public:
  explicit Person(const Vector2 &position);

  // Chooses the frame (walk cycle, jump, boss spin, death) then moves.
  void update(float dt) override;
  // The arm of the armed looks ("Agent", "PersonWeapon").
  void drawExtras() const override;
};
