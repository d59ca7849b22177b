/*
 * Turns a sign's marked-up text into measured pieces and draws them on a board. layoutSign works
 * in two passes: the first splits the text into lines of words, keys and pictures, the second
 * trims, measures and places them. drawSign translates the text, lays it out and adds the board's
 * position to the pieces' offsets. Both must use the same font and the same line spacing, or caps
 * and words no longer fit their measured places.
 */
#include "play/SignDrawing.h"

#include "engine/Color.h"
#include "engine/Databases.h"
#include "engine/Preferences.h"
#include "engine/Translate.h"
#include "engine/Video.h"
#include "world/Platform.h"

#include <algorithm>

namespace {

using Zeni::Color;
using Zeni::Point2f;

constexpr float padding = 10.0f;
constexpr float keyPadding = 5.0f;

const Color boardFill(0.8f, 0.04f, 0.05f, 0.1f);
const Color boardEdge(0.9f, 0.55f, 0.86f, 0.45f);
const Color capFill(1.0f, 0.93f, 0.93f, 0.88f);
const Color capEdge(1.0f, 0.2f, 0.2f, 0.24f);
const Color capText(1.0f, 0.08f, 0.08f, 0.1f);

// The action a sign's {word} names.
std::optional<Zeni::Action> signAction(std::string_view word) {
  if (word == "left") return Zeni::Action::Walk_Left;
  if (word == "right") return Zeni::Action::Walk_Right;
  if (word == "jump") return Zeni::Action::Jump;
  if (word == "fire") return Zeni::Action::Fire;
  if (word == "latch") return Zeni::Action::Leap;
  if (word == "pause") return Zeni::Action::Pause;
  // Not an error: layoutSign then shows the braces and the word as plain text.
  return std::nullopt;
}

// The width that keeps the texture's proportions at the given height: a 64 x 32 texture at height
// 20 is 40 wide. Without a usable size it is a square, which also avoids dividing by zero.
float pictureWidth(const std::string &texture, float height) {
  Zeni::Textures &textures = Zeni::get_Textures();
  if (!textures.contains(texture)) return height; // drawn as the engine's stand-in
  const Zeni::Point2i size = textures.size(texture);
  if (size.x <= 0 || size.y <= 0) return height;
  return height * static_cast<float>(size.x) / static_cast<float>(size.y);
}

// A filled box with an edge of the given thickness inside its bounds; the
// edge is drawn as four strips, so a see-through fill stays its own colour.
void outlinedBox(float left, float top, float right, float bottom, const Color &fill, const Color &edge,
                 float thickness) {
  Zeni::Video &video = Zeni::get_Video();
  const float t = thickness;
  video.render_rectangle(Point2f(left + t, top + t), Point2f(right - t, bottom - t), fill);
  video.render_rectangle(Point2f(left, top), Point2f(right, top + t), edge);
  video.render_rectangle(Point2f(left, bottom - t), Point2f(right, bottom), edge);
  // The side strips run only between the top and bottom ones, so no corner is painted twice and a
  // see-through edge keeps an even colour.
  video.render_rectangle(Point2f(left, top + t), Point2f(left + t, bottom - t), edge);
  video.render_rectangle(Point2f(right - t, top + t), Point2f(right, bottom - t), edge);
}

} // namespace

std::optional<std::string> signKeyName(std::string_view action) {
  const std::optional<Zeni::Action> bound = signAction(action);
  if (!bound) return std::nullopt;
  // A pad player reads the pad's button; an action with none keeps its key.
  if (Zeni::pad_in_use()) {
    const int button = Zeni::binding_of(Zeni::get_settings().bindings, *bound).button;
    if (button != Zeni::Pad::None) return Zeni::bound_button_label(*bound);
  }
  return Zeni::bound_key_label(*bound);
}

