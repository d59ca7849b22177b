// The object index behind findObjectAt: a grid of the platforms, one of the
// character bodies and one of the health packs.
#include "editor/LevelEditor.h"

#include "world/Box.h"
#include "world/Collision.h"

#include <algorithm>
#include <cmath>
#include <vector>

void LevelEditor::refreshObjectIndex() {
  const std::size_t counts[3] = {platforms.size(), characters.size(), healthPacks.size()};
  if (indexed_ && indexedRevision_ == revision_ && std::equal(counts, counts + 3, indexedCounts_)) return;
  // A box for each object; one moving at a speed that is not finite might
  // be met anywhere, so its box covers everything.
  const auto boxOf = [](const GameObject *object) {
    if (!object || !std::isfinite(object->velocity.x) || !std::isfinite(object->velocity.y))
      return Box::around(ConvexPolygon());
    return Box::around(object->shape);
  };
  std::vector<Box> boxes;
  for (const auto &platform : platforms) boxes.push_back(boxOf(platform.get()));
  platformIndex_.rebuild(boxes);
  boxes.clear();
  for (const auto &character : characters) boxes.push_back(boxOf(character->body.get()));
  bodyIndex_.rebuild(boxes);
  boxes.clear();
  for (const auto &pack : healthPacks) boxes.push_back(boxOf(pack.get()));
  packIndex_.rebuild(boxes);
  std::copy(counts, counts + 3, indexedCounts_);
  indexedRevision_ = revision_;
  indexed_ = true;
}

GameObject *LevelEditor::findObjectAt(const Vector2 &point) {
  Platform probe(point, Vector2(1.0f, 1.0f), "");
  const auto under = [&probe](GameObject &object) { return Collision(probe, object, 0.0f).collided; };
  // The index offers the objects near the point in list order, so the first
  // found is the one a search through the whole lists finds.
  refreshObjectIndex();
  const Box reach = Box::around(probe.shape).grown(0.0f);
  platformIndex_.query(reach, nearby_);
  for (const std::size_t i : nearby_)
    if (under(*platforms[i])) return platforms[i].get();
  bodyIndex_.query(reach, nearby_);
  for (const std::size_t i : nearby_) {
    const auto &character = characters[i];
    if (character->body && under(*character->body)) return character->body.get();
  }
  packIndex_.query(reach, nearby_);
  for (const std::size_t i : nearby_)
    if (under(*healthPacks[i])) return healthPacks[i].get();
  if (player && player->body && under(*player->body)) return player->body.get();
  return nullptr;
}
