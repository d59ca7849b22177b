// A level's side file: its backdrop pictures, its music and its signs, read
// from data beside the level and shown by the play state as its data names.
#include "play/LevelScene.h"

#include "engine/Databases.h"
#include "engine/Events.h"
#include "engine/Preferences.h"
#include "engine/Sound.h"
#include "play/LevelFile.h"
#include "play/PlayState.h"
#include "play/SignDrawing.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

using velquor_test::HeadlessEngine;
using velquor_test::TempWorkDir;

TEST(LevelScene, RecordsAreReadLineByLineAndCommentsAndBlankLinesSkipped) {
  TempWorkDir dir; // sounds/ of the shipped data, for the music's name
  // Double spaces, a tab, a trailing space, a carriage return and an indent are mixed in on
  // purpose, and none of them may end up in a name or a sign's text.
  const LevelScene scene = parseScene("# the harbour\n"
                                      "\n"
                                      "Backdrop  HarbourNear\tHarbourFar \n"
                                      "Music BossMusic\r\n"
                                      "Sign 120 -40.5 Jump with {jump}|then leap: {latch}\n"
                                      "   Sign 1e3 +7 [HealthPack]  heals  \n",
                                      "x.scene");
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(scene.problems.empty()) << scene.problems.front();
  EXPECT_EQ(scene.nearBackdrop, "HarbourNear");
  EXPECT_EQ(scene.farBackdrop, "HarbourFar");
  // The record holds a bare name; the reader adds the folder and the extension.
  EXPECT_EQ(scene.music, "sounds/BossMusic.ogg");
  ASSERT_EQ(scene.signs.size(), 2u);
  EXPECT_FLOAT_EQ(scene.signs[0].position.x, 120.0f);
  EXPECT_FLOAT_EQ(scene.signs[0].position.y, -40.5f);
  // The text is kept raw here. Braces, brackets and the bar get their meaning only when layoutSign
  // splits it.
  EXPECT_EQ(scene.signs[0].text, "Jump with {jump}|then leap: {latch}");
  EXPECT_EQ(scene.signs[0].line, 5);
  EXPECT_FLOAT_EQ(scene.signs[1].position.x, 1000.0f);
  // Blanks around the text go, but the two spaces inside it stay.
  EXPECT_EQ(scene.signs[1].text, "[HealthPack]  heals");
}

TEST(LevelScene, AnEmptyOrAbsentSceneHasTheDefaults) {
  TempWorkDir dir;
  // An empty text and a missing file must come out alike. Having no side file is a normal case and
  // is not reported as a problem.
  for (const LevelScene &scene : {parseScene("", "x"), readScene("levels/Nothing.scene")}) {
    EXPECT_EQ(scene.nearBackdrop, "Background1");
    EXPECT_EQ(scene.farBackdrop, "Background2");
    EXPECT_EQ(scene.music, "sounds/BackgroundMusic.ogg");
    EXPECT_TRUE(scene.signs.empty());
    EXPECT_TRUE(scene.problems.empty());
  }
}

