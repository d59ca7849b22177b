#include "play/LevelFile.h"

#include "characters/Player.h"
#include "world/HealthPack.h"
#include "world/Platform.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>
#include <system_error>
#include <utility>

namespace {

const char *characterKeyword(int kind) {
  switch (kind) {
  case Player::CivilianKind:
    return "Civilian";
  case Player::EnemyKind:
    return "Enemy";
  case Player::BossKind:
    return "Boss";
  default:
    return nullptr;
  }
}

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads tokens and numbers from the whole text with the stream's own rules,
// and knows where each one started, so a stop can be reported by line and
// column.
class TokenReader {
public:
  explicit TokenReader(std::string text) : text_(std::move(text)), in_(text_) {}

  // Skips white space; false at the end of the text. The next read starts at
  // start().
  bool next() {
    in_ >> std::ws;
    if (in_.eof() || !in_) {
      start_ = text_.size();
      return false;
    }
    const std::streamoff at = in_.tellg();
    start_ = at < 0 ? text_.size() : static_cast<std::size_t>(at);
    return true;
  }
  bool word(std::string &out) { return next() && static_cast<bool>(in_ >> out); }
  bool number(float &out) { return next() && static_cast<bool>(in_ >> out); }
  bool atEnd() const { return start_ >= text_.size(); }
  std::size_t start() const { return start_; }

  // The start of the written token that holds offset ("0x10" for the "x10"
  // left after the stream took its "0").
  std::size_t wordStart(std::size_t offset) const {
    while (offset > 0 && offset <= text_.size() && !isSpace(text_[offset - 1])) --offset;
    return offset;
  }
  std::string tokenAt(std::size_t offset) const {
    std::size_t end = offset;
    while (end < text_.size() && !isSpace(text_[end])) ++end;
    return text_.substr(offset, end - offset);
  }
  void position(std::size_t offset, int &line, int &column) const {
    line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset && i < text_.size(); ++i)
      if (text_[i] == '\n') {
        ++line;
        lineStart = i + 1;
      }
    column = static_cast<int>(offset - lineStart) + 1;
  }

private:
  std::string text_;
  std::istringstream in_;
  std::size_t start_ = 0;
};

// Notes where reading stopped: at the token that starts at offset, or, when
// the text ended inside a record, at the record's keyword.
void stopAt(LevelReadReport &report, const TokenReader &reader, std::size_t recordStart) {
  report.stoppedEarly = true;
  std::size_t at = reader.start();
  if (reader.atEnd()) {
    at = recordStart;
    report.reason = "a record cut short by the end of the file";
  } else {
    at = reader.wordStart(at);
    report.token = reader.tokenAt(at);
    // The stream refuses numbers beyond a float's range as it refuses words.
    const std::string &t = report.token;
    float ignored = 0.0f;
    const auto parsed = std::from_chars(t.data(), t.data() + t.size(), ignored);
    report.reason = parsed.ec == std::errc::result_out_of_range && parsed.ptr == t.data() + t.size()
                        ? "a number out of range"
                        : "not a number";
  }
  if (report.token.empty()) report.token = reader.tokenAt(at);
  reader.position(at, report.line, report.column);
}

bool readPoint(TokenReader &in, Vector2 &point) {
  float x = 0.0f;
  float y = 0.0f;
  if (!in.number(x) || !in.number(y)) return false;
  point = Vector2(x, y);
  return true;
}

} // namespace

LevelData readLevel(std::istream &source) {
  LevelData level;
  std::string text;
  {
    std::ostringstream all;
    all << source.rdbuf();
    text = all.str();
  }
  TokenReader in(std::move(text));
  if (!in.word(level.name)) return level;

  std::string playerKeyword;
  Vector2 start;
  if (!in.word(playerKeyword)) return level;
  const std::size_t playerAt = in.start();
  if (!readPoint(in, start)) {
    stopAt(level.report, in, playerAt);
    return level;
  }
  level.playerStart = start;
  in.position(playerAt, level.playerLine, level.playerColumn);

  for (;;) {
    LevelRecord record;
    if (!in.word(record.keyword)) break;
    const std::size_t recordAt = in.start();
    bool complete = false;
    if (record.keyword == "Platform") {
      float width = 0.0f;
      float height = 0.0f;
      complete =
          readPoint(in, record.position) && in.number(width) && in.number(height) && in.word(record.texture);
      record.size = Vector2(width, height);
    } else if (record.keyword == "Civilian" || record.keyword == "Enemy" || record.keyword == "Boss" ||
               record.keyword == "HealthPack") {
      complete = readPoint(in, record.position);
    } else {
      if (record.keyword != "End") {
        level.report.stoppedEarly = true;
        level.report.reason = "unknown keyword";
        level.report.token = record.keyword;
        in.position(recordAt, level.report.line, level.report.column);
      }
      break;
    }
    if (!complete) {
      stopAt(level.report, in, recordAt);
      break;
    }
    in.position(recordAt, record.line, record.column);
    level.records.push_back(std::move(record));
  }
  return level;
}

LevelData readLevelFile(const std::string &path) {
  LevelData level;
  try {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
      level.report.missing = true;
      return level;
    }
    if (error || status.type() != std::filesystem::file_type::regular) {
      level.report.refused = error ? error.message() : "not a regular file";
      return level;
    }
    std::ifstream in(path);
    if (!in) {
      level.report.refused = std::strerror(errno);
      return level;
    }
    return readLevel(in);
  } catch (...) {
    // Reading a level never fails the game; what could not be read is empty.
    LevelData empty;
    empty.report.refused = "cannot be read";
    return empty;
  }
}

void writeLevel(std::ostream &out, const std::string &levelName, Vector2 playerPosition,
                const std::vector<std::unique_ptr<Platform>> &platforms,
                const std::vector<std::unique_ptr<Player>> &characters,
                const std::vector<std::unique_ptr<HealthPack>> &healthPacks) {
  out << levelName << '\n';
  out << "Player " << playerPosition.x << ' ' << playerPosition.y << '\n';
  for (const auto &platform : platforms) {
    if (!platform) continue;
    const std::string texture = platform->textureNames.empty() ? std::string() : platform->textureNames[0];
    out << "Platform " << platform->position.x << ' ' << platform->position.y << ' ' << platform->size.x
        << ' ' << platform->size.y << ' ' << texture << '\n';
  }
  for (const auto &character : characters) {
    if (!character || !character->body) continue;
    const char *keyword = characterKeyword(character->kind);
    if (!keyword) continue;
    out << keyword << ' ' << character->body->position.x << ' ' << character->body->position.y << '\n';
  }
  for (const auto &pack : healthPacks) {
    if (!pack) continue;
    out << "HealthPack " << pack->position.x << ' ' << pack->position.y << '\n';
  }
  out << "End";
}

std::string levelFileName(int levelNumber) {
  return "levels/Level" + std::to_string(levelNumber) + ".txt";
}
