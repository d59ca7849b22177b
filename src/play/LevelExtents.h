// A level's extents: the box around the player's body, the platforms and the
// character bodies (health packs do not count), in world pixels (y down).
// The play state lays its walls, ground and backdrop around it, the editor
// its ground and backdrop, and the level checks find the street's top (its
// bottom) with it.
#pragma once

#include "world/Box.h"

#include <memory>
#include <vector>

class GameObject;
class Platform;
class Player;

// Grows from the first object's box; an edge that is not a number (an empty
// shape, a NaN vertex) leaves the extents as they were, and an edge of the
// extents that is not a number takes the next object's.
class LevelExtents {
public:
  explicit LevelExtents(const GameObject &first);
  void include(const GameObject &object);
  const Box &box() const { return box_; }

private:
  Box box_;
};

// The extents of the level: the player's body, then each platform and each
// character's body.
Box levelExtents(const Player &player, const std::vector<std::unique_ptr<Platform>> &platforms,
                 const std::vector<std::unique_ptr<Player>> &characters);
