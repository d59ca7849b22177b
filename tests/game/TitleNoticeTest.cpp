#include "editor/LevelEditor.h"
#include "engine/Events.h"
#include "game/TitleState.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> textsOfAFrame(velquor_test::HeadlessEngine &hx) {
  // Old records are dropped first, so the result holds the texts of exactly one frame. That frame
  // also handles an event sent just before the call.
  hx.clearRecords();
  hx.step();
  std::vector<std::string> out;
  for (const Zeni::Text_Record &t : hx.video().texts) out.push_back(t.text);
  return out;
}

// An editor of level 1 with one health pack added, so that leaving saves.
std::shared_ptr<LevelEditor> changedEditor() {
  auto editor = std::make_shared<LevelEditor>(1);
  LevelEditor::Edit add;
  add.kind = LevelEditor::Edit::Kind::Insert;
  add.group = LevelEditor::Group::HealthPacks;
  add.index = editor->healthPacks.size();
  add.after.keyword = "HealthPack";
  add.after.position = Vector2(10.0f, 20.0f);
  editor->applyEdit(add);
  return editor;
}

bool shows(const std::vector<std::string> &texts, const std::string &part) {
  return std::any_of(texts.begin(), texts.end(),
                     [&](const std::string &t) { return t.find(part) != std::string::npos; });
}

} // namespace

// Leaving the editor uncovers the menu, which says how the save on leaving
// went for a few seconds: "Saved", or why not and where the edits are.
TEST(TitleNotice, TheMenuSaysHowTheSaveOnLeavingTheEditorWent) {
  velquor_test::HeadlessEngine hx;
  hx.push(std::make_shared<TitleState>());
  EXPECT_FALSE(shows(textsOfAFrame(hx), "Saved"));

  hx.push(changedEditor());
  hx.step();
  hx.send(Zeni::Event::key_down(Zeni::Key::Escape));
  EXPECT_TRUE(shows(textsOfAFrame(hx), "Saved"));
  hx.step(6000 / 16);
  EXPECT_FALSE(shows(textsOfAFrame(hx), "Saved"));

  std::filesystem::permissions("levels/Level1.txt", std::filesystem::perms::owner_read);
  hx.push(changedEditor());
  hx.step();
  hx.send(Zeni::Event::key_down(Zeni::Key::Escape));
  const std::vector<std::string> texts = textsOfAFrame(hx);
  EXPECT_TRUE(shows(texts, "Could not save")) << texts.size();
  EXPECT_TRUE(shows(texts, "recovery"));
}
