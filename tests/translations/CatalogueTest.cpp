// The translations in po/: the template holds every text of the sources,
// German and French translate every one of them, and each translation fits
// the place its text is drawn in ("fits N px in FONT" in the translators'
// note) and uses only letters the game's fonts have.
#include "engine/Databases.h"
#include "support/TestEnvironment.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char *const how_to_fix = "When you add a text, run scripts/update-po and translate it into German and "
                               "French in po/de.po and po/fr.po.";
// The tests below loop over this list, so a language added here needs its own po file, complete
// and fitting, at once.
const char *const languages[] = {"de", "fr"};

// One block of a catalogue, from blank line to blank line. line is where the block starts, with 0
// meaning that none of its lines has been read yet.
struct Entry {
  std::string context, id, plural;
  std::vector<std::string> translations; // msgstr, or msgstr[0], msgstr[1], ...
  std::string notes;                     // the "#." lines
  bool fuzzy = false;
  int line = 0;

  // The same id may appear under several contexts, so the context is part of the key. The
  // separator is the four characters \004 written out; the key is only compared with other keys
  // made here.
  std::string key() const { return context.empty() ? id : context + "\\004" + id; }
};

// Expects the text with its outer quotes and drops the first and last character. An escaped n or t
// becomes a line feed or tab, and any other escaped character stands for itself, so \" gives a
// quote. A backslash right before the closing quote has nothing to escape and is copied.
std::string unquote(const std::string &quoted) {
  std::string out;
  for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
    if (quoted[i] != '\\' || i + 2 >= quoted.size()) {
      out += quoted[i];
      continue;
    }
    const char c = quoted[++i];
    out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
  }
  return out;
}

// The entries of a .po or .pot file, header and obsolete ones left out.
std::vector<Entry> readCatalogue(const fs::path &path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << "cannot read " << path;
  std::vector<Entry> entries;
  Entry entry;
  std::string *field = nullptr;
  int number = 0;
  // Closes the current block. The header has an empty msgid, and an obsolete block has only
  // comment lines and so no id; neither is stored. field must be cleared as well, since it may
  // point into the translations that the new Entry replaces.
  const auto finish = [&] {
    if (!entry.id.empty()) entries.push_back(entry);
    entry = Entry();
    field = nullptr;
  };
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (line.empty()) {
      finish();
      continue;
    }
    if (entry.line == 0) entry.line = number;
    if (line.rfind("#.", 0) == 0) {
      // One line of words: a note wrapped over comment lines reads as one.
      std::string words = line.substr(2);
      // On a note without words find_first_not_of gives npos, and erase then empties the string.
      words.erase(0, words.find_first_not_of(' '));
      entry.notes += (entry.notes.empty() ? "" : " ") + words;
    } else if (line.rfind("#,", 0) == 0) {
      // Several flags can share a line, as in "#, fuzzy, c-format", so the word is searched for
      // anywhere in it.
      entry.fuzzy = entry.fuzzy || line.find("fuzzy") != std::string::npos;
    } else if (line.rfind("#~", 0) == 0 || line[0] == '#') {
      continue;
    } else if (line[0] == '"') {
      // A continuation line belongs to the field named last: msgid "" followed by "Play" and "
      // again" reads as "Play again".
      if (field) *field += unquote(line);
    } else {
      const std::size_t space = line.find(' ');
      // The whole word up to the space is compared, which keeps msgid and msgid_plural apart. Only
      // msgstr is matched by its start, so msgstr[0] and msgstr[1] each add a translation, in file
      // order; the number itself is not read.
      const std::string keyword = line.substr(0, space);
      if (keyword == "msgctxt")
        field = &entry.context;
      else if (keyword == "msgid")
        field = &entry.id;
      else if (keyword == "msgid_plural")
        field = &entry.plural;
      else if (keyword.rfind("msgstr", 0) == 0)
        field = &entry.translations.emplace_back();
      else
        ADD_FAILURE() << path << ":" << number << ": cannot read " << line;
      if (field) *field = unquote(line.substr(space + 1));
    }
  }
  // The last block may end with the file instead of a blank line.
  finish();
  return entries;
}

fs::path poFolder() {
  return fs::path(VELQUOR_SOURCE_DIR) / "po";
}

// A set, because a translation may reorder or repeat what the game fills in: "{1} of {0}" matches
// "{0} of {1}", while a text without {1} does not.
std::set<std::string> placeholders(const std::string &text) {
  std::set<std::string> found;
  static const std::regex placeholder(R"(\{[0-9]+\})");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator();
       ++it)
    found.insert(it->str());
  return found;
}

