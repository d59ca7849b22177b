// Each number check says what it accepts: the range of an option, "too large
// (at most N)" for a size past its bound, "not a positive size" only for
// sizes of zero or less.
#include "engine/Databases.h"
#include "engine/Engine.h"
#include "engine/Error.h"
#include "support/TestEnvironment.h"
#include "support/TinyAssets.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using velquor_test::TempWorkDir;

TEST(NumberWording, OptionsGiveTheirRange) {
  // A seed may be negative, unlike the frame counts and step lengths below, whose ranges begin at
  // 0 or 1.
  EXPECT_EQ(Zeni::parse_options({"--seed", "-5"}).seed, -5);
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--seed", "99999999999999999999"},
       "Option --seed expects a whole number from -9223372036854775808 to 9223372036854775807, got "
       "\"99999999999999999999\""},
      {{"--step-ms", "0"}, "Option --step-ms expects a whole number from 1 to 2147483647, got \"0\""},
      {{"--frames", "1.5"},
       "Option --frames expects a whole number from 0 to 9223372036854775807, got \"1.5\""},
      {{"--screenshot", "-2:a.png"},
       "Option --screenshot expects a whole number from 1 to 9223372036854775807, got \"-2\""},
  };
  // The whole message is compared, not a part of it. For "-2:a.png" only the piece before the
  // colon is quoted, since that is the number being checked.
  for (const auto &c : cases) {
    try {
      Zeni::parse_options(c.args);
      ADD_FAILURE() << c.args[1];
    } catch (const Zeni::Error &e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
}

TEST(NumberWording, SizesInTheConfigurationSayWhatIsWrong) {
  // A number too long for any integer type still counts as too large, while "8o0", with a letter
  // in it, is not a number at all.
  const struct {
    const char *file;
    const char *text;
    const char *message;
  } cases[] = {
      {"config/zenilib.xml", "<zenilib><video width=\"100000\"/></zenilib>",
       "width=\"100000\" is too large (at most 16384)"},
      {"config/zenilib.xml", "<zenilib><video height=\"99999999999999999999\"/></zenilib>",
       "height=\"99999999999999999999\" is too large (at most 16384)"},
      {"config/zenilib.xml", "<zenilib><video width=\"0\"/></zenilib>", "width=\"0\" is not a positive size"},
      {"config/zenilib.xml", "<zenilib><video width=\"8o0\"/></zenilib>",
       "width=\"8o0\" is not a whole number"},
      {"config/fonts.xml",
       "<fonts><font name=\"titleButton\" file=\"fonts/Test.ttf\" size=\"100000\"/></fonts>",
       "size=\"100000\" is too large (at most 1000)"},
      {"config/fonts.xml", "<fonts><font name=\"titleButton\" file=\"fonts/Test.ttf\" size=\"-3\"/></fonts>",
       "size=\"-3\" is not a positive size"},
  };
  for (const auto &c : cases) {
    // Declared outside the inner block so that it outlives the engine and the folder. If nothing
    // throws it stays empty and both searches below fail.
    std::string message;
    {
      TempWorkDir dir(false);
      velquor_test::writeTinyAssets(dir);
      // Written after the tiny assets, so this text is what the engine finds when it starts.
      dir.writeFile(c.file, c.text);
      try {
        Zeni::Engine engine(velquor_test::headlessOptions());
        // A bad font size may surface only when the fonts are asked for, so this call sits in the
        // same try as the engine's construction.
        Zeni::get_Fonts();
      } catch (const Zeni::Error &e) {
        message = e.what();
      }
    }
    // The message has to name the file in quotes, followed by a colon, ahead of the complaint
    // about the value.
    EXPECT_NE(message.find(std::string("\"") + c.file + "\": "), std::string::npos) << message;
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }
}

} // namespace
