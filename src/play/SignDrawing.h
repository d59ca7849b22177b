// A sign drawn into the world: a dark board with a light edge, its text in
// lines, each key named as currently bound drawn as a key cap, and small
// pictures drawn from the texture database. Drawn by the play state and by
// the editor, in whatever 2D view is set (world pixels). The text is
// translated first, so a translation may move the keys and pictures.
#pragma once

#include "play/LevelScene.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zeni {
class Font;
}

// The name of the key bound to a game action ("left", "right", "jump",
// "fire", "latch", "pause"), as a sign shows it ("A", "Space"), or of its pad
// button while the player plays with a gamepad; nothing for another word.
std::optional<std::string> signKeyName(std::string_view action);

struct SignPiece {
  enum class Kind { Text, Key, Picture };
  Kind kind = Kind::Text;
  std::string text; // the words, the key's name, or the picture's texture
  float x = 0.0f;   // from the line's left edge
  float width = 0.0f;
};

struct SignLine {
  std::vector<SignPiece> pieces;
  float width = 0.0f;
};

struct SignLayout {
  std::vector<SignLine> lines;
  float lineHeight = 0.0f;
  float width = 0.0f; // of the board, padding included
  float height = 0.0f;
};

inline constexpr const char *signFont = "signText";

// The pieces of a translated sign text and their places, in font.
SignLayout layoutSign(std::string_view text, const Zeni::Font &font);
// Draws the sign centred on its position.
void drawSign(const Sign &sign);
