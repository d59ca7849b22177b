#include "play/LevelExtents.h"

#include "characters/Player.h"
#include "world/GameObject.h"
#include "world/Platform.h"

#include <cmath>

LevelExtents::LevelExtents(const GameObject &first) : box_(Box::around(first.shape)) {}

void LevelExtents::include(const GameObject &object) {
  const Box b = Box::around(object.shape);
  // Comparisons with NaN are false: an edge of b that is not a number
  // changes nothing, and one of the extents is replaced by the first number.
  if (b.left < box_.left || std::isnan(box_.left)) box_.left = b.left;
  if (b.right > box_.right || std::isnan(box_.right)) box_.right = b.right;
  if (b.top < box_.top || std::isnan(box_.top)) box_.top = b.top;
  if (b.bottom > box_.bottom || std::isnan(box_.bottom)) box_.bottom = b.bottom;
}

Box levelExtents(const Player &player, const std::vector<std::unique_ptr<Platform>> &platforms,
                 const std::vector<std::unique_ptr<Player>> &characters) {
  LevelExtents extents(*player.body);
  for (const auto &platform : platforms)
    if (platform) extents.include(*platform);
  for (const auto &character : characters)
    if (character && character->body) extents.include(*character->body);
  return extents.box();
}
