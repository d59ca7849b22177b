// The level choice as a level maker uses it, through the engine's events:
// the campaign's levels, the player's own and the packs on the first page;
// a pack's page with what is wrong in it; playing a level or a pack and
// being told how it went; Edit; New level and New pack with names typed;
// scrolling a long list; the choice from the editor (Ctrl+O); files and
// folders dropped on the title menu.
#include "game/LevelBrowser.h"
#include "editor/LevelEditor.h"
#include "game/TitleState.h"
#include "play/PlayState.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

using Zeni::Event;
namespace Key = Zeni::Key;

namespace {

const char *const withBoss = "Far_Boss Player 100 500 Platform 400 600 2000 40 Platform Boss 5000 400 End";

// Rows' centres, and the buttons at the bottom.
int rowY(int slot) {
  return 85 + 43 * slot;
}
constexpr int rowX = 300, editX = 695, bottomY = 562, newLevelX = 220, newPackX = 580, backX = 400;

class LevelBrowserTest : public ::testing::Test {
protected:
  void SetUp() override {
    hx = std::make_unique<velquor_test::HeadlessEngine>();
    hx->push(std::make_shared<TitleState>());
    hx->step();
  }
  void TearDown() override {
    Zeni::get_Game().clear();
    hx.reset();
  }
  std::shared_ptr<LevelBrowser> open() {
    auto browser = std::make_shared<LevelBrowser>();
    hx->push(browser);
    hx->step();
    return browser;
  }
  void click(int x, int y) {
    hx->send(Event::mouse_move(x, y));
    hx->send(Event::mouse_down(1, x, y));
    hx->send(Event::mouse_up(1, x, y));
    hx->step();
  }
  void key(int sym) {
    hx->send(Event::key_down(sym));
    hx->send(Event::key_up(sym));
    hx->step();
  }
  void type(const std::string &text) {
    hx->send(Event::text_input(text));
    hx->step();
  }
  static std::string top() { return Zeni::get_Game().top_state()->trace_label(); }
  // The texts one frame draws, in order.
  std::vector<std::string> drawn() {
    hx->clearRecords();
    hx->step();
    std::vector<std::string> out;
    for (const Zeni::Text_Record &text : hx->video().texts) out.push_back(text.text);
    return out;
  }
  static std::vector<std::string> labels(const LevelBrowser &browser) {
    std::vector<std::string> out;
    for (const LevelBrowser::Entry &entry : browser.entries()) out.push_back(entry.label);
    return out;
  }
  std::unique_ptr<velquor_test::HeadlessEngine> hx;
};

bool anyHas(const std::vector<std::string> &texts, const std::string &part) {
  return std::any_of(texts.begin(), texts.end(),
                     [&](const std::string &t) { return t.find(part) != std::string::npos; });
}

} // namespace

TEST_F(LevelBrowserTest, TheFirstPageHoldsTheCampaignTheOwnLevelsAndThePacksAndAPackShowsItsLevels) {
  hx->dir().writeFile("levels/Level1.txt", "Downtown Player 0 0 End");
  hx->dir().writeFile("mylevels/Yard.txt", "Yard Player 0 0 End");
  hx->dir().writeFile("packs/harbour/pack.info", "Name Harbour Nights\nAuthor Ada\n");
  hx->dir().writeFile("packs/harbour/2-Lab.txt", "The_Lab Player 0 0 End");
  hx->dir().writeFile("packs/harbour/1-Docks.txt", "Docks Player 0 0 End");
  hx->dir().writeFile("packs/harbour/notes.md", "");
  ASSERT_EQ(::mkfifo((hx->dir().path() / "packs/harbour/3-Pipe.txt").c_str(), 0644), 0);
  auto browser = open();
  const std::vector<std::string> first = labels(*browser);
  ASSERT_EQ(first.size(), 5u);
  EXPECT_EQ(first[0], "Level 1: Downtown");
  EXPECT_EQ(first[3], "My levels");
  EXPECT_EQ(first[4], "Harbour Nights, by Ada");
  EXPECT_EQ(browser->entries()[3].detail, "1 level");
  EXPECT_EQ(browser->entries()[4].detail, "2 levels (!)");
  EXPECT_TRUE(browser->entries()[0].edit);
  EXPECT_FALSE(browser->entries()[4].edit);

  click(rowX, rowY(4));
  EXPECT_EQ(browser->page(), "packs/harbour");
  EXPECT_EQ(browser->heading, "Harbour Nights, by Ada");
  EXPECT_EQ(labels(*browser), (std::vector<std::string>{"Docks", "The Lab"}));
  EXPECT_TRUE(anyHas(browser->problems, "\"notes.md\" is not a level file"));
  EXPECT_TRUE(anyHas(browser->problems, "\"3-Pipe.txt\": a FIFO"));
  // Escape (and Back) go back to the first page, then off the screen.
  key(Key::Escape);
  EXPECT_EQ(browser->page(), "first");
  EXPECT_EQ(top(), "LevelBrowser");
  click(backX, bottomY);
  EXPECT_EQ(top(), "TitleState");
}