// A line that cannot be used is skipped with its line number; what it would
// have changed keeps its default, and the lines around it still count.
TEST(LevelScene, ALineThatCannotBeUsedIsSkippedAndNamed) {
  TempWorkDir dir;
  // One byte over the bound, so the longest text still allowed is not what this case tests.
  const std::string longText(LevelScene::maxTextBytes + 1, 'a');
  const struct {
    const char *name;
    std::string line;
    std::string why;
  } cases[] = {
      {"unknown record", "Signpost 1 2 hello", "unknown record \"Signpost\""},
      {"record names are case-sensitive", "sign 1 2 hello", "unknown record \"sign\""},
      {"sign without text", "Sign 1 2", "a sign's text"},
      {"sign without y", "Sign 1", "a sign needs its x and y"},
      {"x not a whole number", "Sign 12x 2 hi", "a sign needs its x and y"},
      {"not finite", "Sign nan 2 hi", "a sign needs its x and y"},
      {"out of range", "Sign 1 1e30 hi", "a sign needs its x and y"},
      {"text too long", "Sign 1 2 " + longText, "at most 400 bytes"},
      {"control character",
       "Sign 1 2 a\x01"
       "b",
       "a sign's text"},
      {"one backdrop name", "Backdrop HarbourNear", "two textures"},
      {"three backdrop names", "Backdrop A B C", "two textures"},
      {"music as a path", "Music ../../etc/passwd", "music needs one name"},
      {"music with a folder", "Music sounds/BossMusic", "music needs one name"},
      {"music not shipped", "Music NoSuchLoop", "there is no music sounds/NoSuchLoop.ogg"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const LevelScene scene =
        parseScene("Sign 5 6 before\n" + c.line + "\nSign 7 8 after\n", "levels/L.scene");
    ASSERT_EQ(scene.problems.size(), 1u);
    // With a start position of 0, rfind can match only at the front, so a result of 0 means that
    // the message begins with the file and line.
    EXPECT_EQ(scene.problems[0].rfind("levels/L.scene:2: ", 0), 0u) << scene.problems[0];
    EXPECT_NE(scene.problems[0].find(c.why), std::string::npos) << scene.problems[0];
    ASSERT_EQ(scene.signs.size(), 2u);
    EXPECT_EQ(scene.signs[1].text, "after");
    // The cases with one and three backdrop names must not set half a pair, and a refused music
    // record must leave the default loop in place.
    EXPECT_EQ(scene.nearBackdrop, "Background1");
    EXPECT_EQ(scene.music, "sounds/BackgroundMusic.ogg");
  }
}

TEST(LevelScene, SignsStopAtTheirBound) {
  std::string text;
  // The "<=" writes one sign more than the bound, 501 for a bound of 500. The last one is dropped
  // and gives the single problem expected below.
  for (std::size_t i = 0; i <= LevelScene::maxSigns; ++i) text += "Sign 0 0 s\n";
  const LevelScene scene = parseScene(text, "many");
  EXPECT_EQ(scene.signs.size(), LevelScene::maxSigns);
  ASSERT_EQ(scene.problems.size(), 1u);
  EXPECT_NE(scene.problems[0].find("more than 500 signs"), std::string::npos);
}

// Anything but a regular file of a sane size gives the defaults, never a
// hang, and says what is in the way.
TEST(LevelScene, AFileThatIsNoSceneGivesTheDefaultsAndSaysWhy) {
  TempWorkDir dir;
  // This also creates levels/ itself, which mkfifo needs, as it makes no parent folders.
  std::filesystem::create_directories("levels/Folder.scene");
  // Opening a pipe to read normally blocks until something opens it to write, and nothing here
  // does. A reader that opened it without looking at its type first would stop the whole test run.
  ASSERT_EQ(mkfifo("levels/Pipe.scene", 0600), 0);
  // The content is one long comment line, which would parse without complaint, so the reported
  // problem can come only from the size.
  dir.writeFile("levels/Big.scene", std::string(LevelScene::maxBytes + 1, '#'));
  for (const char *path : {"levels/Folder.scene", "levels/Pipe.scene", "levels/Big.scene"}) {
    SCOPED_TRACE(path);
    const LevelScene scene = readScene(path);
    ASSERT_EQ(scene.problems.size(), 1u);
    EXPECT_NE(scene.problems[0].find(path), std::string::npos) << scene.problems[0];
    EXPECT_EQ(scene.nearBackdrop, "Background1");
    EXPECT_TRUE(scene.signs.empty());
  }
}

// The extension is replaced where there is one and added where there is none, and the folder is
// kept: levels/Odd becomes levels/Odd.scene.
TEST(LevelScene, TheSideFileLiesBesideTheLevelFile) {
  EXPECT_EQ(sceneFileFor("levels/Level1.txt"), "levels/Level1.scene");
  EXPECT_EQ(sceneFileFor("/home/a/pack/Bridge.txt"), "/home/a/pack/Bridge.scene");
  EXPECT_EQ(sceneFileFor("levels/Odd"), "levels/Odd.scene");
}

// ---------------------------------------------------------------- in play

class ScenePlay : public ::testing::Test {
protected:
  void SetUp() override { engine = std::make_unique<HeadlessEngine>(); }
  // Both files are written before the play state is built, because it takes its level and scene
  // from them. A second call overwrites them and returns a new state. The default level has a
  // far-off boss, since a level without one is won at once.
  std::shared_ptr<PlayState> level(const std::string &scene,
                                   const std::string &file = "Scene Player 100 500 Boss 5000 400 End") {
    engine->dir().writeFile(levelFileName(1), file);
    engine->dir().writeFile("levels/Level1.scene", scene);
    auto ps = std::make_shared<PlayState>(1, 0);
    ps->player->hurtTimer = 3.0f;
    return ps;
  }
  // The tests hold their play states in local variables, which are destroyed before this engine
  // is. A state kept in the fixture would need to be declared after it.
  std::unique_ptr<HeadlessEngine> engine;
};

TEST_F(ScenePlay, TheBackdropAndTheMusicAreTheOnesTheSceneNames) {
  auto ps = level("Backdrop Ground HealthPack\nMusic BossMusic\n");
  // The record names the near picture first, but the bands are stored the other way round: "Ground
  // HealthPack" puts HealthPack at index 0 and Ground at index 1.
  EXPECT_EQ((*ps->backdrop)[0].get_Material().texture, "HealthPack"); // the far band first
  EXPECT_EQ((*ps->backdrop)[1].get_Material().texture, "Ground");
  ps->chooseMusic();
  EXPECT_EQ(Zeni::get_Sound().BGM_path(), "sounds/BossMusic.ogg");
  // A backdrop picture that is not installed shows the engine's stand-in.
  ps = level("Backdrop NoSuchPicture Background2\n");
  EXPECT_EQ((*ps->backdrop)[1].get_Material().texture, Zeni::missing_texture_name);
}

// Each shipped level names its own backdrop pair and music loop, none of
// them the title menu's, all installed, and the play state uses them.
TEST(ShippedScenes, EachLevelHasItsOwnBackdropAndMusic) {
  HeadlessEngine engine;
  // Sets drop duplicates, so after three levels a size of 3 proves that no two levels share a
  // name; one shared picture would leave 2.
  std::set<std::string> nears, fars, loops;
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    // The level and its scene are copied from the shipped data into the temporary folder, so the
    // test checks the real files.
    engine.dir().copyLevel("Level" + std::to_string(n) + ".txt");
    engine.dir().copyLevel("Level" + std::to_string(n) + ".scene");
    const LevelScene scene = readScene(sceneReadPath(n));
    EXPECT_TRUE(scene.problems.empty()) << scene.problems.front();
    EXPECT_TRUE(Zeni::get_Textures().contains(scene.nearBackdrop));
    EXPECT_TRUE(Zeni::get_Textures().wraps(scene.nearBackdrop));
    EXPECT_TRUE(Zeni::get_Textures().wraps(scene.farBackdrop));
    nears.insert(scene.nearBackdrop);
    fars.insert(scene.farBackdrop);
    loops.insert(scene.music);
    PlayState ps(n, 0);
    EXPECT_EQ(ps.backdrop->operator[](1).get_Material().texture, scene.nearBackdrop);
    EXPECT_EQ(ps.backdrop->operator[](0).get_Material().texture, scene.farBackdrop);
    ps.chooseMusic();
    EXPECT_EQ(Zeni::get_Sound().BGM_path(), scene.music);
  }
  EXPECT_EQ(nears.size(), 3u);
  EXPECT_EQ(fars.size(), 3u);
  EXPECT_EQ(loops.size(), 3u);
  EXPECT_EQ(loops.count("sounds/BossMusic.ogg"), 0u);
  EXPECT_EQ(loops.count("sounds/BackgroundMusic.ogg"), 0u); // the title menu's own
}

