/*
 * Loads textures, fonts, sounds and colours from small lists and assets in a temporary folder, and
 * checks both what the databases answer and the error each kind of damage gives. A test hands the
 * engine a callback that fills and then damages the folder, and calls a getter such as
 * get_Textures() while that engine is alive. The getters take no engine argument, so the engine
 * object has to stay in scope around them even where nothing else uses it. Faults arrive as
 * Zeni::Error, whose text is searched for the name or file at fault.
 */
#include "engine/Databases.h"
#include "engine/Engine.h"
#include "engine/Error.h"
#include "engine/Gamestate.h"
#include "engine/Video.h"
#include "support/TestEnvironment.h"
#include "support/TinyAssets.h"
#include "support/WindowedEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using velquor_test::HeadlessEngine;
using velquor_test::TempWorkDir;

namespace {

// The message of the Error that action throws, or "" when none.
std::string errorOf(const std::function<void()> &action) {
  // Only Zeni::Error is turned into text; another exception type passes through and fails the
  // test. With no throw the result is "", in which no name can be found, so a missing error fails
  // the callers' searches too.
  try {
    action();
  } catch (const Zeni::Error &e) {
    return e.what();
  }
  return "";
}

// The tiny assets are written before change runs, so change can remove or overwrite them; the
// other way round its damage would be written over. The lambda holds change by reference, which is
// valid only while this call lasts.
HeadlessEngine engineWith(const std::function<void(TempWorkDir &)> &change) {
  return HeadlessEngine(velquor_test::headlessOptions(), false, [&](TempWorkDir &dir) {
    velquor_test::writeTinyAssets(dir);
    change(dir);
  });
}

} // namespace

TEST(DatabasesTest, LoadsEveryDatabaseByName) {
  HeadlessEngine engine(velquor_test::headlessOptions(), false, velquor_test::writeTinyAssets);
  EXPECT_TRUE(Zeni::get_Textures().contains("TitleScreen"));
  EXPECT_FALSE(Zeni::get_Textures().wraps("TitleScreen"));
  EXPECT_TRUE(Zeni::get_Textures().wraps("Tile"));
  EXPECT_EQ(Zeni::get_Textures().size("TitleScreen"), Zeni::Point2i(8, 6));
  EXPECT_TRUE(Zeni::get_Fonts().contains("titleButton"));
  // Lengths are in seconds and compared to within a millisecond.
  EXPECT_NEAR(Zeni::get_Sounds().length("Short"), 0.25, 1e-3);
  EXPECT_NEAR(Zeni::get_Sounds().length("Long"), 2.0, 1e-3);
  // Alpha comes first in Color, so opaque red is 1, 1, 0, 0.
  EXPECT_EQ(Zeni::get_Colors()["red"], Zeni::Color(1.0f, 1.0f, 0.0f, 0.0f));
  EXPECT_EQ(Zeni::get_Colors()["white"], Zeni::Color());
  // Pins the number of colours in the tiny assets; adding one there means changing this count.
  EXPECT_EQ(Zeni::get_Colors().names().size(), 6u);
}

TEST(DatabasesTest, AMissingNameIsAnErrorNamingIt) {
  HeadlessEngine engine(velquor_test::headlessOptions(), false, velquor_test::writeTinyAssets);
  // The lookups are wrapped in lambdas so that they throw inside errorOf and not while this table
  // is built.
  const std::pair<std::string, std::function<void()>> lookups[] = {
      {"NoTexture", [] { Zeni::get_Textures().size("NoTexture"); }},
      {"NoFont", [] { Zeni::get_Fonts()["NoFont"]; }},
      {"NoSound", [] { Zeni::get_Sounds().length("NoSound"); }},
      {"NoColor", [] { Zeni::get_Colors()["NoColor"]; }},
  };
  for (const auto &[name, lookup] : lookups) EXPECT_NE(errorOf(lookup).find(name), std::string::npos) << name;
}

