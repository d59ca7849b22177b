#include "play/LevelText.h"
#include "engine/Translate.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

// The whitespace of the "C" locale, which the level reader's stream uses.
bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int clampedInt(std::size_t n) {
  return n > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(n);
}

} // namespace

std::string readLevelText(std::streambuf &source, std::size_t tokenBytes, std::size_t totalBytes,
                          LevelTextCut &cut) {
  cut = LevelTextCut();
  std::string text;
  std::string token; // the token being read, kept back until it is whole
  // The cut lies at the end of text: counted only when there is one.
  const auto stop = [&](const std::string &reason) {
    cut.happened = true;
    const std::size_t breaks = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    const std::size_t lastBreak = text.rfind('\n');
    cut.line = clampedInt(breaks + 1);
    cut.column = clampedInt((lastBreak == std::string::npos ? text.size() : text.size() - lastBreak - 1) + 1);
    cut.token = token.substr(0, tokenBytes);
    cut.reason = reason;
    return text;
  };
  std::vector<char> chunk(65536);
  for (;;) {
    const std::streamsize got = source.sgetn(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    if (got <= 0) break;
    const char *p = chunk.data();
    const char *const end = p + got;
    // Runs of whitespace and of token characters, each taken whole.
    while (p < end) {
      const bool space = isSpace(*p);
      const char *q = p;
      while (q < end && isSpace(*q) == space) ++q;
      const std::size_t n = static_cast<std::size_t>(q - p);
      if (space) {
        if (!token.empty()) {
          text += token;
          token.clear();
        }
        if (text.size() + n > totalBytes) {
          text.append(p, totalBytes - text.size());
          // TRANSLATORS: why reading a level file stops; {0} is a number.
          return stop(Zeni::fill(Zeni::tr("more than {0} bytes"), {std::to_string(totalBytes)}));
        }
        text.append(p, n);
      } else if (token.size() + n > tokenBytes) {
        token.append(p, std::min(n, tokenBytes + 1 - token.size()));
        // TRANSLATORS: why reading a level file stops; {0} is a number.
        return stop(Zeni::fill(Zeni::tr("a token longer than {0} bytes"), {std::to_string(tokenBytes)}));
      } else if (text.size() + token.size() + n > totalBytes) {
        token.append(p, std::min(n, totalBytes + 1 - text.size() - token.size()));
        // TRANSLATORS: why reading a level file stops; {0} is a number.
        return stop(Zeni::fill(Zeni::tr("more than {0} bytes"), {std::to_string(totalBytes)}));
      } else {
        token.append(p, n);
      }
      p = q;
    }
  }
  text += token;
  return text;
}
