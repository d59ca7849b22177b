#include "play/LevelFile.h"

#include "engine/Files.h"
#include "play/LevelText.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <istream>
#include <ostream>
#include <sstream>
#include <utility>

namespace {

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
  // Positions are asked for in file order: counting goes on from the last
  // one, so a level of a million records is not counted a million times.
  void position(std::size_t offset, int &line, int &column) const {
    offset = std::min(offset, text_.size());
    if (offset < counted_) {
      counted_ = 0;
      countedLine_ = 1;
      countedLineStart_ = 0;
    }
    for (std::size_t i = counted_; i < offset; ++i)
      if (text_[i] == '\n') {
        if (countedLine_ < INT_MAX) ++countedLine_;
        countedLineStart_ = i + 1;
      }
    counted_ = offset;
    line = countedLine_;
    column = static_cast<int>(std::min<std::size_t>(offset - countedLineStart_, INT_MAX - 1)) + 1;
  }

private:
  std::string text_;
  std::istringstream in_;
  std::size_t start_ = 0;
  mutable std::size_t counted_ = 0, countedLineStart_ = 0;
  mutable int countedLine_ = 1;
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

void readTokens(TokenReader &in, LevelData &level, const LevelLimits &limits);

} // namespace

LevelData readLevel(std::istream &source, const LevelLimits &limits) {
  LevelData level;
  LevelTextCut cut;
  std::string text;
  if (source.rdbuf()) text = readLevelText(*source.rdbuf(), limits.tokenBytes, limits.textBytes, cut);
  TokenReader in(std::move(text));
  readTokens(in, level, limits);
  // Reading that ran into the cut stopped there: at the bound, not at a
  // token of the file. A stop before it (at "End", at a bad token) stands.
  if (cut.happened && in.atEnd()) {
    level.report.stoppedEarly = true;
    level.report.line = cut.line;
    level.report.column = cut.column;
    level.report.token = cut.token;
    level.report.reason = cut.reason;
  }
  return level;
}

namespace {

void readTokens(TokenReader &in, LevelData &level, const LevelLimits &limits) {
  if (!in.word(level.name)) return;

  std::string playerKeyword;
  Vector2 start;
  if (!in.word(playerKeyword)) return;
  const std::size_t playerAt = in.start();
  if (!readPoint(in, start)) {
    stopAt(level.report, in, playerAt);
    return;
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
    if (level.records.size() >= limits.records) {
      level.report.stoppedEarly = true;
      level.report.reason = "more than " + std::to_string(limits.records) + " records";
      level.report.token = record.keyword;
      in.position(recordAt, level.report.line, level.report.column);
      break;
    }
    in.position(recordAt, record.line, record.column);
    level.records.push_back(std::move(record));
  }
}

} // namespace

LevelData readLevelFile(const std::string &path) {
  LevelData level;
  try {
    // Anything but a regular file in the level's place (a FIFO, a device, a
    // folder) is never opened in a way that could block or never end.
    Zeni::Open_Failure failure;
    Zeni::File_Descriptor fd = Zeni::open_regular_file(path, failure);
    if (!fd) {
      if (failure.missing)
        level.report.missing = true;
      else
        level.report.refused = failure.why;
      return level;
    }
    const std::unique_ptr<std::istream> in = Zeni::descriptor_stream(std::move(fd));
    return readLevel(*in);
  } catch (...) {
    // Reading a level never fails the game; what could not be read is empty.
    LevelData empty;
    empty.report.refused = "cannot be read";
    return empty;
  }
}

void writeRecord(std::ostream &out, const LevelRecord &record) {
  if (record.keyword.empty()) return;
  out << record.keyword << ' ' << record.position.x << ' ' << record.position.y;
  if (record.keyword == "Platform")
    out << ' ' << record.size.x << ' ' << record.size.y << ' ' << record.texture;
  out << '\n';
}

void writeLevel(std::ostream &out, const std::string &levelName, Vector2 playerPosition,
                const std::vector<LevelRecord> &records) {
  out << levelName << '\n';
  out << "Player " << playerPosition.x << ' ' << playerPosition.y << '\n';
  for (const LevelRecord &record : records) writeRecord(out, record);
  out << "End";
}

std::string levelFileName(int levelNumber) {
  return "levels/Level" + std::to_string(levelNumber) + ".txt";
}