TEST_F(ScenePlay, SignsNearThePlayerAreDrawnWithTheirKeysAndPictures) {
  // The player starts at x 100. The first and third signs stand 200 to the right and must show,
  // while the second is 1100 away and must not.
  auto ps = level("Sign 300 400 Leap: {latch} when [LeapMarker] shows|or walk {left}\n"
                  "Sign 1200 400 Far off\n"
                  "Sign 300 300 {nothing} stays as it is\n");
  // Drops what was recorded before, so that the lists below hold this one frame only.
  engine->clearRecords();
  ps->render();
  std::vector<std::string> texts;
  for (const auto &t : engine->video().texts) {
    // Pieces keep the spaces that part them from their neighbours, so they are trimmed before
    // comparing. A piece of spaces alone becomes an empty string, as substr would throw on npos.
    const std::size_t first = t.text.find_first_not_of(' ');
    texts.push_back(
        first == std::string::npos ? "" : t.text.substr(first, t.text.find_last_not_of(' ') - first + 1));
  }
  // The bar and the known marks split the text into pieces, with K and A as the default keys for
  // {latch} and {left}. An unknown name in braces stays in its piece as plain text.
  for (const char *piece : {"Leap:", "K", "when", "shows", "or walk", "A", "{nothing} stays as it is"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), piece), texts.end()) << piece;
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "Far off"), texts.end());
  const auto &draws = engine->video().draws;
  // The height test takes only a picture whose top lies above the sign's own y of 400.
  const auto picture = std::find_if(draws.begin(), draws.end(), [](const auto &d) {
    return d.texture == "LeapMarker" && d.upper_left.y < 400.0f;
  });
  ASSERT_NE(picture, draws.end());
  // The picture sits within a line of text, not at its middle, so its centre may lie up to 150 to
  // either side of the sign's x.
  EXPECT_NEAR((picture->upper_left.x + picture->lower_right.x) / 2.0f, 300.0f, 150.0f);
}