// Decodes UTF-8 and expects valid input. The lead byte gives the length, and 0x7F >> length keeps
// its payload bits. For é (C3 A9) the length is 2 and the mask 0x1F, so 3 is shifted left by 6 and
// joined with 0x29 to give 0xE9. The bounds check stops a sequence cut off at the end from reading
// past the text.
std::vector<char32_t> codePoints(const std::string &text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t point = length == 1 ? c : c & (0x7F >> length);
    for (int k = 1; k < length && i + k < text.size(); ++k)
      point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(point);
    i += static_cast<std::size_t>(length);
  }
  return out;
}

} // namespace

TEST(CatalogueTest, TheTemplateHoldsEveryTextOfTheSources) {
  // The script does the comparison; any status but 0 fails the test, also when the shell cannot
  // run it.
  const std::string command = std::string(VELQUOR_SOURCE_DIR) + "/scripts/update-po --check";
  EXPECT_EQ(std::system(command.c_str()), 0) << "po/velquor.pot is not current. " << how_to_fix;
}

TEST(CatalogueTest, GermanAndFrenchTranslateEveryText) {
  const std::vector<Entry> texts = readCatalogue(poFolder() / "velquor.pot");
  // Without texts the loops below would check nothing and the test would pass.
  ASSERT_FALSE(texts.empty());
  for (const char *language : languages) {
    const fs::path file = poFolder() / (std::string(language) + ".po");
    std::map<std::string, Entry> translated;
    // Keyed, so the order of the language file does not matter. Entries that the template does not
    // have are never looked up.
    for (const Entry &entry : readCatalogue(file)) translated[entry.key()] = entry;
    for (const Entry &text : texts) {
      const auto found = translated.find(text.key());
      const std::string where = file.filename().string() + ": \"" + text.id + "\": ";
      if (found == translated.end()) {
        ADD_FAILURE() << where << "missing. " << how_to_fix;
        continue;
      }
      const Entry &entry = found->second;
      EXPECT_FALSE(entry.fuzzy) << where << "marked fuzzy: check the translation and remove the mark. "
                                << how_to_fix;
      EXPECT_FALSE(entry.translations.empty()) << where << "no translation. " << how_to_fix;
      for (const std::string &translation : entry.translations) {
        EXPECT_FALSE(translation.empty()) << where << "not translated. " << how_to_fix;
        // {0}, {1}, ... are filled in by the game: each must stay.
        if (!translation.empty()) {
          // Plural forms are compared with the msgid too, not with msgid_plural, so each form
          // needs the placeholders of the singular.
          EXPECT_EQ(placeholders(translation), placeholders(text.id))
              << where << "the translation \"" << translation << "\" drops or adds a {N}";
        }
      }
    }
  }
}

