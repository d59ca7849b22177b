// Every texture, sound, colour and font name the game can ask for exists in
// the shipped data/config, every configured file loads, and the music is a
// readable Ogg Vorbis file of at least a minute. Names are gathered from the
// code itself: its tables, the frames its bodies and effects step through,
// what its characters draw, and the literals its source passes to the
// engine's databases.
#include "characters/Boss.h"
#include "characters/Civilian.h"
#include "characters/Enemy.h"
#include "characters/Player.h"
#include "engine/Databases.h"
#include "engine/Error.h"
#include "engine/Sound.h"
#include "play/LevelFile.h"
#include "support/TestEnvironment.h"
#include "world/BloodEffect.h"
#include "world/ExplosionEffect.h"
#include "world/HealthPack.h"
#include "world/Platform.h"
#include "world/Projectile.h"
#include "world/WeaponKind.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// name -> where it was asked for, for the failure message.
using NameSet = std::map<std::string, std::string>;

// One set for each engine database, so that a name is looked up only where it was asked for.
struct Wanted {
  NameSet textures, sounds, colours, fonts;
};

// An empty name means no picture, so it is dropped. emplace keeps the first asker when a name
// comes again, so a failure message names only that one.
void add(NameSet &set, const std::string &name, const std::string &from) {
  if (!name.empty()) set.emplace(name, from);
}