// In a window the textures, fonts and sounds are read on helpers while the
// window opens: the fault each met is the one obtaining it reports.
TEST(DatabasesTest, MissingCorruptOrUnreadableFilesAreErrorsNamingTheFile) {
  // For each case, change damages the folder, load is the getter expected to throw, and named is a
  // piece of text its message must contain: a file's path, or the bad value or attribute.
  const struct {
    const char *what;
    std::function<void(TempWorkDir &)> change;
    std::function<void()> load;
    const char *named;
  } cases[] = {
      {"no textures.xml", [](TempWorkDir &d) { std::filesystem::remove(d.path() / "config/textures.xml"); },
       [] { Zeni::get_Textures(); }, "config/textures.xml"},
      {"broken XML", [](TempWorkDir &d) { d.writeFile("config/fonts.xml", "<fonts><font name="); },
       [] { Zeni::get_Fonts(); }, "config/fonts.xml"},
      {"wrong root", [](TempWorkDir &d) { d.writeFile("config/colors.xml", "<colours/>"); },
       [] { Zeni::get_Colors(); }, "config/colors.xml"},
      {"bad argb",
       [](TempWorkDir &d) {
         d.writeFile("config/colors.xml", "<colors><color name=\"red\" argb=\"red\"/></colors>");
       },
       [] { Zeni::get_Colors(); }, "red"},
      {"missing PNG", [](TempWorkDir &d) { std::filesystem::remove(d.path() / "textures/Lose.png"); },
       [] { Zeni::get_Textures(); }, "textures/Lose.png"},
      {"corrupt PNG", [](TempWorkDir &d) { d.writeFile("textures/Lose.png", "not a picture"); },
       [] { Zeni::get_Textures(); }, "textures/Lose.png"},
      {"corrupt WAV", [](TempWorkDir &d) { d.writeFile("sounds/Short.wav", "RIFF...."); },
       [] { Zeni::get_Sounds(); }, "sounds/Short.wav"},
      {"corrupt OGG", [](TempWorkDir &d) { d.writeFile("sounds/Long.wav", "OggS but nothing else"); },
       [] { Zeni::get_Sounds(); }, "sounds/Long.wav"},
      {"a folder in place of the list",
       [](TempWorkDir &d) {
         // The file has to go first, since a folder cannot be created under a name a file already
         // has.
         std::filesystem::remove(d.path() / "config/sounds.xml");
         std::filesystem::create_directory(d.path() / "config/sounds.xml");
       },
       [] { Zeni::get_Sounds(); }, "config/sounds.xml"},
      {"missing font file", [](TempWorkDir &d) { std::filesystem::remove(d.path() / "fonts/Test.ttf"); },
       [] { Zeni::get_Fonts(); }, "fonts/Test.ttf"},
      {"unknown font style",
       [](TempWorkDir &d) {
         d.writeFile("config/fonts.xml",
                     "<fonts><font name=\"F\" file=\"fonts/Test.ttf\" size=\"9\" style=\"wavy\"/></fonts>");
       },
       [] { Zeni::get_Fonts(); }, "wavy"},
      {"texture without file",
       [](TempWorkDir &d) {
         d.writeFile("config/textures.xml", "<textures><texture name=\"X\"/></textures>");
       },
       [] { Zeni::get_Textures(); }, "file"},
      // Pictures are decoded side by side, but the fault reported is still
      // the first in list order.
      {"two corrupt pictures",
       [](TempWorkDir &d) {
         d.writeFile("textures/first.png", "not a picture");
         d.writeFile("textures/second.png", "not one either");
         // A is sound while B and C are both corrupt. Whichever decoding ends first, the message
         // must name B's file, first.png.
         d.writeFile("config/textures.xml", "<textures><texture name=\"A\" file=\"textures/Lose.png\"/>"
                                            "<texture name=\"B\" file=\"textures/first.png\"/>"
                                            "<texture name=\"C\" file=\"textures/second.png\"/></textures>");
       },
       [] { Zeni::get_Textures(); }, "textures/first.png"},
      {"a corrupt picture before a texture without file",
       [](TempWorkDir &d) {
         d.writeFile("textures/first.png", "not a picture");
         // The missing attribute of X could be noticed without decoding anything, yet B stands
         // before it in the list, so B's corrupt picture is the fault to report.
         d.writeFile("config/textures.xml", "<textures><texture name=\"B\" file=\"textures/first.png\"/>"
                                            "<texture name=\"X\"/></textures>");
       },
       [] { Zeni::get_Textures(); }, "textures/first.png"},
      // In a window the first screen's picture is decoded before the rest
      // of the list is looked at (and freed when the list is refused).
      {"a start picture before a texture without file",
       [](TempWorkDir &d) {
         d.writeFile("config/textures.xml", "<textures><texture name=\"A\" file=\"textures/Lose.png\" "
                                            "start=\"true\"/><texture name=\"X\"/></textures>");
       },
       [] { Zeni::get_Textures(); }, "file"},
  };
  for (const bool window : {false, true})
    for (const auto &c : cases) {
      // Declared outside the branches because each engine ends with its branch, while the message
      // is checked afterwards.
      std::string message;
      if (window) {
        velquor_test::WindowedEngine engine(
            [&](TempWorkDir &dir) {
              velquor_test::writeTinyAssets(dir);
              c.change(dir);
            },
            false);
        message = errorOf(c.load);
      } else {
        // Not used by name, but it must live until the getter has run.
        auto engine = engineWith(c.change);
        message = errorOf(c.load);
      }
      EXPECT_NE(message.find(c.named), std::string::npos)
          << (window ? "in a window, " : "headless, ") << c.what << ": \"" << message << "\"";
    }
}