TEST_F(LevelBrowserTest, APacksLevelPlaysToThePacksEndAndTheChoiceSaysHowItWent) {
  hx->dir().writeFile("packs/p/pack.info", "Name P\n");
  hx->dir().writeFile("packs/p/1-a.txt", "First Player 0 0 End");
  hx->dir().writeFile("packs/p/2-b.txt", "Second Player 0 0 End");
  hx->dir().writeFile("packs/p/3-c.txt", withBoss);
  auto browser = open();
  click(rowX, rowY(4)); // the pack
  click(rowX, rowY(0)); // its first level: won at once (no boss)
  EXPECT_EQ(top(), "GameOver LevelComplete");
  key(Key::Return); // the second, won at once too
  EXPECT_EQ(top(), "GameOver LevelComplete");
  key(Key::Return);
  auto third = std::dynamic_pointer_cast<PlayState>(Zeni::get_Game().top_state());
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->levelFile, "packs/p/3-c.txt");
  EXPECT_TRUE(third->followingFiles.empty());
  third->score = 700;
  third->player->body->health = 0;
  hx->step();
  EXPECT_EQ(top(), "GameOver Lose");
  key(Key::Return);
  EXPECT_EQ(top(), "LevelBrowser");
  EXPECT_EQ(browser->message, "Lost on Far Boss, with 700 points.");

  // The last level alone, won: back here, with the points and the time.
  click(rowX, rowY(1));
  EXPECT_EQ(top(), "GameOver LevelComplete"); // the second, then the third follows
  key(Key::Return);
  auto last = std::dynamic_pointer_cast<PlayState>(Zeni::get_Game().top_state());
  ASSERT_NE(last, nullptr);
  for (auto &character : last->characters) character->toRemove = true;
  hx->step(2); // won; then the choice runs again and tells
  EXPECT_EQ(top(), "LevelBrowser");
  EXPECT_EQ(browser->message, "All 2 levels won, 0 points.");
  // A campaign level is not one of these: its run ends on the title menu.
  EXPECT_EQ(Zeni::get_Game().size(), 2u);
}

TEST_F(LevelBrowserTest, EditOpensTheLevelInTheEditorAndNewLevelAndNewPackAskForNames) {
  hx->dir().writeFile("mylevels/Yard.txt", "Yard Player 0 0 End");
  auto browser = open();
  click(editX, rowY(1)); // level 2 of the campaign, reached or not
  EXPECT_EQ(top(), "LevelEditor 2");
  key(Key::Escape);
  EXPECT_EQ(top(), "LevelBrowser");

  // New level on the first page: one of the player's own.
  click(newLevelX, bottomY);
  ASSERT_EQ(browser->asking(), LevelBrowser::Asking::LevelName);
  EXPECT_TRUE(Zeni::text_input_on());
  key(Key::P); // a letter's key is the field's, not the menu's
  type("Night ");
  type("Market");
  key(Key::Return);
  EXPECT_EQ(top(), "LevelEditor Night_Market.txt");
  EXPECT_FALSE(Zeni::text_input_on());
  EXPECT_EQ(hx->dir().readFile("mylevels/Night_Market.txt"), "Night_Market\nPlayer 150 537.5\nEnd");
  key(Key::Escape);
  EXPECT_EQ(top(), "LevelBrowser");
  click(rowX, rowY(3)); // My levels
  EXPECT_EQ(labels(*browser), (std::vector<std::string>{"Night Market", "Yard"}));
  click(backX, bottomY);

  // New pack: its name, then its author; then New level adds its first level.
  click(newPackX, bottomY);
  ASSERT_EQ(browser->asking(), LevelBrowser::Asking::PackName);
  {
    // The question is drawn over the list, not under it.
    const std::vector<std::string> shown = drawn();
    const auto question = std::find(shown.begin(), shown.end(), "Name of the new pack");
    const auto row = std::find(shown.begin(), shown.end(), "My levels");
    ASSERT_NE(question, shown.end());
    EXPECT_GT(question - shown.begin(), row - shown.begin());
  }
  type("Rooftops");
  key(Key::Return);
  ASSERT_EQ(browser->asking(), LevelBrowser::Asking::PackAuthor);
  type("Bo");
  key(Key::Return);
  EXPECT_EQ(browser->asking(), LevelBrowser::Asking::Nothing);
  EXPECT_EQ(browser->page(), "packs/Rooftops");
  EXPECT_EQ(browser->heading, "Rooftops, by Bo");
  EXPECT_EQ(top(), "LevelBrowser"); // the Return that answered did not go on
  click(newLevelX, bottomY);
  type("Chimneys");
  key(Key::Return);
  EXPECT_EQ(top(), "LevelEditor 1-Chimneys.txt");
  key(Key::Escape);
  EXPECT_EQ(browser->page(), "packs/Rooftops");
  EXPECT_EQ(labels(*browser), std::vector<std::string>{"Chimneys"});

  // Escape cancels the asking and only that.
  click(newLevelX, bottomY);
  type("x");
  key(Key::Escape);
  EXPECT_EQ(browser->asking(), LevelBrowser::Asking::Nothing);
  EXPECT_EQ(top(), "LevelBrowser");
  EXPECT_EQ(browser->page(), "packs/Rooftops");
}

