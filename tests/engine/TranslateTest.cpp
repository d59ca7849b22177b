// The translation function: which language the environment and the setting
// choose, where the catalogues are found, and the texts looked up in the
// catalogues the build compiles from po/.
#include "engine/Translate.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

// Switches to a language for one test and back to English after it, with
// LANGUAGE as it was.
class InLanguage {
public:
  explicit InLanguage(const std::string &languages) {
    // The value is copied at once, because the pointer getenv returns may not survive a later
    // change to the environment. It is read before set_language runs, so it is what the variable
    // held before the test.
    if (const char *value = std::getenv("LANGUAGE")) saved_ = value;
    Zeni::set_language(languages, VELQUOR_LOCALE_DIR);
  }
  ~InLanguage() {
    // The language goes back first and LANGUAGE last, so the variable ends as it was saved
    // whatever this call does to it.
    Zeni::set_language("", {});
    if (saved_)
      setenv("LANGUAGE", saved_->c_str(), 1);
    else
      unsetenv("LANGUAGE");
  }

private:
  // Holds nothing when LANGUAGE was unset. The destructor then removes the variable, which is not
  // the same as setting it to an empty string.
  std::optional<std::string> saved_;
};

} // namespace

TEST(TranslateTest, TheSettingThenTheEnvironmentChooseTheLanguage) {
  const struct Case {
    const char *name;
    // In the order the cases fill it: the setting, LANGUAGE, LC_ALL, LC_MESSAGES, LANG.
    Zeni::Language_Inputs in;
    // An empty string means English, which needs no catalogue, so a list is cut where English
    // comes: "fr:en:de" gives "fr". A chosen locale comes back whole, with its territory and
    // encoding, as "de_DE.UTF-8" does.
    const char *languages;
  } cases[] = {
      {"nothing set", {}, ""},
      {"LANGUAGE alone", {"", "de", "", "", ""}, "de"},
      {"LANGUAGE's list", {"", "fr_CA:fr:de", "", "", ""}, "fr_CA:fr:de"},
      {"LANGUAGE beats LANG", {"", "fr", "", "", "de_DE.UTF-8"}, "fr"},
      {"LANG alone", {"", "", "", "", "de_DE.UTF-8"}, "de_DE.UTF-8"},
      {"LC_MESSAGES beats LANG", {"", "", "", "fr_FR.UTF-8", "de_DE.UTF-8"}, "fr_FR.UTF-8"},
      {"LC_ALL beats LC_MESSAGES", {"", "", "de_AT.UTF-8", "fr_FR.UTF-8", ""}, "de_AT.UTF-8"},
      {"LC_ALL=C asks for English over LANGUAGE", {"", "de", "C", "", ""}, ""},
      {"LANG=C.UTF-8 (a common default) leaves LANGUAGE be", {"", "de", "", "", "C.UTF-8"}, "de"},
      {"LANG=C.UTF-8 alone is English", {"", "", "", "", "C.UTF-8"}, ""},
      {"POSIX too", {"", "de", "", "POSIX", ""}, ""},
      {"English ends LANGUAGE's list", {"", "fr:en:de", "", "", ""}, "fr"},
      {"English first", {"", "en_GB:de", "", "", ""}, ""},
      {"English LANG", {"", "", "", "", "en_US.UTF-8"}, ""},
      {"the setting beats the environment", {"fr", "de", "de_DE.UTF-8", "", ""}, "fr"},
      {"the setting beats LC_ALL=C", {"de", "", "C", "", ""}, "de"},
      {"the setting asks for English", {"en", "de", "", "", ""}, ""},
      {"empty entries are dropped", {"", ":de::fr", "", "", ""}, "de:fr"},
  };
  for (const Case &c : cases) EXPECT_EQ(Zeni::choose_language(c.in), c.languages) << c.name;
}

