// The brain slug's body: 25 x 25 pixels, 70 health. Layer 0 is the tinted
// slug frame ("BrainSlug1"/"BrainSlug2"), layer 1 the eye.
#pragma once

#include "characters/SpriteObject.h"

class BrainSlug : public SpriteObject {
public:
  explicit BrainSlug(const Vector2 &position);

  // Crawl frames on the ground, upside down when dead, then moves.
  void update(float dt) override;
};