TEST_F(LevelBrowserTest, ALongListScrollsByWheelPageAndArrows) {
  for (int i = 1; i <= 12; ++i)
    hx->dir().writeFile("mylevels/L" + std::to_string(i) + ".txt",
                        "L" + std::to_string(i) + " Player 0 0 End");
  auto browser = open();
  click(rowX, rowY(3));
  ASSERT_EQ(browser->entries().size(), 12u);
  EXPECT_EQ(browser->firstShown(), 0u);
  hx->send(Event::mouse_down(5, rowX, rowY(2)));
  hx->send(Event::mouse_up(5, rowX, rowY(2)));
  hx->step();
  EXPECT_EQ(browser->firstShown(), 1u);
  key(Key::PageDown);
  EXPECT_EQ(browser->firstShown(), 4u); // no further than the last page
  key(Key::PageUp);
  EXPECT_EQ(browser->firstShown(), 0u);
  // The arrows past the last row shown scroll one at a time (the first
  // shows the focus, on the first row).
  for (int i = 0; i < 8; ++i) key(Key::Down);
  EXPECT_EQ(browser->firstShown(), 0u);
  key(Key::Down);
  EXPECT_EQ(browser->firstShown(), 1u);
  key(Key::Return); // L9, which has no boss: won at once
  hx->step();
  EXPECT_EQ(browser->message.substr(0, 7), "L9 won:");
}

TEST_F(LevelBrowserTest, FromTheEditorTheChoiceOpensTheLevelInThatEditor) {
  hx->dir().writeFile("mylevels/Yard.txt", "Yard Player 0 0 End");
  hx->push(std::make_shared<LevelEditor>(1));
  hx->step();
  hx->send(Event::key_down(Key::O, Zeni::Mod::LCtrl));
  hx->send(Event::key_up(Key::O, Zeni::Mod::LCtrl));
  hx->step();
  ASSERT_EQ(top(), "LevelBrowser");
  auto browser = std::dynamic_pointer_cast<LevelBrowser>(Zeni::get_Game().top_state());
  EXPECT_EQ(browser->heading, "Edit another level");
  EXPECT_FALSE(browser->entries()[0].edit); // choosing is editing here
  EXPECT_TRUE(browser->entries()[2].enabled);
  click(rowX, rowY(3));
  click(rowX, rowY(0));
  EXPECT_EQ(top(), "LevelEditor Yard.txt");
  EXPECT_EQ(Zeni::get_Game().size(), 2u);
}

TEST_F(LevelBrowserTest, AFileDroppedOnTheTitleMenuOpensInTheChoiceAndJunkIsSaid) {
  hx->dir().writeFile("shared/Yard.txt", "Yard Player 0 0 End");
  hx->dir().writeFile("shared/pack/pack.info", "Name Shared\n");
  hx->dir().writeFile("shared/pack/1-a.txt", "A Player 0 0 End");
  hx->dir().writeFile("shared/picture.png", "");
  hx->send(Event::drop_file("shared/Yard.txt"));
  hx->step();
  ASSERT_EQ(top(), "LevelBrowser");
  auto browser = std::dynamic_pointer_cast<LevelBrowser>(Zeni::get_Game().top_state());
  EXPECT_EQ(labels(*browser), std::vector<std::string>{"Yard"});
  EXPECT_EQ(browser->heading, "Yard.txt");
  click(editX, rowY(0));
  EXPECT_EQ(top(), "LevelEditor Yard.txt");
  key(Key::C);
  click(400, 300);
  key(Key::Escape);
  // The choice says how leaving the editor went, under its heading (not the
  // title menu under its dimming, at the top).
  hx->clearRecords();
  hx->step();
  bool told = false;
  for (const Zeni::Text_Record &text : hx->video().texts)
    if (text.text == "Saved") {
      EXPECT_GT(text.position.y, 56.0f);
      told = true;
    }
  EXPECT_TRUE(told);
  EXPECT_NE(hx->dir().readFile("shared/Yard.txt").find("Civilian 400 300"), std::string::npos);

  hx->send(Event::drop_file("shared/pack"));
  hx->step();
  EXPECT_EQ(browser->heading, "Shared");
  EXPECT_EQ(labels(*browser), std::vector<std::string>{"A"});
  hx->send(Event::drop_file("shared/picture.png"));
  hx->step();
  EXPECT_TRUE(anyHas({browser->message}, "not a level file"));
  EXPECT_EQ(browser->heading, "Shared"); // what was shown stays
}