TEST(TranslateTest, CataloguesAreFoundBesideTheGameOrFromTheData) {
  velquor_test::TempWorkDir dir(false);
  const fs::path build = dir.path() / "build";
  const fs::path prefix = dir.path() / "opt" / "velquor";
  const fs::path elsewhere = dir.path() / "elsewhere";
  // The folders exist on disk before the cases run. build has a locale folder of its own and
  // prefix/games has none, which tells the two layouts apart. None is made near elsewhere/data, so
  // that case has to be settled from the executable.
  for (const fs::path &folder : {build / "locale", prefix / "games", prefix / "share" / "locale",
                                 prefix / "share" / "games" / "velquor", elsewhere / "data"})
    fs::create_directories(folder);
  // The catalogues are reached from here by going two levels up, to share, and then into locale.
  const fs::path data = prefix / "share" / "games" / "velquor";
  const struct Case {
    const char *name;
    fs::path executable, data, catalogues;
  } cases[] = {
      {"a build tree", build, data, build / "locale"},
      {"installed: from the data", prefix / "games", data, prefix / "share" / "locale"},
      {"installed, data given elsewhere: from the executable", prefix / "games", elsewhere / "data",
       prefix / "share" / "locale"},
      {"no data folder known", prefix / "games", "", prefix / "share" / "locale"},
      {"nothing known", "", "", ""},
  };
  // Paths compare by their elements, without a look at the disk, so an answer spelled
  // prefix/games/../share/locale would fail.
  for (const Case &c : cases)
    EXPECT_EQ(Zeni::choose_catalogue_dir(c.executable, c.data), c.catalogues) << c.name;
}

TEST(TranslateTest, TextsComeFromTheCatalogueOrStayEnglish) {
  EXPECT_EQ(Zeni::tr("Play"), "Play");
  EXPECT_EQ(Zeni::current_language(), "");
  {
    // The block ends this object's life, so English is back before the next check outside it.
    InLanguage german("de");
    EXPECT_EQ(Zeni::current_language(), "de");
    EXPECT_EQ(Zeni::tr("Play"), "Spielen");
    EXPECT_EQ(Zeni::tr("A text no catalogue holds"), "A text no catalogue holds");
    // The empty text is not the catalogue's header.
    EXPECT_EQ(Zeni::tr(""), "");
    // The context is part of what is looked up, so the German "Spielen" is not used here.
    EXPECT_EQ(Zeni::trc("no such context", "Play"), "Play");
    // With no entry in the catalogue, the count picks between the two English texts: 1 takes the
    // first, 2 the second.
    EXPECT_EQ(Zeni::trn("one thing", "things", 1), "one thing");
    EXPECT_EQ(Zeni::trn("one thing", "things", 2), "things");
  }
  EXPECT_EQ(Zeni::tr("Play"), "Play");
  {
    // A language without a catalogue falls through to the next.
    InLanguage french("xx:fr");
    EXPECT_EQ(Zeni::tr("Play"), "Jouer");
  }
  {
    InLanguage none("xx");
    EXPECT_EQ(Zeni::tr("Play"), "Play");
  }
}

TEST(TranslateTest, FillPutsTheArgumentsInTheirPlaces) {
  const struct Case {
    const char *pattern;
    const char *filled;
  } cases[] = {
      {"Cannot save {0}: {1}", "Cannot save a.txt: disk full"},
      {"{1} cannot be saved as {0}", "disk full cannot be saved as a.txt"},
      {"{0}{0}", "a.txta.txt"},
      {"{{0}} is literal", "{0}} is literal"},
      {"{2} has no argument", "{2} has no argument"},
      {"{x} and {", "{x} and {"},
      {"{00001}", "{00001}"},
      {"", ""},
  };
  // {0} is a.txt and {1} is disk full. In "{{0}}" the doubled opening brace becomes one and the
  // rest is copied as it stands, both closing braces included.
  for (const Case &c : cases) EXPECT_EQ(Zeni::fill(c.pattern, {"a.txt", "disk full"}), c.filled) << c.pattern;
}
