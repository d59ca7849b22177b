#include "play/LevelText.h"

#include <climits>
#include <vector>

namespace {

// The whitespace of the "C" locale, which the level reader's stream uses.
bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

struct Position {
  int line = 1, column = 1;
  // Saturating: a file of billions of blank lines must not overflow.
  void step(char c) {
    if (c == '\n') {
      if (line < INT_MAX) ++line;
      column = 1;
    } else if (column < INT_MAX) {
      ++column;
    }
  }
};

} // namespace

std::string readLevelText(std::streambuf &source, std::size_t tokenBytes, std::size_t totalBytes,
                          LevelTextCut &cut) {
  cut = LevelTextCut();
  std::string text;
  std::string token; // the token being read, kept back until it is whole
  Position at, tokenAt;
  const auto stop = [&](const std::string &reason) {
    cut.happened = true;
    cut.line = tokenAt.line;
    cut.column = tokenAt.column;
    cut.token = token.substr(0, tokenBytes);
    cut.reason = reason;
  };
  const std::string tooLong = "a token longer than " + std::to_string(tokenBytes) + " bytes";
  const std::string tooBig = "more than " + std::to_string(totalBytes) + " bytes";
  std::vector<char> chunk(65536);
  for (;;) {
    const std::streamsize got = source.sgetn(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    if (got <= 0) break;
    for (std::streamsize i = 0; i < got; ++i) {
      const char c = chunk[static_cast<std::size_t>(i)];
      if (!isSpace(c)) {
        if (token.empty()) tokenAt = at;
        if (token.size() == tokenBytes) {
          token += c;
          stop(tooLong);
          return text;
        }
        token += c;
      } else {
        if (!token.empty()) {
          text += token;
          token.clear();
        }
        if (text.size() >= totalBytes) {
          tokenAt = at;
          stop(tooBig);
          return text;
        }
        text += c;
      }
      if (text.size() + token.size() > totalBytes) {
        stop(tooBig);
        return text;
      }
      at.step(c);
    }
  }
  text += token;
  return text;
}
