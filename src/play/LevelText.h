// Reading a level file's text within bounds, so that a file holding one
// endless token (a link to /dev/zero, a 100 MB name) or endless whitespace
// costs no more than the bounds to read.
#pragma once

#include <cstddef>
#include <streambuf>
#include <string>

// Where and why the text was cut short.
struct LevelTextCut {
  bool happened = false;
  int line = 0, column = 0; // 1-based start of the token at the cut
  std::string token;        // its first bytes (at most the token bound)
  std::string reason;       // "a token longer than 4096 bytes", "more than 67108864 bytes"
};

// The text of source up to the bounds: it ends before the first token longer
// than tokenBytes, or before the token (or whitespace) that would take it
// past totalBytes, and says so in cut. Whole tokens only: nothing of a token
// that does not fit is kept.
std::string readLevelText(std::streambuf &source, std::size_t tokenBytes, std::size_t totalBytes,
                          LevelTextCut &cut);