TEST(CatalogueTest, EveryTranslationFitsItsPlaceInTheFontItIsDrawnIn) {
  // Must live through the whole test: the measuring below uses the fonts of its engine.
  velquor_test::HeadlessEngine engine;
  // TRANSLATORS notes: [followed by "SUFFIX" it] fits N px in FONT; {N} as "SAMPLE"; in at most N lines; with
  // N px between letters
  static const std::regex fits(R"re((?:followed by "([^"]*)" it )?fits ([0-9]+) px in (\w+))re");
  std::map<std::string, Entry> byKey;
  for (const Entry &text : readCatalogue(poFolder() / "velquor.pot")) byKey[text.key()] = text;
  std::map<std::string, std::vector<Entry>> translations;
  for (const char *language : languages)
    translations[language] = readCatalogue(poFolder() / (std::string(language) + ".po"));
  // English has no po file. Its entries are made from the template, with the msgid and the plural
  // as translations, so the source texts are held to the same limits.
  translations["en"] = {};
  for (const auto &[key, text] : byKey) {
    Entry english = text;
    english.translations = {text.id};
    if (!text.plural.empty()) english.translations.push_back(text.plural);
    translations["en"].push_back(english);
  }
  static const std::regex sample(R"re(\{([0-9]+)\} as "([^"]*)")re");
  static const std::regex columns(R"re(at most ([0-9]+) columns)re");
  static const std::regex most(R"re(in at most ([0-9]+) lines)re");
  static const std::regex spaced(R"re(with ([0-9]+) px between letters)re");
  int measured = 0;
  for (const auto &[language, entries] : translations) {
    for (const Entry &entry : entries) {
      const auto text = byKey.find(entry.key());
      // The limits come from the template's notes, not from the language file's copy, so an entry
      // the template lacks has none.
      if (text == byKey.end()) continue;
      const std::string &notes = text->second.notes;
      // The groups of limit are the suffix (empty when the note names none), the width in pixels
      // and the font's name.
      std::smatch limit, columnRoom, lineRoom, spacing;
      const bool drawn = std::regex_search(notes, limit, fits);
      const bool printed = std::regex_search(notes, columnRoom, columns);
      const bool fewLines = std::regex_search(notes, lineRoom, most);
      const float between = std::regex_search(notes, spacing, spaced) ? std::stof(spacing[1]) : 0.0f;
      if (drawn) {
        // Checked before the font is looked up by this name below. A wrong name in a note ends the
        // whole test.
        ASSERT_TRUE(Zeni::get_Fonts().contains(limit[3])) << "\"" << entry.id << "\" names " << limit[3];
      }
      for (const std::string &translation : entry.translations) {
        // Empty translations are reported by the test above.
        if (translation.empty()) continue;
        if (fewLines) {
          // Line feeds plus one: "a\nb" is two lines, and a line feed at the end counts as one
          // more.
          const long count = std::count(translation.begin(), translation.end(), '\n') + 1;
          EXPECT_LE(count, std::stol(lineRoom[1])) << language << ": \"" << translation << "\" has " << count
                                                   << " lines; its place holds " << lineRoom[1] << ".";
        }
        // The width and column limits hold for each line by itself, so a text with line feeds is
        // split first.
        std::istringstream lines(translation);
        for (std::string line; std::getline(lines, line);) {
          if (printed) {
            // Counted in code points, as é takes two bytes but one column.
            EXPECT_LE(codePoints(line).size(), std::stoul(columnRoom[1]))
                << language << ": \"" << line << "\" is longer than " << columnRoom[1] << " columns.";
            ++measured;
          }
          if (!drawn) continue;
          // {N} as "sample": measured with the sample in its place.
          for (auto it = std::sregex_iterator(notes.begin(), notes.end(), sample);
               it != std::sregex_iterator(); ++it) {
            const std::string placeholder = "{" + (*it)[1].str() + "}";
            // Replaces each occurrence: with {0} as "99", "Level {0}" is measured as "Level 99".
            // The loop ends only because the sample lacks its own placeholder, so a note must not
            // put {0} into the sample for {0}.
            for (std::size_t at; (at = line.find(placeholder)) != std::string::npos;)
              line.replace(at, placeholder.size(), (*it)[2].str());
          }
          const std::string shown = line + limit[1].str();
          const float room = std::stof(limit[2]);
          // The spacing is added once per code point, the suffix included: 10 letters with 2 px
          // between them add 20 px.
          const float width = Zeni::get_Fonts()[limit[3]].get_text_width(shown) +
                              between * static_cast<float>(codePoints(shown).size());
          EXPECT_LE(width, room) << language << ": \"" << shown << "\" is " << width << " px wide in "
                                 << limit[3] << "; its place holds " << room << " px. Shorten it.";
          ++measured;
        }
      }
    }
  }
  // If the notes were reworded and no pattern matched, nothing would be measured; this makes that
  // a failure.
  EXPECT_GT(measured, 0) << "no note \"fits N px in FONT\" or \"at most N columns\" in po/velquor.pot";
}

TEST(CatalogueTest, TheFontsHaveEveryLetterOfEveryTranslation) {
  // Makes the working directory one where config/ and fonts/ are links into data/, so the relative
  // paths below open the shipped files.
  velquor_test::TempWorkDir dir;
  pugi::xml_document fonts;
  ASSERT_TRUE(fonts.load_file("config/fonts.xml"));
  // No engine runs in this test, so it starts SDL_ttf itself and stops it at the end.
  ASSERT_EQ(TTF_Init(), 0);
  // Several font names may share one file; the set opens each file once.
  std::set<std::string> files;
  for (const pugi::xml_node font : fonts.child("fonts").children("font"))
    files.insert(font.attribute("file").value());
  ASSERT_FALSE(files.empty());
  for (const std::string &file : files) {
    // Closed at the end of each pass, so no font is still open when TTF_Quit runs.
    const std::unique_ptr<TTF_Font, void (*)(TTF_Font *)> font(TTF_OpenFont(file.c_str(), 20), TTF_CloseFont);
    ASSERT_TRUE(font) << file << ": " << TTF_GetError();
    for (const char *language : languages)
      for (const Entry &entry : readCatalogue(poFolder() / (std::string(language) + ".po")))
        for (const std::string &translation : entry.translations)
          for (const char32_t point : codePoints(translation))
            if (point != '\n') {
              // Line feeds are left out above because they break lines and need no glyph. The
              // letters of the English texts are not looked up here.
              EXPECT_TRUE(TTF_GlyphIsProvided32(font.get(), point))
                  << file << " has no letter U+" << std::hex << static_cast<unsigned>(point) << " of "
                  << language << ": \"" << translation << "\"";
            }
  }
  TTF_Quit();
}
