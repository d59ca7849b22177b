/*
 * Keeps timed messages and draws them as a stack of wrapped text blocks, each on its own band.
 * Adding is where expired entries are dropped; reading and drawing are const and merely skip them,
 * so the caller must pass times from one clock throughout. Drawing filters by time, wraps each
 * text to the window, then sizes the band from the widest resulting line.
 */
#include "editor/EditorNotices.h"

#include "engine/Color.h"
#include "engine/Databases.h"
#include "engine/Video.h"

#include <algorithm>

void EditorNotices::add(const std::string &text, std::uint64_t nowMs, std::uint64_t durationMs) {
  // The same message again (a second F5) shows once, for longer.
  notices_.erase(std::remove_if(notices_.begin(), notices_.end(),
                                [&](const Notice &n) { return n.text == text || n.untilMs <= nowMs; }),
                 notices_.end());
  // A repeated text goes to the end, so it moves below the messages added since.
  notices_.push_back(Notice{text, nowMs + durationMs});
}

std::vector<std::string> EditorNotices::shown(std::uint64_t nowMs) const {
  std::vector<std::string> out;
  // The end time is exclusive: added at 1000 for 4000 ms, a text shows at 4999 and is gone at
  // 5000.
  for (const Notice &n : notices_)
    if (n.untilMs > nowMs) out.push_back(n.text);
  return out;
}

float EditorNotices::render(std::uint64_t nowMs, float top, float windowWidth) const {
  const Zeni::Font &font = Zeni::get_Fonts()["titleButton"];
  const float lineHeight = font.get_text_height();
  float y = top;
  for (const std::string &text : shown(nowMs)) {
    // In an 800 wide window lines get at most 770, so the band ends by 785.
    const std::vector<std::string> lines = wrapText(text, "titleButton", windowWidth - 30.0f);
    const float height = lineHeight * static_cast<float>(lines.size());
    float widest = 0.0f;
    for (const std::string &line : lines) widest = std::max(widest, font.get_text_width(line));
    Zeni::get_Video().render_rectangle(Zeni::Point2f(5.0f, y - 2.0f),
                                       Zeni::Point2f(15.0f + widest, y + height + 2.0f),
                                       Zeni::Color(0.6f, 0.0f, 0.0f, 0.0f));
    for (const std::string &line : lines) {
      font.render_text(line, Zeni::Point2f(10.0f, y), Zeni::Color(), Zeni::Justify::Left);
      y += lineHeight;
    }
    // Bands reach 2 past their text at both ends, so 8 leaves a gap of 4 between them.
    y += 8.0f;
  }
  return y;
}

std::vector<std::string> wrapText(const std::string &text, const std::string &fontName, float width) {
  const Zeni::Font &font = Zeni::get_Fonts()[fontName];
  std::vector<std::string> lines;
  std::string line;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find(' ', i);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(i, end - i);
    i = end + 1;
    const std::string joined = line.empty() ? word : line + ' ' + word;
    if (line.empty() || font.get_text_width(joined) <= width) {
      line = joined;
    } else {
      lines.push_back(line);
      line = word;
    }
    // A word wider than the window (a long path) is cut where it must be.
    while (font.get_text_width(line) > width && line.size() > 1) {
      // Shrinks by quarters, then grows bytewise: with 100 bytes of which 20 fit, 99 falls to 16,
      // then climbs to 20. The cut stays at least 1, so the loop ends.
      std::size_t cut = line.size() - 1;
      while (cut > 1 && font.get_text_width(line.substr(0, cut)) > width) cut = cut * 3 / 4;
      while (cut + 1 < line.size() && font.get_text_width(line.substr(0, cut + 1)) <= width) ++cut;
      // Never inside a character of several bytes.
      while (cut > 1 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
      lines.push_back(line.substr(0, cut));
      line = line.substr(cut);
    }
  }
  // Empty text still yields one empty line.
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}