// A sign names the key the player has bound to the action, as it is now.
TEST_F(ScenePlay, SignsNameTheKeysAsBound) {
  auto ps = level("Sign 300 400 Leap {latch} jump {jump} fire {fire} walk {left} {right} pause {pause}\n");
  // Each call renders a fresh frame and returns the key names in drawing order, which here follows
  // their order in the text.
  const auto keysDrawn = [&] {
    engine->clearRecords();
    ps->render();
    std::vector<std::string> keys;
    for (const auto &t : engine->video().texts)
      if (t.font == signFont && t.justify == 1) keys.push_back(t.text); // the caps' names are centred
    return keys;
  };
  EXPECT_EQ(keysDrawn(), (std::vector<std::string>{"K", "Space", "J", "A", "D", "P"}));
  Zeni::Bindings bindings = Zeni::default_bindings();
  Zeni::bind_key(bindings, Zeni::Action::Leap, 'l');
  Zeni::bind_key(bindings, Zeni::Action::Jump, Zeni::Key::W);
  Zeni::bind_key(bindings, Zeni::Action::Walk_Left, Zeni::Key::Left);
  // The same play state is drawn again after this, so the new names appear only if keys are looked
  // up while drawing and not stored when the level loads.
  Zeni::set_bindings(bindings);
  EXPECT_EQ(keysDrawn(), (std::vector<std::string>{"L", "W", "J", "Left", "D", "P"}));
}

TEST(SignLayout, LinesPiecesAndWidths) {
  HeadlessEngine engine;
  const Zeni::Font &font = Zeni::get_Fonts()[signFont];
  // The spaces next to the key belong to the text pieces and must survive, or the words would
  // touch the key's cap.
  const SignLayout one = layoutSign("Jump {jump} now", font);
  ASSERT_EQ(one.lines.size(), 1u);
  ASSERT_EQ(one.lines[0].pieces.size(), 3u);
  EXPECT_EQ(one.lines[0].pieces[0].text, "Jump ");
  EXPECT_EQ(one.lines[0].pieces[1].kind, SignPiece::Kind::Key);
  EXPECT_EQ(one.lines[0].pieces[1].text, "Space");
  EXPECT_EQ(one.lines[0].pieces[2].text, " now");
  // Pieces follow one another left to right; the board holds the widest line.
  for (std::size_t i = 1; i < 3; ++i)
    EXPECT_GE(one.lines[0].pieces[i].x, one.lines[0].pieces[i - 1].x + one.lines[0].pieces[i - 1].width);
  const SignLayout two = layoutSign(" a | longer line ", font);
  ASSERT_EQ(two.lines.size(), 2u);
  EXPECT_EQ(two.lines[0].pieces[0].text, "a");
  EXPECT_EQ(two.lines[1].pieces[0].text, "longer line");
  // The board is wider than its widest line, which leaves a margin around the text.
  EXPECT_GT(two.width, two.lines[1].width);
  EXPECT_GT(two.height, 2.0f * two.lineHeight - 1.0f);
  // An unclosed brace or bracket is only text.
  const SignLayout open = layoutSign("a {latch and [b", font);
  // A single piece means that the failed marks did not split the text either.
  ASSERT_EQ(open.lines[0].pieces.size(), 1u);
  EXPECT_EQ(open.lines[0].pieces[0].text, "a {latch and [b");
}

} // namespace
