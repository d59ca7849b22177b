// Fuzzes the level reader: for any bytes it must return without crashing or
// reading out of bounds, give only complete records of the five kinds, and
// read the same level whatever whitespace separates the tokens.
#include "play/LevelFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace {

[[noreturn]] void fail(const char *what) {
  std::fprintf(stderr, "level reader: %s\n", what);
  std::abort();
}

bool sameValue(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameLevel(const LevelData &a, const LevelData &b) {
  if (a.name != b.name || !sameValue(a.playerStart.x, b.playerStart.x) ||
      !sameValue(a.playerStart.y, b.playerStart.y) || a.records.size() != b.records.size())
    return false;
  for (std::size_t i = 0; i < a.records.size(); ++i) {
    const LevelRecord &r = a.records[i];
    const LevelRecord &s = b.records[i];
    if (r.keyword != s.keyword || r.texture != s.texture || !sameValue(r.position.x, s.position.x) ||
        !sameValue(r.position.y, s.position.y) || !sameValue(r.size.x, s.size.x) ||
        !sameValue(r.size.y, s.size.y))
      return false;
  }
  return true;
}

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  std::istringstream in(text);
  const LevelData level = readLevel(in);

  // Every record takes a keyword and two numbers at least: three tokens, each
  // followed by a separator or the end.
  if (level.records.size() > size / 4 + 1) fail("more records than the input can hold");
  for (const LevelRecord &record : level.records) {
    if (record.keyword == "Platform") {
      if (record.texture.empty()) fail("platform without a texture name");
    } else if (record.keyword == "Civilian" || record.keyword == "Enemy" || record.keyword == "Boss" ||
               record.keyword == "HealthPack") {
      if (!record.texture.empty()) fail("a texture name on a record that has none");
    } else {
      fail("record of an unknown kind");
    }
  }

  // Line structure carries no meaning: the same tokens one a line read the same.
  std::string lines;
  lines.reserve(text.size());
  bool gap = false;
  for (char c : text) {
    if (isSpace(c)) {
      gap = true;
      continue;
    }
    if (gap && !lines.empty()) lines += '\n';
    gap = false;
    lines += c;
  }
  std::istringstream relined(lines);
  if (!sameLevel(level, readLevel(relined))) fail("the tokens read differently on separate lines");
  return 0;
}
