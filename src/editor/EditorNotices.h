// Short messages over the editor's view ("Saved", why a save failed, what
// opening a level found), each shown for a few seconds in the editor's own
// text style: white "titleButton" text, wrapped to the window's width, on a
// dark band so it reads over any part of the level.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class EditorNotices {
public:
  static constexpr std::uint64_t shortMs = 4000; // "Saved"
  static constexpr std::uint64_t longMs = 10000; // failures and findings

  // Shows text from nowMs for durationMs.
  void add(const std::string &text, std::uint64_t nowMs, std::uint64_t durationMs);
  void clear() { notices_.clear(); }
  // The texts still shown at nowMs, oldest first.
  std::vector<std::string> shown(std::uint64_t nowMs) const;
  // Draws the texts shown at nowMs from window y top down, in window
  // coordinates (the 2D view must be the window's); returns the y below them.
  float render(std::uint64_t nowMs, float top, float windowWidth) const;

private:
  struct Notice {
    std::string text;
    std::uint64_t untilMs = 0;
  };
  std::vector<Notice> notices_;
};

// Breaks text into lines no wider than width in the named font, at spaces
// where it can.
std::vector<std::string> wrapText(const std::string &text, const std::string &font, float width);
