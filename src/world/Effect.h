// A flip-book animation at a point (pixels, seconds): the first texture layer
// steps through frameNames every frameDuration. Owned by the play state's
// effect list, which destroys it once isFinished().
#pragma once

#include "world/GameObject.h"

#include <string>
#include <vector>

class Effect : public GameObject {
public:
  float frameTimer = 0.0f;
  float frameDuration = 0.0f;
  int frameIndex = 0;
  std::vector<std::string> frameNames;

  Effect(const Vector2 &position, const Vector2 &size);

  // The next frame once more than frameDuration has gathered; then the motion step.
  void update(float dt) override;
  bool isFinished() const;
};