TEST(DatabasesTest, TheWindowSizeComesFromZenilibXmlAndABadOneIsAnError) {
  {
    // The enclosing braces end this engine before others are started below.
    auto engine = engineWith([](TempWorkDir &d) {
      d.writeFile("config/zenilib.xml", "<zenilib><video width=\"320\" height=\"200\"/></zenilib>");
    });
    EXPECT_EQ(Zeni::get_Video().get_render_target_size(), Zeni::Point2i(320, 200));
  }
  for (const bool folder : {false, true}) {
    TempWorkDir dir(false);
    if (folder)
      std::filesystem::create_directories(dir.path() / "config/zenilib.xml");
    else
      dir.writeFile("config/zenilib.xml", "<zenilib><video width=\"-5\"/></zenilib>");
    Zeni::Options options = velquor_test::headlessOptions();
    // The window size is read while the engine is constructed, so the constructor itself is what
    // must throw here, not a later getter.
    const std::string message = errorOf([&] { Zeni::Engine engine(options); });
    EXPECT_NE(message.find("config/zenilib.xml"), std::string::npos) << message;
  }
}

// Relies on no engine being left over: those in the other tests are locals, gone when their test
// ends.
TEST(DatabasesTest, UsingTheEngineWithoutOneRunningIsAnError) {
  EXPECT_THROW(Zeni::get_Colors(), Zeni::Error);
  EXPECT_THROW(Zeni::get_Video(), Zeni::Error);
}

// A picture is decoded when it is first drawn (names, sizes and wrapping
// come from the list and the pictures' headers), and the smaller ones by a
// helper once frames are drawn (a start picture while the window opens). A
// picture whose header is sound but whose body is not is an error naming its
// file, whichever way it is reached.
TEST(DatabasesTest, APictureWithABrokenBodyIsAnErrorNamingItWhenDrawnOrDecodedAhead) {
  const auto withBrokenBody = [](TempWorkDir &d) {
    velquor_test::writeTinyAssets(d);
    velquor_test::writeSolidPng(d, "textures/broken.png", 40, 30, 0xFF336699);
    const std::string whole = d.readFile("textures/broken.png");
    // A PNG's signature takes 8 bytes and its header chunk 25, so 40 bytes keep the size readable
    // and leave 7 bytes of what follows, too few for any pixels.
    d.writeFile("textures/broken.png", whole.substr(0, 40)); // the header and a little
    std::string xml = d.readFile("config/textures.xml");
    // 11 is the length of the closing tag, which is replaced by the new entry and the tag again,
    // so Broken becomes the last texture.
    xml.replace(xml.find("</textures>"), 11,
                "<texture name=\"Broken\" file=\"textures/broken.png\"/></textures>");
    d.writeFile("config/textures.xml", xml);
  };
  const auto draw = [] {
    Zeni::get_Video().render_image("Broken", Zeni::Point2f(0, 0), Zeni::Point2f(40, 30), 0.0f, 1.0f,
                                   Zeni::Point2f(), false, Zeni::Color());
  };
  {
    HeadlessEngine engine(velquor_test::headlessOptions(), false, withBrokenBody);
    Zeni::Textures &textures = Zeni::get_Textures();
    EXPECT_TRUE(textures.contains("Broken"));
    EXPECT_EQ(textures.size("Broken"), Zeni::Point2i(40, 30));
    // Drawn twice: a failed decode must be reported again, not taken as done after the first
    // error.
    EXPECT_NE(errorOf(draw).find("textures/broken.png"), std::string::npos);
    EXPECT_NE(errorOf(draw).find("textures/broken.png"), std::string::npos) << "told again";
  }
  {
    HeadlessEngine engine(velquor_test::headlessOptions(), false, withBrokenBody);
    Zeni::get_Textures();
    engine.push(std::make_shared<Zeni::Gamestate_Base>());
    std::string message;
    // Nothing here draws Broken, so the error has to come out of step() once a helper has tried
    // the picture. When that happens varies, hence the loop; its limit turns an error that never
    // comes into a failure, not a hang.
    for (int frame = 0; frame < 100000 && message.empty(); ++frame)
      message = errorOf([&] { engine.engine().step(); });
    EXPECT_NE(message.find("textures/broken.png"), std::string::npos) << message;
  }
  {
    // A start picture (decoded while the window opens) is told when drawn too.
    velquor_test::WindowedEngine engine(
        [&](TempWorkDir &d) {
          withBrokenBody(d);
          const std::string file = "file=\"textures/broken.png\"";
          std::string xml = d.readFile("config/textures.xml");
          // Puts start="true" right after the file attribute of the entry withBrokenBody has just
          // added, so that has to run first.
          xml.replace(xml.find(file), file.size(), file + " start=\"true\"");
          d.writeFile("config/textures.xml", xml);
        },
        false);
    // Obtaining the textures must still succeed although the start picture's body is broken: the
    // size comes from the header, and the error waits for the draw.
    EXPECT_EQ(Zeni::get_Textures().size("Broken"), Zeni::Point2i(40, 30));
    EXPECT_NE(errorOf(draw).find("textures/broken.png"), std::string::npos);
  }
}
