// The texture palette: the installed platform textures in a strip along the
// bottom of the window, and which texture a new platform wears.
#include "editor/LevelEditor.h"

#include "engine/Databases.h"
#include "engine/Translate.h"

#include <algorithm>
#include <map>

namespace {

// Lays out the platform textures as rows of tiles along the bottom of the window and settles which
// texture a new platform gets. Drawing and hit testing both take their boxes from the same layout
// function, so a click lands on the tile that is seen. A picked texture is remembered and also put
// on the selected platforms; until one is picked, the level's own platforms decide. Everything
// here is measured in window pixels, not level units.
constexpr float tileWidth = 104.0f;
constexpr float tileHeight = 40.0f;
constexpr float gap = 6.0f;
constexpr float labelHeight = 18.0f;

} // namespace

std::vector<std::string> LevelEditor::platformTextures() {
  std::vector<std::string> names = Zeni::get_Textures().names_for("platform");
  // The editor's own first texture is always offered.
  if (std::find(names.begin(), names.end(), "Platform") == names.end())
    names.insert(names.begin(), "Platform");
  return names;
}

// Counted afresh on each call, so the answer can change as platforms are edited until applyTexture
// stores a choice. Only a platform's first texture counts.
std::string LevelEditor::newPlatformTexture() const {
  if (!chosenTexture_.empty()) return chosenTexture_;
  // The level's most used texture; of two used as often, the one met first.
  std::map<std::string, std::size_t> uses;
  std::string best;
  std::size_t most = 0;
  for (const auto &platform : platforms) {
    if (platform->textureNames.empty() || platform->textureNames[0].empty()) continue;
    const std::size_t n = ++uses[platform->textureNames[0]];
    // Strictly greater, so a tie keeps the texture that reached the count first: for A, B, B, A
    // the result is B.
    if (n > most) {
      most = n;
      best = platform->textureNames[0];
    }
  }
  return best.empty() ? std::string("Platform") : best;
}

// The choice is stored even when no platform is selected, so it still holds for the next new
// platform.
bool LevelEditor::applyTexture(const std::string &texture) {
  chosenTexture_ = texture;
  return changeSelected([](const Entry &entry) { return entry.group == Group::Platforms; },
                        [&texture](LevelRecord &record) { record.texture = texture; });
}

std::vector<LevelEditor::PaletteTile> LevelEditor::paletteTiles(const Zeni::Point2i &window) const {
  std::vector<PaletteTile> tiles;
  const float width = static_cast<float>(window.x > 0 ? window.x : 800);
  const float height = static_cast<float>(window.y > 0 ? window.y : 600);
  const std::vector<std::string> names = platformTextures();
  // With a width of 800, (800 - 6) / 110 gives 7 tiles a row. A window narrower than one tile
  // still gets 1, which keeps the divisions below from dividing by zero.
  const std::size_t perRow =
      std::max<std::size_t>(1, static_cast<std::size_t>((width - gap) / (tileWidth + gap)));
  // Rounds up: 10 names at 7 a row need 2 rows, each 64 pixels high, so at a height of 600 the top
  // is 472.
  const std::size_t rows = (names.size() + perRow - 1) / perRow;
  const float top = height - static_cast<float>(rows) * (tileHeight + labelHeight + gap);
  for (std::size_t i = 0; i < names.size(); ++i) {
    const float x = gap + static_cast<float>(i % perRow) * (tileWidth + gap);
    const float y = top + static_cast<float>(i / perRow) * (tileHeight + labelHeight + gap);
    // The box takes in the label, so a click on the name picks the tile too.
    tiles.push_back({names[i], Box{x, y, x + tileWidth, y + tileHeight + labelHeight}});
  }
  return tiles;
}

// An empty result with inPalette true means the point is on the strip but between tiles.
std::string LevelEditor::paletteTextureAt(int x, int y, bool &inPalette) const {
  inPalette = false;
  if (!paletteShown) return "";
  const Zeni::Point2i window = Zeni::get_Video().get_render_target_size();
  const std::vector<PaletteTile> tiles = paletteTiles(window);
  if (tiles.empty()) return "";
  const float px = static_cast<float>(x), py = static_cast<float>(y);
  // The first tile is in the top row; this is the same upper edge that renderPalette draws.
  inPalette = py >= tiles.front().box.top - gap;
  for (const PaletteTile &tile : tiles)
    if (px >= tile.box.left && px <= tile.box.right && py >= tile.box.top && py <= tile.box.bottom)
      return tile.texture;
  return "";
}

void LevelEditor::renderPalette(Zeni::Video &video, const Zeni::Point2i &window) const {
  if (!paletteShown) return;
  const std::vector<PaletteTile> tiles = paletteTiles(window);
  if (tiles.empty()) return;
  const float width = static_cast<float>(window.x > 0 ? window.x : 800);
  const float height = static_cast<float>(window.y > 0 ? window.y : 600);
  video.render_rectangle(Zeni::Point2f(0.0f, tiles.front().box.top - gap), Zeni::Point2f(width, height),
                         Zeni::Color(0.75f, 0.0f, 0.0f, 0.1f));
  // May name a texture that has no tile, and then no tile is framed.
  const std::string current = newPlatformTexture();
  const Zeni::Font &font = Zeni::get_Fonts()["hudSmall"];
  for (const PaletteTile &tile : tiles) {
    const Box &b = tile.box;
    if (tile.texture == current)
      video.render_rectangle(Zeni::Point2f(b.left - 3.0f, b.top - 3.0f),
                             Zeni::Point2f(b.right + 3.0f, b.bottom + 3.0f),
                             Zeni::Color(1.0f, 0.25f, 0.95f, 1.0f));
    video.render_image(Platform::pictureFor(tile.texture), Zeni::Point2f(b.left, b.top),
                       Zeni::Point2f(b.right, b.top + tileHeight), 0.0f, 1.0f, Zeni::Point2f(b.left, b.top),
                       false, Zeni::Color());
    // The texture's own name, as a level file holds it; cut to the tile.
    std::string label = tile.texture;
    while (label.size() > 1 && font.get_text_width(label) > tileWidth) label.pop_back();
    font.render_text(label, Zeni::Point2f((b.left + b.right) / 2.0f, b.top + tileHeight + 1.0f),
                     Zeni::Color(), Zeni::Justify::Center);
  }
}
