#include "play/LevelFile.h"

#include "engine/Files.h"
#include "engine/Parse.h"
#include "engine/Translate.h"
#include "play/LevelText.h"

#include <algorithm>
#include <climits>
#include <istream>
#include <ostream>
#include <utility>

namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads the text's tokens and knows where each one started, so a stop can
// be reported by line and column. A number is a whole token or none.
class TokenReader {
public:
  explicit TokenReader(std::string text) : text_(std::move(text)) {}

  // The next token; false at the end of the text. It starts at start().
  bool word(std::string &out) {
    std::size_t at = end_;
    while (at < text_.size() && isSpace(text_[at])) ++at;
    start_ = at;
    if (at >= text_.size()) return false;
    end_ = at;
    while (end_ < text_.size() && !isSpace(text_[end_])) ++end_;
    out.assign(text_, start_, end_ - start_);
    return true;
  }
  // The next token as a number; false (and why in status()) when it is not
  // one, or at the end of the text.
  bool number(float &out) {
    std::string token;
    if (!word(token)) return false;
    status_ = Zeni::parse_float(token, out);
    return status_ == Zeni::Parse_Status::ok;
  }
  // The next token without taking it; "" at the end of the text.
  std::string peek() const {
    std::size_t at = end_;
    while (at < text_.size() && isSpace(text_[at])) ++at;
    std::size_t end = at;
    while (end < text_.size() && !isSpace(text_[end])) ++end;
    return text_.substr(at, end - at);
  }
  Zeni::Parse_Status status() const { return status_; }
  bool atEnd() const { return start_ >= text_.size(); }
  std::size_t start() const { return start_; }
  // What follows the last token read, as it stands.
  std::string rest() const { return text_.substr(std::min(end_, text_.size())); }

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
  std::size_t start_ = 0, end_ = 0;
  Zeni::Parse_Status status_ = Zeni::Parse_Status::ok;
  mutable std::size_t counted_ = 0, countedLineStart_ = 0;
  mutable int countedLine_ = 1;
};

// Notes where reading stopped: at the last token read, or, when the text
// ended inside a record, at the record's keyword.
void stopAt(LevelReadReport &report, const TokenReader &reader, std::size_t recordStart) {
  report.stoppedEarly = true;
  std::size_t at = reader.start();
  if (reader.atEnd()) {
    at = recordStart;
    // TRANSLATORS: why reading a level file stops.
    report.reason = Zeni::tr("a record cut short by the end of the file");
  } else {
    report.reason = Zeni::tr(Zeni::parse_status_text(reader.status()));
  }
  report.token = reader.tokenAt(at);
  reader.position(at, report.line, report.column);
}

// A stop at a token that is not what belongs there.
void stopAtWord(LevelReadReport &report, const TokenReader &reader, const std::string &token,
                const char *reason) {
  report.stoppedEarly = true;
  report.reason = Zeni::tr(reason);
  report.token = token;
  reader.position(reader.start(), report.line, report.column);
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
  // token of the file. A stop before it at a bad token stands; a stop at
  // "End" does not, since what follows "End" is kept and is not all here.
  if (cut.happened && (in.atEnd() || !level.report.stoppedEarly)) {
    // Text after "End" that did not fit is not all here: none of it is kept.
    level.afterEnd.clear();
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
  // Anything else in the player's place (a Boss, a typo) would be taken for
  // the start and lost on saving: it stops reading like any other typo.
  if (playerKeyword != "Player") {
    // TRANSLATORS: why reading a level file stops; "Player" is the file's keyword.
    stopAtWord(level.report, in, playerKeyword, Zeni::tr_noop("not the player's start, \"Player\""));
    return;
  }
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
    } else if (record.keyword == "Civilian") {
      complete = readPoint(in, record.position);
      // A shirt may follow; anything else is the next record's keyword.
      if (complete) {
        const int shirt = shirtNamed(in.peek());
        std::string taken;
        if (shirt >= 0 && in.word(taken)) record.shirt = shirt;
      }
    } else if (record.keyword == "Enemy" || record.keyword == "Boss" || record.keyword == "HealthPack") {
      complete = readPoint(in, record.position);
    } else if (record.keyword == "End") {
      level.afterEnd = in.rest();
      break;
    } else {
      // TRANSLATORS: why reading a level file stops.
      stopAtWord(level.report, in, record.keyword, Zeni::tr_noop("unknown keyword"));
      break;
    }
    if (!complete) {
      stopAt(level.report, in, recordAt);
      break;
    }
    if (level.records.size() >= limits.records) {
      level.report.stoppedEarly = true;
      // TRANSLATORS: why reading a level file stops; {0} is a number.
      level.report.reason = Zeni::fill(Zeni::tr("more than {0} records"), {std::to_string(limits.records)});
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
    empty.report.refused = Zeni::tr("cannot be read");
    return empty;
  }
}

const char *shirtName(int shirt) {
  static const char *const names[] = {"red", "yellow", "black", "orange"};
  return shirt >= 0 && shirt < 4 ? names[shirt] : nullptr;
}

int shirtNamed(const std::string &token) {
  for (int shirt = 0; shirt < 4; ++shirt)
    if (token == shirtName(shirt)) return shirt;
  return -1;
}

void writeRecord(std::ostream &out, const LevelRecord &record) {
  if (record.keyword.empty()) return;
  out << record.keyword << ' ' << Zeni::float_text(record.position.x) << ' '
      << Zeni::float_text(record.position.y);
  if (record.keyword == "Platform")
    out << ' ' << Zeni::float_text(record.size.x) << ' ' << Zeni::float_text(record.size.y) << ' '
        << record.texture;
  if (record.keyword == "Civilian" && shirtName(record.shirt)) out << ' ' << shirtName(record.shirt);
  out << '\n';
}

void writeLevel(std::ostream &out, const std::string &levelName, Vector2 playerPosition,
                const std::vector<LevelRecord> &records) {
  out << levelName << '\n';
  out << "Player " << Zeni::float_text(playerPosition.x) << ' ' << Zeni::float_text(playerPosition.y) << '\n';
  for (const LevelRecord &record : records) writeRecord(out, record);
  out << "End";
}

std::string levelFileName(int levelNumber) {
  return "levels/Level" + std::to_string(levelNumber) + ".txt";
}