SignLayout layoutSign(std::string_view text, const Zeni::Font &font) {
  SignLayout layout;
  const float textHeight = font.get_text_height();
  // The 8 pixels are the gap between lines, split as 4 above and 4 below the text; the board's
  // height and drawSign's first line count on this.
  layout.lineHeight = textHeight + 8.0f;
  // There is always a current line, so lines.back() is valid from the start; an empty text gives
  // one blank line.
  layout.lines.emplace_back();
  // Joins words to a text piece just before them. In "a {foo} b" the unknown word is cut off as a
  // run of its own, yet the line ends up with the single piece "a {foo} b".
  const auto addText = [&](std::string_view words) {
    if (words.empty()) return;
    SignLine &line = layout.lines.back();
    if (!line.pieces.empty() && line.pieces.back().kind == SignPiece::Kind::Text)
      line.pieces.back().text += words;
    else
      line.pieces.push_back({SignPiece::Kind::Text, std::string(words), 0.0f, 0.0f});
  };
  // '|' starts a new line, {word} is a key and [name] a picture. "Go {right}|now" gives the text
  // "Go " and a key on the first line, then "now" on the second.
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '|') {
      layout.lines.emplace_back();
      ++i;
      continue;
    }
    if (c == '{' || c == '[') {
      const char close = c == '{' ? '}' : ']';
      // The search for the closing bracket does not stop at '|', so a pair may span one; an
      // unknown {word} then falls through to the text below and its '|' still breaks the line.
      const std::size_t end = text.find(close, i + 1);
      if (end != std::string_view::npos) {
        const std::string_view inside = text.substr(i + 1, end - i - 1);
        if (c == '{') {
          if (const auto key = signKeyName(inside)) {
            layout.lines.back().pieces.push_back({SignPiece::Kind::Key, *key, 0.0f, 0.0f});
            i = end + 1;
            continue;
          }
        } else if (!inside.empty()) {
          layout.lines.back().pieces.push_back({SignPiece::Kind::Picture, std::string(inside), 0.0f, 0.0f});
          i = end + 1;
          continue;
        }
      }
    }
    // Searching from i + 1 takes the character at i as text even if it is a bracket that opened
    // nothing. Each round thus moves on by at least one character and the loop ends.
    const std::size_t next = text.find_first_of("|{[", i + 1);
    const std::size_t stop = next == std::string_view::npos ? text.size() : next;
    addText(text.substr(i, stop - i));
    i = stop;
  }
  for (SignLine &line : layout.lines) {
    // Spaces at a line's ends would only shift it.
    if (!line.pieces.empty() && line.pieces.front().kind == SignPiece::Kind::Text) {
      std::string &t = line.pieces.front().text;
      // For a piece of nothing but spaces the search gives npos, and erase clears it all.
      t.erase(0, t.find_first_not_of(' '));
    }
    if (!line.pieces.empty() && line.pieces.back().kind == SignPiece::Kind::Text) {
      std::string &t = line.pieces.back().text;
      // With no other character found, npos + 1 wraps to 0 and the whole text goes. Pieces emptied
      // by either trim are removed next.
      t.erase(t.find_last_not_of(' ') + 1);
    }
    std::erase_if(line.pieces,
                  [](const SignPiece &p) { return p.kind == SignPiece::Kind::Text && p.text.empty(); });
    // x runs along the line as the place where the next piece may begin; piece.x is where the
    // piece itself is drawn.
    float x = 0.0f;
    for (SignPiece &piece : line.pieces) {
      piece.x = x;
      switch (piece.kind) {
      case SignPiece::Kind::Text:
        piece.width = font.get_text_width(piece.text);
        break;
      case SignPiece::Kind::Key:
        // The minimum keeps a one-letter cap from being a sliver: at a text height of 20, a letter
        // 12 wide needs 12 + 10 = 22 and gets 24.
        piece.width = std::max(font.get_text_width(piece.text) + 2.0f * keyPadding, textHeight + 4.0f);
        // A little room on either side of the cap.
        piece.x += 3.0f;
        // Twice the shift above, so both sides get 3: a cap 24 wide begun at 40 covers 43 to 67,
        // and the next piece starts at 70.
        x += 6.0f;
        break;
      case SignPiece::Kind::Picture:
        // The height must match the one drawSign uses, from 1 below the line's top to 1 above its
        // bottom, or the picture is stretched.
        piece.width = pictureWidth(piece.text, layout.lineHeight - 2.0f);
        piece.x += 2.0f;
        x += 4.0f;
        break;
      }
      x += piece.width;
    }
    line.width = x;
    layout.width = std::max(layout.width, x);
  }
  // Added once, after the widest line is known; each line's own width stays without padding, as
  // the centring in drawSign needs.
  layout.width += 2.0f * padding;
  // The last 8 takes off the gap's halves above the first line and below the last. Three lines at
  // a text height of 20 give 3 * 28 + 20 - 8 = 96, with 10 pixels left above and below the words.
  layout.height = static_cast<float>(layout.lines.size()) * layout.lineHeight + 2.0f * padding - 8.0f;
  return layout;
}

void drawSign(const Sign &sign) {
  const Zeni::Font &font = Zeni::get_Fonts()[signFont];
  const std::string text = Zeni::tr(sign.text.c_str());
  // Laid out anew on each draw, so a changed binding or a switch to the gamepad shows in the caps
  // and the board's size at once.
  const SignLayout layout = layoutSign(text, font);
  const float left = sign.position.x - layout.width / 2.0f;
  const float top = sign.position.y - layout.height / 2.0f;
  outlinedBox(left, top, left + layout.width, top + layout.height, boardFill, boardEdge, 2.0f);
  const float textHeight = font.get_text_height();
  Zeni::Video &video = Zeni::get_Video();
  // Starts 4 higher than the padding because textTop adds those 4 again, putting the first words
  // exactly padding below the board's top.
  float lineTop = top + padding - 4.0f;
  for (const SignLine &line : layout.lines) {
    // Each line centred on the board.
    const float lineLeft = sign.position.x - line.width / 2.0f;
    const float textTop = lineTop + (layout.lineHeight - textHeight) / 2.0f;
    for (const SignPiece &piece : line.pieces) {
      const float x = lineLeft + piece.x;
      switch (piece.kind) {
      case SignPiece::Kind::Text:
        font.render_text(piece.text, Point2f(x, textTop), Color());
        break;
      case SignPiece::Kind::Key:
        outlinedBox(x, lineTop + 1.0f, x + piece.width, lineTop + layout.lineHeight - 1.0f, capFill, capEdge,
                    1.5f);
        font.render_text(piece.text, Point2f(x + piece.width / 2.0f, textTop), capText,
                         Zeni::Justify::Center);
        break;
      case SignPiece::Kind::Picture:
        video.render_image(Platform::pictureFor(piece.text), Point2f(x, lineTop + 1.0f),
                           Point2f(x + piece.width, lineTop + layout.lineHeight - 1.0f), 0.0f, 1.0f,
                           Point2f(x, lineTop), false, Color());
        break;
      }
    }
    lineTop += layout.lineHeight;
  }
}