// A file that cannot be opened gives an empty result rather than an error; readOgg then rejects it
// by its size. Binary mode keeps the bytes untranslated.
std::vector<unsigned char> readBytes(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AssetNames : public ::testing::Test {
protected:
  // GoogleTest builds a new fixture for each test, so each one starts with its own engine, alive
  // before its body runs and until after it ends.
  velquor_test::HeadlessEngine engine;
};

// ---------------------------------------------------------------- the code's own tables and behaviour

void collectBody(SpriteObject &body, Platform &floor, Wanted &w, const std::string &who) {
  // Adds the names the body holds at this moment. It is called after each change of state, because
  // a body shows a different picture by replacing its names.
  auto record = [&](const std::string &step) {
    for (const auto &name : body.textureNames) add(w.textures, name, who + ", " + step);
  };
  record("as built");
  // The ground is set by hand, since no level or collision step runs here to find it.
  body.ground = &floor;
  body.moving = false;
  body.update(0.01f);
  record("standing");
  body.moving = true;
  for (int i = 0; i < 5; ++i) {
    // Set again before each step, so that every walking step starts on the floor whatever the last
    // update left there. Five steps of 0.13 s cover 0.65 s of walking.
    body.ground = &floor;
    body.update(0.13f);
    record("walking");
  }
  body.ground = nullptr;
  body.update(0.01f);
  record("in the air");
}

void collectDraws(velquor_test::HeadlessEngine &engine, const Player &character, Wanted &w,
                  const std::string &who) {
  engine.video().record_draws = true;
  // Draws left from an earlier character would otherwise be credited to this one. Recording must
  // be on before draw is called.
  engine.video().draws.clear();
  character.draw();
  for (const auto &d : engine.video().draws) add(w.textures, d.texture, who + " drawn");
  engine.video().draws.clear();
}

void collectCharacter(velquor_test::HeadlessEngine &engine, Player &character, Platform &floor, Wanted &w,
                      const std::string &who) {
  // Drawn once as built and once after the bodies have stepped, since the two states can show
  // different pictures. Either body may be null and is then passed over.
  collectDraws(engine, character, w, who);
  if (character.body) collectBody(*character.body, floor, w, who);
  if (character.storedBody) collectBody(*character.storedBody, floor, w, who + "'s rider");
  collectDraws(engine, character, w, who + " after moving");
  if (character.body) {
    // Comes last because it leaves the body without health, which the earlier steps must not start
    // from.
    character.body->health = 0;
    character.body->update(0.01f);
    for (const auto &name : character.body->textureNames) add(w.textures, name, who + ", dead");
  }
}

// Builds the game's own objects, steps them through their states and gathers the names they hold
// or draw. Nothing is checked here; the caller compares the result with the databases.
Wanted fromCode(velquor_test::HeadlessEngine &engine) {
  Wanted w;
  // Its top edge is at y = 50 and it reaches 5000 pixels to each side of x = 0. All the characters
  // below share it as their ground.
  Platform floor(Vector2(0.0f, 100.0f), Vector2(10000.0f, 100.0f), "Ground");
  for (const auto &name : floor.textureNames) add(w.textures, name, "ground platform");

  for (int kind = 0; kind < WeaponKind::Count; ++kind) {
    add(w.textures, WeaponKind::name(kind), "WeaponKind::name");
    add(w.sounds, WeaponKind::fireSound(kind), "WeaponKind::fireSound");
    Weapon weapon(kind);
    for (const auto &name : weapon.textureNames) add(w.textures, name, "weapon");
    Projectile shot(Vector2(0.0f, 0.0f), false, kind);
    // Names are read before each step, at 0, 0.06 and 0.12 s. A step is longer than the 0.05 s a
    // rocket shows one picture, so both of its pictures are met.
    for (int i = 0; i < 3; ++i) {
      for (const auto &name : shot.textureNames) add(w.textures, name, "projectile");
      shot.update(0.06f);
    }
  }
  ExplosionEffect explosion(Vector2(0.0f, 0.0f));
  BloodEffect blood(Vector2(0.0f, 0.0f));
  // The casts give the list one element type, which the compiler could not deduce from two
  // different classes. frameNames holds the whole sequence, so the effects need no stepping.
  for (const Effect *effect :
       {static_cast<const Effect *>(&explosion), static_cast<const Effect *>(&blood)}) {
    for (const auto &name : effect->frameNames) add(w.textures, name, "effect frames");
  }
  HealthPack pack(Vector2(0.0f, 0.0f));
  for (const auto &name : pack.textureNames) add(w.textures, name, "health pack");

  for (int colour = 0; colour < 4; ++colour) {
    add(w.colours, Player::colourName(colour), "Player::colourName");
    // Goes into the asker's text, so a failure tells which colour was set when the name was first
    // met.
    const std::string tint = std::string(" (colour ") + std::to_string(colour) + ")";

    Civilian civilian(Vector2(0.0f, 0.0f));
    civilian.setColour(colour);
    collectCharacter(engine, civilian, floor, w, "civilian" + tint);

    Enemy agent(Vector2(0.0f, 0.0f));
    agent.setColour(colour);
    agent.placeAttachments();
    collectCharacter(engine, agent, floor, w, "agent" + tint);

    Player slug(Vector2(0.0f, 0.0f));
    collectCharacter(engine, slug, floor, w, "bare slug");
    Civilian host(Vector2(0.0f, 0.0f));
    host.setColour(colour);
    // The slug must take the host before its attachments are placed and gathered, so that this
    // pass sees the pair together and not the bare slug above.
    slug.possess(host);
    slug.placeAttachments();
    collectCharacter(engine, slug, floor, w, "armed host" + tint);
    // What leaveHost returns is tested first, as it may be empty; the body left behind can carry
    // names of its own.
    if (auto left = slug.leaveHost()) {
      for (const auto &name : left->textureNames) add(w.textures, name, "host left behind");
    }
  }
  Boss boss(Vector2(0.0f, 0.0f));
  collectCharacter(engine, boss, floor, w, "boss");
  // A second boss, because collectCharacter has already stepped the first one and taken its
  // health. This one must have a body, since it is read below without a test.
  Boss charging(Vector2(0.0f, 0.0f));
  charging.startCharge();
  collectDraws(engine, charging, w, "charging boss");
  for (const auto &name : charging.body->textureNames) add(w.textures, name, "charging boss");

  for (int level = 1; level <= 3; ++level) {
    const fs::path file = fs::path(VELQUOR_DATA_DIR) / "levels" / ("Level" + std::to_string(level) + ".txt");
    // A level file that does not exist is passed over without a failure.
    if (!fs::exists(file)) continue;
    for (const auto &record : readLevelFile(file.string()).records) {
      // Only platform records are read for a texture; an empty one, an invisible platform, is
      // dropped by add.
      if (record.keyword == "Platform") add(w.textures, record.texture, file.filename().string());
    }
  }
  return w;
}

// ---------------------------------------------------------------- literals in the source

// A literal passed where the engine expects a name. Statements are matched
// whole (split at ';', '{' and '}'), so calls spread over lines are seen.
struct LiteralRule {
  // A regular expression whose first group is the bare name. Its text is also the key of the hit
  // count.
  const char *pattern;
  // A pointer to member, so that one constant table can file names into whichever Wanted is being
  // filled.
  NameSet Wanted::*database;
};

const std::vector<LiteralRule> &literalRules() {
  // Static, since fromSource keeps pointers to the elements. The assignment rule ends in $, which
  // works because statements has removed the semicolon: textureNames[0] = "Ground"; gives Ground.
  static const std::vector<LiteralRule> rules = {
      {R"re(render_image\(\s*"([^"]+)"\s*,)re", &Wanted::textures},
      {R"re(setFrame\(\s*"([^"]+)"\s*\))re", &Wanted::textures},
      {R"re(textureNames\s*(?:\[\s*\d+\s*\])?\s*=\s*"([^"]+)"\s*$)re", &Wanted::textures},
      {R"re((?:textureNames|frameNames)\.push_back\(\s*"([^"]+)"\s*\))re", &Wanted::textures},
      {R"re(GameOver>?\(\s*"([^"]+)"\s*\))re", &Wanted::textures},
      {R"re(Material\(\s*"([^"]+)"\s*,)re", &Wanted::textures},
      {R"re(texturedQuad\(\s*"([^"]+)"\s*,)re", &Wanted::textures},
      {R"re(Platform>?\([^"]*,\s*"([^"]+)"\s*\))re", &Wanted::textures},
      {R"re(playSound\(\s*"([^"]+)"\s*\))re", &Wanted::sounds},
      {R"re(set_buffer\(\s*"([^"]+)"\s*\))re", &Wanted::sounds},
      {R"re(get_Colors\(\)\s*\[\s*"([^"]+)"\s*\])re", &Wanted::colours},
      {R"re(setLayerColour\(\s*\d+\s*,\s*"([^"]+)"\s*\))re", &Wanted::colours},
      {R"re(get_Fonts\(\)\s*\[\s*"([^"]+)"\s*\])re", &Wanted::fonts},
      {R"re(Text_Button\([^"]*"([^"]+)")re", &Wanted::fonts},
  };
  return rules;
}

// Two passes: the first drops line comments and turns line breaks and tabs into spaces, the second
// cuts at the separators. A call written over two lines thus becomes one piece, and a(); b();
// gives "a()", " b()" and a last empty piece.
std::vector<std::string> statements(const std::string &source) {
  std::string flat;
  flat.reserve(source.size());
  bool lineComment = false;
  for (std::size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    if (lineComment) {
      if (c == '\n') lineComment = false;
      continue;
    }
    if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
      lineComment = true;
      continue;
    }
    flat += (c == '\n' || c == '\t') ? ' ' : c;
  }
  std::vector<std::string> out;
  std::string current;
  for (char c : flat) {
    if (c == ';' || c == '{' || c == '}') {
      out.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  // The text after the last separator counts as a piece too, even when it is empty.
  out.push_back(current);
  return out;
}

Wanted fromSource(std::map<std::string, int> &hitsPerRule) {
  Wanted w;
  const fs::path src = fs::path(VELQUOR_SOURCE_DIR) / "src";
  std::vector<std::pair<std::regex, const LiteralRule *>> compiled;
  // Compiled once before the walk, as building a regular expression for each file or statement
  // would be slow.
  for (const auto &rule : literalRules()) compiled.emplace_back(std::regex(rule.pattern), &rule);
  for (const auto &entry : fs::recursive_directory_iterator(src)) {
    const fs::path &path = entry.path();
    if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h")) continue;
    // The engine only looks names up; it never asks for one of its own.
    if (path.parent_path().filename() == "engine") continue;
    const auto bytes = readBytes(path);
    const std::string text(bytes.begin(), bytes.end());
    for (const auto &statement : statements(text)) {
      for (const auto &[re, rule] : compiled) {
        // One statement can hold several matches, for example two calls joined by a comma; a
        // default-built iterator marks the end.
        for (std::sregex_iterator it(statement.begin(), statement.end(), re), end; it != end; ++it) {
          // The rule's member pointer picks the set, and group 1 is the name without its quotes.
          add(w.*(rule->database), (*it)[1].str(), fs::relative(path, src).string());
          ++hitsPerRule[rule->pattern];
        }
      }
    }
  }
  return w;
}

// Uses EXPECT rather than ASSERT throughout, so that one run lists every absent name with its
// asker instead of stopping at the first.
void expectAllPresent(const Wanted &w) {
  const auto &textures = Zeni::get_Textures();
  const auto &sounds = Zeni::get_Sounds();
  const auto &colours = Zeni::get_Colors();
  const auto &fonts = Zeni::get_Fonts();
  for (const auto &[name, from] : w.textures)
    EXPECT_TRUE(textures.contains(name)) << "texture \"" << name << "\" asked for by " << from;
  for (const auto &[name, from] : w.sounds)
    EXPECT_TRUE(sounds.contains(name)) << "sound \"" << name << "\" asked for by " << from;
  for (const auto &[name, from] : w.colours)
    EXPECT_TRUE(colours.contains(name)) << "colour \"" << name << "\" asked for by " << from;
  for (const auto &[name, from] : w.fonts)
    EXPECT_TRUE(fonts.contains(name)) << "font \"" << name << "\" asked for by " << from;
}

// Sample rate, channels and length in seconds of an Ogg Vorbis file; throws
// on anything else.
struct OggInfo {
  int channels = 0;
  long rate = 0;
  double seconds = 0.0;
};

OggInfo readOgg(const fs::path &path) {
  const auto data = readBytes(path);
  // The 64-byte minimum also covers the fixed offsets used below: byte 26 here, and size minus 27
  // where the backward search starts.
  if (data.size() < 64 || std::memcmp(data.data(), "OggS", 4) != 0)
    throw Zeni::Error("\"" + path.string() + "\" is not an Ogg file");
  // An Ogg page header is 27 bytes plus a table whose length is in byte 26; with one segment the
  // packet starts at byte 28.
  const std::size_t headerEnd = 27 + data[26];
  if (data.size() < headerEnd + 16 || std::memcmp(&data[headerEnd], "\x01vorbis", 7) != 0)
    throw Zeni::Error("\"" + path.string() + "\" holds no Vorbis stream");
  OggInfo info;
  // In the Vorbis identification header the 7-byte signature and a 4-byte version come before the
  // channel count, and the sample rate follows it.
  info.channels = data[headerEnd + 11];
  // The rate is little-endian, so the high byte is taken first: bytes 44 AC 00 00 (hex) give
  // 44100.
  for (int i = 3; i >= 0; --i) info.rate = info.rate * 256 + data[headerEnd + 12 + i];
  std::size_t last = std::string::npos;
  // Searches backward for the last page, from the last offset where a whole page header fits.
  // Offset 0 is not tried, so a file with no page after the first is rejected.
  for (std::size_t i = data.size() - 27; i > 0; --i) {
    if (std::memcmp(&data[i], "OggS", 4) == 0) {
      last = i;
      break;
    }
  }
  // Also keeps a zero rate out of the division below.
  if (last == std::string::npos || info.rate <= 0)
    throw Zeni::Error("\"" + path.string() + "\" is truncated");
  std::uint64_t granule = 0;
  // The last page's granule position, eight little-endian bytes at offset 6, is the number of
  // samples per channel up to its end: 2646000 at 44100 a second is 60 s.
  for (int i = 7; i >= 0; --i) granule = granule * 256 + data[last + 6 + i];
  info.seconds = static_cast<double>(granule) / static_cast<double>(info.rate);
  return info;
}

} // namespace

TEST_F(AssetNames, EveryConfiguredTextureSoundFontAndColourLoads) {
  // Obtaining a database loads every file it names and throws on any that
  // is missing or unreadable.
  const auto &textures = Zeni::get_Textures();
  // Without this an empty database would pass, as the loop would check nothing.
  ASSERT_FALSE(textures.names().empty());
  for (const auto &name : textures.names()) {
    const auto size = textures.size(name);
    EXPECT_GT(size.x, 0) << name;
    EXPECT_GT(size.y, 0) << name;
  }
  const auto &sounds = Zeni::get_Sounds();
  ASSERT_FALSE(sounds.names().empty());
  for (const auto &name : sounds.names()) EXPECT_GT(sounds.length(name), 0.0) << name;
  const auto &fonts = Zeni::get_Fonts();
  for (const auto &name : fonts.names()) {
    EXPECT_GT(fonts[name].get_text_width("Velquor"), 0.0f) << name;
    EXPECT_GT(fonts[name].get_text_height(), 0.0f) << name;
  }
  const auto &colours = Zeni::get_Colors();
  for (const auto &name : colours.names()) EXPECT_FLOAT_EQ(colours[name].a, 1.0f) << name;
}

// Covers names built or chosen at run time, which a search for literals cannot see.
TEST_F(AssetNames, EveryNameTheCodeUsesExists) {
  expectAllPresent(fromCode(engine));
}

// Covers literals in branches that fromCode does not run, such as those of menus and screens.
TEST_F(AssetNames, EveryNameLiteralInTheSourceExists) {
  std::map<std::string, int> hits;
  const Wanted w = fromSource(hits);
  // A scanner that finds nothing would pass vacuously: each database must be
  // reached by at least one literal.
  EXPECT_FALSE(w.textures.empty());
  EXPECT_FALSE(w.sounds.empty());
  EXPECT_FALSE(w.colours.empty());
  EXPECT_FALSE(w.fonts.empty());
  expectAllPresent(w);
}

TEST_F(AssetNames, TitleButtonLabelsFitTheirButtons) {
  // The four buttons are 150 x 50 pixels.
  const auto &font = Zeni::get_Fonts()["titleButton"];
  // Staying below 146 leaves more than 4 of the button's 150 pixels free beside the label.
  for (const char *label : {"Play", "Instructions", "Level Editor", "Quit"})
    EXPECT_LT(font.get_text_width(label), 146.0f) << label;
  EXPECT_LT(font.get_text_height(), 50.0f);
}

TEST_F(AssetNames, FullWindowPicturesAndColoursHaveTheirShape) {
  const auto &textures = Zeni::get_Textures();
  for (const char *name : {"TitleScreen", "Instructions", "Lose", "LevelComplete", "YouWin"}) {
    // Stops here for an absent picture, as its size is asked for next.
    ASSERT_TRUE(textures.contains(name)) << name;
    // Drawn over 800 x 600: any other aspect ratio would distort it.
    const auto size = textures.size(name);
    // Cross-multiplied so that no division can round: 1024 x 768 gives 3072 on both sides.
    EXPECT_EQ(size.x * 3, size.y * 4) << name;
  }
  // The backgrounds repeat across the level.
  EXPECT_TRUE(textures.wraps("Background1"));
  EXPECT_TRUE(textures.wraps("Background2"));
  const auto &white = Zeni::get_Colors()["white"];
  EXPECT_FLOAT_EQ(white.r, 1.0f);
  EXPECT_FLOAT_EQ(white.g, 1.0f);
  EXPECT_FLOAT_EQ(white.b, 1.0f);
}

TEST_F(AssetNames, EachMusicLoopIsALongOggVorbisFile) {
  // The menu's loop, the city's, the harbour's and the laboratory's, and the
  // boss fights' loop.
  const struct {
    // A relative path that readOgg opens as it stands, so the working directory must hold the
    // sounds folder.
    const char *path;
    double shortest;
  } loops[] = {{"sounds/BackgroundMusic.ogg", 60.0},
               {"sounds/CityMusic.ogg", 60.0},
               {"sounds/HarbourMusic.ogg", 60.0},
               {"sounds/LabMusic.ogg", 60.0},
               {"sounds/BossMusic.ogg", 30.0}};
  for (const auto &loop : loops) {
    // A throw here is recorded and the loop goes on, while one from readOgg ends the test before
    // the remaining files.
    EXPECT_NO_THROW(Zeni::get_Sound().set_BGM(loop.path)) << loop.path;
    const OggInfo info = readOgg(loop.path);
    EXPECT_EQ(info.channels, 2) << loop.path;
    EXPECT_EQ(info.rate, 44100) << loop.path;
    EXPECT_GE(info.seconds, loop.shortest) << loop.path;
  }
}
