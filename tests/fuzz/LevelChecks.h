// The properties the level fuzzers check, shared with the regular tests that
// replay the committed corpus. Each returns what went wrong, or "" when the
// input passed.
//
// checkReader: reading any bytes gives only complete records of the five
// kinds, nothing past the bounds of limits, and the same level whatever
// whitespace separates the tokens.
// checkEditorRoundTrip: the bytes as levels/Level1.txt of the current folder
// (a running engine needed); an editor loads and saves them, a second editor
// loads that file and must hold the first one's objects exactly (the
// writer's numbers read back as they were), and saving it again must give
// the same bytes.
#pragma once

#include "editor/LevelEditor.h"
#include "engine/Error.h"
#include "play/LevelFile.h"
#include "play/LevelObjects.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace level_checks {

namespace detail {

inline bool sameValue(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

inline bool sameLevel(const LevelData &a, const LevelData &b) {
  if (a.name != b.name || !sameValue(a.playerStart.x, b.playerStart.x) ||
      !sameValue(a.playerStart.y, b.playerStart.y) || a.records.size() != b.records.size())
    return false;
  for (std::size_t i = 0; i < a.records.size(); ++i) {
    const LevelRecord &r = a.records[i];
    const LevelRecord &s = b.records[i];
    if (r.keyword != s.keyword || r.texture != s.texture || r.shirt != s.shirt ||
        !sameValue(r.position.x, s.position.x) || !sameValue(r.position.y, s.position.y) ||
        !sameValue(r.size.x, s.size.x) || !sameValue(r.size.y, s.size.y))
      return false;
  }
  return true;
}

inline bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

struct Object {
  std::string kind;
  Vector2 position;
  Vector2 size;
  std::string texture;
};

struct Snapshot {
  std::string name;
  Vector2 player;
  std::vector<Object> objects;
};

inline Snapshot snapshot(const LevelEditor &editor) {
  Snapshot s;
  s.name = editor.levelName;
  s.player = editor.player->body->position;
  for (const auto &p : editor.platforms)
    s.objects.push_back(
        {"Platform", p->position, p->size, p->textureNames.empty() ? "" : p->textureNames[0]});
  for (const auto &c : editor.characters)
    s.objects.push_back({"kind " + std::to_string(c->kind) + " shirt " + std::to_string(recordOf(*c).shirt),
                         c->body->position, Vector2(), ""});
  for (const auto &h : editor.healthPacks) s.objects.push_back({"HealthPack", h->position, Vector2(), ""});
  return s;
}

// b is a read back after writing a: the writer's numbers read back exactly.
inline bool closeEnough(float a, float b) {
  return sameValue(a, b);
}

inline bool closeEnough(const Vector2 &a, const Vector2 &b) {
  return closeEnough(a.x, b.x) && closeEnough(a.y, b.y);
}

inline std::string readFile(const char *path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

} // namespace detail

// Bounds on tokens and records that inputs of a fuzzer's size can reach; the
// text bound stays far away, since collapsing whitespace would move it.
inline const LevelLimits smallLimits{16, 8, 64u << 20};

inline std::string checkReader(const std::string &text, const LevelLimits &limits = LevelLimits()) {
  std::istringstream in(text);
  const LevelData level = readLevel(in, limits);

  // Nothing past a bound is kept, and a stop at a bound says which.
  if (level.records.size() > limits.records) return "more records than the bound";
  if (level.name.size() > limits.tokenBytes) return "a name longer than the bound";
  for (const LevelRecord &record : level.records)
    if (record.keyword.size() > limits.tokenBytes || record.texture.size() > limits.tokenBytes)
      return "a token longer than the bound";
  const std::string &reason = level.report.reason;
  if (reason.rfind("a token longer than", 0) == 0 &&
      (!level.report.stoppedEarly || level.report.token.size() != limits.tokenBytes))
    return "a stop at the token bound that does not show the token";
  if (reason.find(" records") != std::string::npos && level.records.size() != limits.records)
    return "a stop at the record bound with another number of records";

  // Every record takes a keyword and two numbers at least: three tokens, each
  // followed by a separator or the end.
  if (level.records.size() > text.size() / 4 + 1) return "more records than the input can hold";
  for (const LevelRecord &record : level.records) {
    if (record.keyword == "Platform") {
      if (record.texture.empty()) return "platform without a texture name";
    } else if (record.keyword == "Civilian" || record.keyword == "Enemy" || record.keyword == "Boss" ||
               record.keyword == "HealthPack") {
      if (!record.texture.empty()) return "a texture name on a record that has none";
    } else {
      return "record of an unknown kind \"" + record.keyword + "\"";
    }
  }

  // Line structure carries no meaning: the same tokens one a line read the same.
  std::string lines;
  lines.reserve(text.size());
  bool gap = false;
  for (char c : text) {
    if (detail::isSpace(c)) {
      gap = true;
      continue;
    }
    if (gap && !lines.empty()) lines += '\n';
    gap = false;
    lines += c;
  }
  std::istringstream relined(lines);
  if (!detail::sameLevel(level, readLevel(relined, limits)))
    return "the tokens read differently on separate lines";
  return "";
}

// drawToo: one logic and render step of the first editor as well, so that
// hangs and memory errors in drawing odd levels show.
inline std::string checkEditorRoundTrip(const std::string &bytes, bool drawToo) {
  using namespace detail;
  // What earlier inputs left: backups of files with a typo.
  std::error_code ignored;
  std::filesystem::remove("levels/Level1.txt.bak", ignored);
  std::filesystem::remove_all("recovery", ignored);
  {
    std::ofstream out("levels/Level1.txt", std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  Snapshot first;
  std::string savedOnce;
  {
    LevelEditor editor(1);
    first = snapshot(editor);
    if (!editor.saveLevel()) return "the level could not be saved";
    savedOnce = readFile("levels/Level1.txt");
    // A file not read to its end is kept whole before it is saved over.
    std::istringstream original(bytes);
    const bool stoppedEarly = readLevel(original).report.stoppedEarly;
    if (stoppedEarly != std::filesystem::exists("levels/Level1.txt.bak"))
      return stoppedEarly ? "a file not read to its end was saved over without a backup"
                          : "a backup of a file that was read whole";
    if (stoppedEarly && readFile("levels/Level1.txt.bak") != bytes) return "the backup is not the original";
    if (drawToo) {
      try {
        editor.perform_logic();
        editor.render();
      } catch (const Zeni::Error &) {
        // Only an engine failure gets here (a texture the installation lacks
        // is drawn as the stand-in).
      }
    }
  }
  if (readFile("levels/Level1.txt") != savedOnce) return "leaving the editor saved something else than F5";

  Snapshot second;
  {
    LevelEditor editor(1);
    second = snapshot(editor);
    editor.saveLevel();
    if (readFile("levels/Level1.txt") != savedOnce) return "saving the loaded file again changed it";
  }

  const std::string expectedName = first.name.empty() ? "Level1" : first.name;
  if (second.name != expectedName)
    return "level name \"" + first.name + "\" read back as \"" + second.name + "\"";
  if (!closeEnough(first.player, second.player)) return "the player's start moved";
  if (first.objects.size() != second.objects.size())
    return std::to_string(first.objects.size()) + " objects read back as " +
           std::to_string(second.objects.size());
  for (std::size_t i = 0; i < first.objects.size(); ++i) {
    const Object &a = first.objects[i];
    const Object &b = second.objects[i];
    if (a.kind != b.kind || a.texture != b.texture) return "object " + std::to_string(i) + " changed kind";
    if (!closeEnough(a.position, b.position) || !closeEnough(a.size, b.size))
      return "object " + std::to_string(i) + " (" + a.kind + ") moved or changed size";
  }
  return "";
}

} // namespace level_checks
