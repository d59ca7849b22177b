// The editor finds the object under the pointer through an index of boxes;
// whatever the edits, undos and redos before, it must find what a search
// through the whole lists finds.
#include "editor/LevelEditor.h"

#include "support/EditorDriver.h"
#include "world/Collision.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

GameObject *searchEverything(LevelEditor &e, const Vector2 &point) {
  Platform probe(point, Vector2(1.0f, 1.0f), "");
  const auto under = [&probe](GameObject &object) { return Collision(probe, object, 0.0f).collided; };
  for (const auto &platform : e.platforms)
    if (under(*platform)) return platform.get();
  for (const auto &character : e.characters)
    if (character->body && under(*character->body)) return character->body.get();
  for (const auto &pack : e.healthPacks)
    if (under(*pack)) return pack.get();
  if (e.player && e.player->body && under(*e.player->body)) return e.player->body.get();
  return nullptr;
}

// Every 7 pixels over the starting view and a margin around it.
void expectSameEverywhere(LevelEditor &e, const std::string &after) {
  for (int y = -50; y < 650; y += 7)
    for (int x = -50; x < 850; x += 7) {
      const Vector2 point(static_cast<float>(x), static_cast<float>(y));
      ASSERT_EQ(e.findObjectAt(point), searchEverything(e, point))
          << "at " << x << ", " << y << " after " << after;
    }
}

TEST(EditorObjectIndex, FindsWhatTheWholeListsGiveAfterEveryKindOfEdit) {
  velquor_test::EditorDriver d("Overlaps\nPlayer 400 300\n"
                               "Platform 300 400 300 40 Platform\n"
                               "Platform 320 410 60 60 Platform\n"
                               "Civilian 300 370\nEnemy 330 370\nBoss 600 300\n"
                               "HealthPack 310 390\nHealthPack 700 500\n"
                               "Platform 9000 300 5000 40 Platform\nEnd");
  LevelEditor &e = *d.editor;
  expectSameEverywhere(e, "opening");

  // Drag the small platform away, a step at a time.
  d.press(1, 320, 430);
  for (int x = 330; x <= 520; x += 10) d.move(x, 430);
  d.release(1, 520, 430);
  expectSameEverywhere(e, "a drag");

  d.click(3, 600, 300); // deletes the boss
  expectSameEverywhere(e, "a deletion");

  d.key(Zeni::Key::B, true);
  d.click(1, 150, 150); // adds a boss on empty space
  expectSameEverywhere(e, "an addition");

  ASSERT_TRUE(e.undo());
  expectSameEverywhere(e, "an undo");
  ASSERT_TRUE(e.undo());
  expectSameEverywhere(e, "a second undo");
  ASSERT_TRUE(e.redo());
  expectSameEverywhere(e, "a redo");
  // Back over the deletion to the drag: the platform is found where it is
  // again, not where the drag had put it.
  ASSERT_TRUE(e.undo());
  ASSERT_TRUE(e.undo());
  expectSameEverywhere(e, "undoing the drag");
  ASSERT_TRUE(e.redo());
  expectSameEverywhere(e, "redoing the drag");
}

} // namespace
