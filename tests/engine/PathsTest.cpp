/*
 * Checks how the engine picks the folder it reads data from and the folder it writes the player's
 * files to. The first tests call choose_paths, which gets the working folder, option, environment
 * and the rest as arguments, so every rule can be tried without changing the process. The last two
 * call configure_paths, whose choice is then shared by data_file, level_read_path and the other
 * lookups. Those tests end with forget_paths so that the choice does not carry over into the next
 * test.
 */
#include "engine/Paths.h"
#include "engine/Error.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

using velquor_test::TempWorkDir;

namespace {

// A folder tree with a checkout-like data folder, an installed prefix and a
// folder holding nothing.
struct Tree {
  // Must stay the first member: the paths below are built from it in declaration order.
  TempWorkDir dir{false};
  fs::path checkout = dir.path() / "data";
  fs::path prefix = dir.path() / "usr";
  fs::path installed = prefix / "share" / "games" / "velquor";
  fs::path elsewhere = dir.path() / "elsewhere";

  // A folder counts as data when it holds config/zenilib.xml, so only checkout and installed get
  // one. The games folder under the prefix stands for the place of the executable.
  Tree() {
    dir.writeFile("data/config/zenilib.xml", "<zenilib/>");
    dir.writeFile("usr/share/games/velquor/config/zenilib.xml", "<zenilib/>");
    fs::create_directories(prefix / "games");
    fs::create_directories(elsewhere);
  }
};

} // namespace

TEST(PathsTest, ChoosesDataAndPlayerFolderByTheRules) {
  Tree t;
  const fs::path home = "/home/player";
  const fs::path ownData = home / ".local/share/velquor";
  // Each row gives the six inputs and then the expected source, data folder and player folder. A
  // working folder that is itself a data folder gives "." for both, but the same kind of folder
  // named by --data or VELQUOR_DATA sends the player's files to the home or XDG folder.
  const struct Case {
    const char *name;
    fs::path working;
    std::string option, environment;
    fs::path executable;
    std::string xdg;
    Zeni::Data_Source source;
    fs::path data, user;
  } cases[] = {
      {"checkout", t.checkout, "", "", t.prefix / "games", "", Zeni::Data_Source::Checkout, ".", "."},
      {"installed, started elsewhere", t.elsewhere, "", "", t.prefix / "games", "",
       Zeni::Data_Source::Installed, t.installed, ownData},
      {"installed, XDG_DATA_HOME", t.elsewhere, "", "", t.prefix / "games", "/xdg",
       Zeni::Data_Source::Installed, t.installed, "/xdg/velquor"},
      {"relative XDG_DATA_HOME is ignored", t.elsewhere, "", "", t.prefix / "games", "xdg",
       Zeni::Data_Source::Installed, t.installed, ownData},
      {"--data beats the working folder", t.checkout, t.installed.string(), "", "", "",
       Zeni::Data_Source::Given, t.installed, ownData},
      {"--data relative to the working folder", t.dir.path(), "data", "", "", "", Zeni::Data_Source::Given,
       t.checkout, ownData},
      {"VELQUOR_DATA", t.elsewhere, "", t.checkout.string(), t.prefix / "games", "", Zeni::Data_Source::Given,
       t.checkout, ownData},
      {"--data beats VELQUOR_DATA", t.elsewhere, t.installed.string(), t.checkout.string(), "", "",
       Zeni::Data_Source::Given, t.installed, ownData},
      {"nowhere", t.elsewhere, "", "", t.elsewhere, "", Zeni::Data_Source::Not_Found, ".", "."},
      {"nowhere, executable unknown", t.elsewhere, "", "", "", "", Zeni::Data_Source::Not_Found, ".", "."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The braces follow the field order of the argument: working folder, option, environment,
    // executable's folder, XDG_DATA_HOME, home.
    const Zeni::Path_Choice choice =
        Zeni::choose_paths({c.working, c.option, c.environment, c.executable, c.xdg, home.string()});
    EXPECT_EQ(choice.source, c.source);
    EXPECT_EQ(choice.data, c.data);
    EXPECT_EQ(choice.user, c.user);
  }
}

TEST(PathsTest, NotFoundSaysWhereItLooked) {
  Tree t;
  const Zeni::Path_Choice choice = Zeni::choose_paths({t.elsewhere, "", "", t.elsewhere, "", "/home/player"});
  EXPECT_NE(choice.looked.find(t.elsewhere.string()), std::string::npos) << choice.looked;
  // The executable's folder is elsewhere, so the installed data is looked for beside it, under the
  // parent: share/games/velquor in the temporary folder.
  EXPECT_NE(choice.looked.find((t.dir.path() / "share/games/velquor").string()), std::string::npos)
      << choice.looked;
}

TEST(PathsTest, DataFolderWithoutConfigurationIsAnErrorNamingIt) {
  Tree t;
  // The same bad folder is named once by the option and once by the environment. The message must
  // give its full path, although a relative name went in, and say which of the two to correct.
  for (const bool byOption : {true, false}) {
    try {
      Zeni::choose_paths(
          {t.dir.path(), byOption ? "elsewhere" : "", byOption ? "" : "elsewhere", "", "", "/h"});
      ADD_FAILURE() << "no error";
    } catch (const Zeni::Error &e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(t.elsewhere.string()), std::string::npos) << message;
      EXPECT_NE(message.find(byOption ? "--data" : "VELQUOR_DATA"), std::string::npos) << message;
    }
  }
}

TEST(PathsTest, NoHomeAtAllLeavesNoPlayerFolder) {
  Tree t;
  // With neither XDG_DATA_HOME nor a home folder there is nowhere to put the player's files, and
  // the empty path reports that without an error, even though the data was found.
  EXPECT_TRUE(Zeni::choose_paths({t.elsewhere, t.installed.string(), "", "", "", ""}).user.empty());
}

// From a checkout every name is the relative name it always was.
TEST(PathsTest, CheckoutKeepsTheRelativeNames) {
  TempWorkDir dir;
  Zeni::configure_paths("");
  EXPECT_EQ(Zeni::data_source(), Zeni::Data_Source::Checkout);
  EXPECT_EQ(Zeni::data_file("config/textures.xml"), "config/textures.xml");
  EXPECT_EQ(Zeni::level_read_path(1), "levels/Level1.txt");
  EXPECT_EQ(Zeni::level_write_path(1), "levels/Level1.txt");
  EXPECT_EQ(Zeni::settings_path(), "settings.xml");
  EXPECT_EQ(Zeni::recovery_dir(), fs::path("recovery"));
  // Asking for the recovery folder on the line before is what created it.
  EXPECT_TRUE(fs::is_directory(dir.path() / "recovery"));
  Zeni::forget_paths();
}

// With the data elsewhere, levels are read from the player's folder first and
// written only there; the player's folder appears when something is written.
TEST(PathsTest, PlayerCopyOfALevelComesFirst) {
  Tree t;
  t.dir.writeFile("usr/share/games/velquor/levels/Level1.txt", "shipped");
  Zeni::configure_paths(t.installed.string());
  const fs::path own = t.dir.playerDir();
  EXPECT_EQ(Zeni::data_dir(), t.installed);
  EXPECT_EQ(Zeni::user_dir(), own);
  EXPECT_EQ(Zeni::data_file("config/fonts.xml"), (t.installed / "config/fonts.xml").string());
  EXPECT_EQ(Zeni::level_read_path(1), (t.installed / "levels/Level1.txt").string());
  // Looking up paths to read must not create the player's folder.
  EXPECT_FALSE(fs::exists(own));

  // Asking for a path to write creates the levels folder but no level file, so the read path just
  // below still leads to the shipped copy.
  EXPECT_EQ(Zeni::level_write_path(1), (own / "levels/Level1.txt").string());
  EXPECT_TRUE(fs::is_directory(own / "levels"));
  EXPECT_EQ(Zeni::level_read_path(1), (t.installed / "levels/Level1.txt").string());
  // Anything by the name, even a folder, is the player's and is read (and
  // reported) rather than passed over.
  fs::create_directory(own / "levels/Level1.txt");
  EXPECT_EQ(Zeni::level_read_path(1), (own / "levels/Level1.txt").string());
  // The choice is made for each level separately. Level 2 has no player copy, so it gets the
  // shipped name, though this tree has no such file.
  EXPECT_EQ(Zeni::level_read_path(2), (t.installed / "levels/Level2.txt").string());

  EXPECT_EQ(Zeni::settings_path(), (own / "settings.xml").string());
  EXPECT_EQ(Zeni::recovery_dir(), own / "recovery");
  // As with levels, the folder exists once its path has been asked for.
  EXPECT_TRUE(fs::is_directory(own / "recovery"));
  Zeni::forget_paths();
}
