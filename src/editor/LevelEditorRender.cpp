// Drawing the editor: the backdrop fitted around the level, the level seen
// through the view, and the tool, the keys and the notices over it.
#include "editor/LevelEditor.h"

#include "engine/Color.h"
#include "engine/Databases.h"
#include "engine/Timer.h"
#include "engine/Translate.h"
#include "engine/Video.h"
#include "play/LevelExtents.h"
#include "play/LevelLibrary.h"
#include "play/SignDrawing.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The tool's name as shown; the tool itself is the level file's keyword.
std::string toolLabel(const std::string &tool) {
  // TRANSLATORS: an editor tool, in the editor's top line.
  if (tool == "Platform") return Zeni::trc("editor tool", "Platform");
  // TRANSLATORS: an editor tool, in the editor's top line.
  if (tool == "Civilian") return Zeni::trc("editor tool", "Civilian");
  // TRANSLATORS: an editor tool, in the editor's top line.
  if (tool == "Enemy") return Zeni::trc("editor tool", "Enemy");
  // TRANSLATORS: an editor tool, in the editor's top line.
  if (tool == "Boss") return Zeni::trc("editor tool", "Boss");
  // TRANSLATORS: an editor tool, in the editor's top line.
  if (tool == "HealthPack") return Zeni::trc("editor tool", "HealthPack");
  // TRANSLATORS: an editor tool, in the editor's top line.
  if (tool == "Select") return Zeni::trc("editor tool", "Select");
  return tool;
}

// A frame of thickness t just inside the box, in the current view.
void outline(Zeni::Video &video, const Box &b, float t, const Zeni::Color &color) {
  video.render_rectangle(Zeni::Point2f(b.left, b.top), Zeni::Point2f(b.right, b.top + t), color);
  video.render_rectangle(Zeni::Point2f(b.left, b.bottom - t), Zeni::Point2f(b.right, b.bottom), color);
  video.render_rectangle(Zeni::Point2f(b.left, b.top + t), Zeni::Point2f(b.left + t, b.bottom - t), color);
  video.render_rectangle(Zeni::Point2f(b.right - t, b.top + t), Zeni::Point2f(b.right, b.bottom - t), color);
}

} // namespace

void LevelEditor::rebuildBackdrop() {
  float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
  if (player && player->body) {
    // Worked out again only when the level has changed, as the index is.
    const std::size_t counts[3] = {platforms.size(), characters.size(), healthPacks.size()};
    if (!extentsKnown_ || extentsRevision_ != revision_ || !std::equal(counts, counts + 3, extentsCounts_)) {
      extents_ = levelExtents(*player, platforms, characters);
      extentsRevision_ = revision_;
      std::copy(counts, counts + 3, extentsCounts_);
      extentsKnown_ = true;
    }
    const Box &extents = extents_;
    minX = extents.left;
    maxX = extents.right;
    minY = extents.top;
    maxY = extents.bottom;
  }
  minX -= 50.0f;
  maxX += 50.0f;
  minY -= 600.0f;
  const float groundHeight = 600.0f / 12.0f;
  const float bandHeight = 600.0f - groundHeight;
  minX -= 800.0f;
  maxX += 800.0f;

  ground.reset();
  ground = std::make_unique<Platform>(Vector2((minX + maxX) / 2.0f, maxY + groundHeight / 2.0f),
                                      Vector2(maxX - minX, groundHeight), "Ground");

  const float u = (maxX - minX) / (2.0f * 800.0f);
  const float bandTop = maxY - 2.0f * bandHeight;
  lowerBackground = Zeni::Quadrilateral<Zeni::Vertex2f_Texture>(
      Zeni::Vertex2f_Texture(Zeni::Point2f(minX, bandTop), Zeni::Point2f(0.0f, 0.01f)),
      Zeni::Vertex2f_Texture(Zeni::Point2f(minX, maxY), Zeni::Point2f(0.0f, 1.0f)),
      Zeni::Vertex2f_Texture(Zeni::Point2f(maxX, maxY), Zeni::Point2f(u, 1.0f)),
      Zeni::Vertex2f_Texture(Zeni::Point2f(maxX, bandTop), Zeni::Point2f(u, 0.01f)));
  lowerBackground.set_Material(
      Zeni::Material(Platform::pictureFor(scene.nearBackdrop), Zeni::Color(1.0f, 1.0f, 1.0f, 1.0f)));

  const float v = ((maxY - minY) - 2.0f * bandHeight) / bandHeight;
  upperBackground = Zeni::Quadrilateral<Zeni::Vertex2f_Texture>(
      Zeni::Vertex2f_Texture(Zeni::Point2f(minX, minY), Zeni::Point2f(0.0f, 0.01f)),
      Zeni::Vertex2f_Texture(Zeni::Point2f(minX, bandTop), Zeni::Point2f(0.0f, v)),
      Zeni::Vertex2f_Texture(Zeni::Point2f(maxX, bandTop), Zeni::Point2f(u, v)),
      Zeni::Vertex2f_Texture(Zeni::Point2f(maxX, minY), Zeni::Point2f(u, 0.01f)));
  upperBackground.set_Material(
      Zeni::Material(Platform::pictureFor(scene.farBackdrop), Zeni::Color(1.0f, 1.0f, 1.0f, 1.0f)));
}

void LevelEditor::render() {
  Zeni::Video &video = Zeni::get_Video();
  const Zeni::Point2i window = video.get_render_target_size();
  video.set_2d(
      {Zeni::Point2f(viewUpperLeft.x, viewUpperLeft.y), Zeni::Point2f(viewLowerRight.x, viewLowerRight.y)},
      {Zeni::Point2i(0, 0), window});
  video.render(upperBackground);
  video.render(lowerBackground);
  if (ground) ground->render();
  renderGrid(video, window);
  renderLevelObjects(video, window);
  renderSelection(video, window);

  video.set_2d(
      {Zeni::Point2f(0.0f, 0.0f), Zeni::Point2f(static_cast<float>(window.x), static_cast<float>(window.y))},
      {Zeni::Point2i(0, 0), window});
  renderHandles(video, window);
  renderPalette(video, window);
  const Zeni::Font &font = Zeni::get_Fonts()["titleButton"];
  // TRANSLATORS: the editor's top line: {0} is the tool (Platform, Civilian, ...), {1} the level's
  // number. With {0} as "Gesundheitspaket" and {1} as "3" it fits 760 px in titleButton.
  std::string status = levelNumber_ > 0 ? Zeni::fill(Zeni::tr("{0}  -  Level {1}  (F1: keys)"),
                                                     {toolLabel(tool), std::to_string(levelNumber_)})
                                        // TRANSLATORS: the editor's top line on a level of a file: {0} is the
                                        // tool, {1} the level's name. With {0} as "Gesundheitspaket" and {1}
                                        // as "Harbour Nights at the Docks" it fits 760 px in titleButton.
                                        : Zeni::fill(Zeni::tr("{0}  -  {1}  (F1: keys)"),
                                                     {toolLabel(tool), shownLevelName(levelName)});
  // TRANSLATORS: after the editor's top line while the grid is shown; {0} is its step.
  if (gridShown) status += Zeni::fill(Zeni::tr("  -  grid {0}"), {std::to_string(gridSize)});
  if (!selected_.empty())
    // TRANSLATORS: after the editor's top line while objects are selected; {0} is how many.
    status += Zeni::fill(Zeni::trn("  -  {0} selected", "  -  {0} selected", selected_.size()),
                         {std::to_string(selected_.size())});
  font.render_text(status, Zeni::Point2f(10.0f, 10.0f), Zeni::Color(), Zeni::Justify::Left);
  const float width = window.x > 0 ? static_cast<float>(window.x) : 800.0f;
  float y = 10.0f + font.get_text_height() + 8.0f;
  if (helpShown) {
    const Zeni::Font &small = Zeni::get_Fonts()["hudSmall"];
    const std::vector<std::string> lines = helpLines();
    const float lineHeight = small.get_text_height() + 2.0f;
    const float height = lineHeight * static_cast<float>(lines.size());
    video.render_rectangle(Zeni::Point2f(5.0f, y - 4.0f), Zeni::Point2f(width - 5.0f, y + height + 4.0f),
                           Zeni::Color(0.75f, 0.0f, 0.0f, 0.1f));
    for (const std::string &line : lines) {
      small.render_text(line, Zeni::Point2f(15.0f, y), Zeni::Color(), Zeni::Justify::Left);
      y += lineHeight;
    }
    y += 12.0f;
  }
  notices_.render(Zeni::get_Timer().get_time_ms(), y, width);
  renderNaming();
}

void LevelEditor::renderSelection(Zeni::Video &video, const Zeni::Point2i &window) const {
  if (selected_.empty() && !banding_) return;
  const float pixel =
      (viewLowerRight.x - viewUpperLeft.x) / static_cast<float>(window.x > 0 ? window.x : 800);
  // Bright and two pixels wide whatever the zoom, a little outside the
  // object so that its own edge stays visible.
  const Zeni::Color selectedColour(1.0f, 0.25f, 0.95f, 1.0f);
  for (const Entry &entry : selectedEntries()) {
    const GameObject *object = objectAt(entry);
    if (!object) continue;
    Box box = Box::around(object->shape);
    if (!box.finite()) continue;
    box.left -= 2.0f * pixel;
    box.top -= 2.0f * pixel;
    box.right += 2.0f * pixel;
    box.bottom += 2.0f * pixel;
    outline(video, box, 2.0f * pixel, selectedColour);
  }
  if (banding_) {
    const Box b = band();
    video.render_rectangle(Zeni::Point2f(b.left, b.top), Zeni::Point2f(b.right, b.bottom),
                           Zeni::Color(0.2f, 0.25f, 0.95f, 1.0f));
    outline(video, b, pixel, selectedColour);
  }
}

void LevelEditor::renderGrid(Zeni::Video &video, const Zeni::Point2i &window) const {
  if (!gridShown || gridSize <= 0) return;
  const float pixel =
      (viewLowerRight.x - viewUpperLeft.x) / static_cast<float>(window.x > 0 ? window.x : 800);
  if (!(pixel > 0.0f) || !std::isfinite(pixel)) return;
  // Lines closer than 8 pixels would grey the view: then every second,
  // fifth, tenth ... line is drawn.
  float step = static_cast<float>(gridSize);
  for (int i = 0; step / pixel < 8.0f && i < 40; ++i) step *= (i % 2 == 0) ? 2.0f : 2.5f;
  const Zeni::Color faint(0.18f, 1.0f, 1.0f, 1.0f);
  const float left = std::floor(viewUpperLeft.x / step) * step;
  const float top = std::floor(viewUpperLeft.y / step) * step;
  // Counted, not stepped: far out a float plus a step may be the float.
  const auto lines = [step](float span) {
    const float n = span / step + 1.0f;
    return n >= 1.0f ? static_cast<int>(std::fmin(n, 1000.0f)) : 0;
  };
  const int columns = lines(viewLowerRight.x - left);
  const int rows = lines(viewLowerRight.y - top);
  for (int i = 0; i < columns; ++i) {
    const float x = left + static_cast<float>(i) * step;
    video.render_rectangle(Zeni::Point2f(x, viewUpperLeft.y), Zeni::Point2f(x + pixel, viewLowerRight.y),
                           faint);
  }
  for (int i = 0; i < rows; ++i) {
    const float y = top + static_cast<float>(i) * step;
    video.render_rectangle(Zeni::Point2f(viewUpperLeft.x, y), Zeni::Point2f(viewLowerRight.x, y + pixel),
                           faint);
  }
}

void LevelEditor::renderHandles(Zeni::Video &video, const Zeni::Point2i &window) const {
  const Platform *platform = handledPlatform();
  if (!platform) return;
  const Box box = Box::around(platform->shape);
  if (!box.finite()) return;
  const float sx = static_cast<float>(window.x > 0 ? window.x : 800) / (viewLowerRight.x - viewUpperLeft.x);
  const float sy = static_cast<float>(window.y > 0 ? window.y : 600) / (viewLowerRight.y - viewUpperLeft.y);
  const float left = (box.left - viewUpperLeft.x) * sx, right = (box.right - viewUpperLeft.x) * sx;
  const float top = (box.top - viewUpperLeft.y) * sy, bottom = (box.bottom - viewUpperLeft.y) * sy;
  const float mx = (left + right) / 2.0f, my = (top + bottom) / 2.0f;
  const float r = handleReach - 1.0f;
  for (const auto &[x, y] : {std::pair{left, top},
                             {mx, top},
                             {right, top},
                             {right, my},
                             {right, bottom},
                             {mx, bottom},
                             {left, bottom},
                             {left, my}}) {
    video.render_rectangle(Zeni::Point2f(x - r - 1.0f, y - r - 1.0f),
                           Zeni::Point2f(x + r + 1.0f, y + r + 1.0f), Zeni::Color(1.0f, 0.05f, 0.05f, 0.1f));
    video.render_rectangle(Zeni::Point2f(x - r + 1.0f, y - r + 1.0f),
                           Zeni::Point2f(x + r - 1.0f, y + r - 1.0f), Zeni::Color(1.0f, 0.25f, 0.95f, 1.0f));
  }
}

const std::string *LevelEditor::drawnName(const std::string &name) {
  if (lastDrawnName_ && *lastDrawnName_ == name) return lastDrawnName_;
  for (const auto &known : drawnNames_)
    if (*known == name) return lastDrawnName_ = known.get();
  drawnNames_.push_back(std::make_unique<std::string>(name));
  return lastDrawnName_ = drawnNames_.back().get();
}

void LevelEditor::refreshLooks() {
  const std::size_t counts[3] = {platforms.size(), characters.size(), healthPacks.size()};
  if (looksKnown_ && looksRevision_ == revision_ && std::equal(counts, counts + 3, looksCounts_)) return;
  if (drawnNames_.size() > 256) {
    drawnNames_.clear();
    lastDrawnName_ = nullptr;
  }
  // The pictures an object adds, naming their textures by drawnName.
  const auto add = [this](const auto &object, std::vector<Zeni::Image_Draw> &looks,
                          std::vector<std::size_t> &starts) {
    const std::size_t first = looks.size();
    object.addLayers(looks);
    for (std::size_t k = first; k < looks.size(); ++k) looks[k].texture = drawnName(*looks[k].texture);
    starts.push_back(looks.size());
  };
  platformLooks_.clear();
  platformLookStarts_.assign(1, 0);
  for (const auto &platform : platforms) add(*platform, platformLooks_, platformLookStarts_);
  packLooks_.clear();
  packLookStarts_.assign(1, 0);
  for (const auto &pack : healthPacks) add(*pack, packLooks_, packLookStarts_);
  // A character's simpler form: its first picture that shows (a civilian's
  // shirt, in the colour that names the weapon it gives; an agent's body).
  characterLooks_.assign(characters.size(), Zeni::Image_Draw{});
  for (std::size_t i = 0; i < characters.size(); ++i) {
    if (!characters[i]->body) continue;
    const SpriteObject &b = *characters[i]->body;
    std::size_t k = 0;
    while (k < b.textureNames.size() && b.textureNames[k].empty()) ++k;
    if (k == b.textureNames.size()) continue;
    const Vector2 half = b.size / 2.0f;
    characterLooks_[i] = Zeni::Image_Draw{drawnName(b.textureNames[k]),
                                          Zeni::Point2f(b.position.x - half.x, b.position.y - half.y),
                                          Zeni::Point2f(b.position.x + half.x, b.position.y + half.y),
                                          Zeni::Point2f(b.position.x, b.position.y),
                                          0.0f,
                                          b.flipped,
                                          k < b.layerColors.size() ? b.layerColors[k] : Zeni::Color()};
  }
  std::copy(counts, counts + 3, looksCounts_);
  looksRevision_ = revision_;
  looksKnown_ = true;
}

void LevelEditor::renderLevelObjects(Zeni::Video &video, const Zeni::Point2i &window) {
  // Only what the view shows is drawn, found through the object index, so a
  // view costs the same in a level of any size. The index files shapes;
  // what a character draws beyond its body (health bar, weapon, rider) lies
  // within a margin of a body's height.
  const float pixel =
      (viewLowerRight.x - viewUpperLeft.x) / static_cast<float>(window.x > 0 ? window.x : 800);
  const float margin = 200.0f;
  const Box view{std::fmin(viewUpperLeft.x, viewLowerRight.x) - margin,
                 std::fmin(viewUpperLeft.y, viewLowerRight.y) - margin,
                 std::fmax(viewUpperLeft.x, viewLowerRight.x) + margin,
                 std::fmax(viewUpperLeft.y, viewLowerRight.y) + margin};
  refreshObjectIndex();
  refreshLooks();
  // An object a few pixels across is drawn as a block of its picture's
  // colour (render_blocks), one larger as its pictures; each run of either
  // goes in one call, in the lists' order.
  const float block = blockPixels * pixel;
  const auto narrow = [](const Box &box) { return std::fmin(box.right - box.left, box.bottom - box.top); };
  bool blocks = false; // what layers_ holds
  const auto flush = [&] {
    if (blocks)
      video.render_blocks(layers_);
    else
      video.render_images(layers_);
    layers_.clear();
  };
  const auto holding = [&](bool asBlocks) {
    if (asBlocks == blocks) return;
    flush();
    blocks = asBlocks;
  };
  const auto addLooks = [this](const std::vector<Zeni::Image_Draw> &looks,
                               const std::vector<std::size_t> &starts, std::size_t i) {
    layers_.insert(layers_.end(), looks.begin() + static_cast<std::ptrdiff_t>(starts[i]),
                   looks.begin() + static_cast<std::ptrdiff_t>(starts[i + 1]));
  };
  layers_.clear();
  platformIndex_.query(view, nearby_);
  for (const std::size_t i : nearby_) {
    holding(narrow(platformIndex_.box(i)) < block);
    addLooks(platformLooks_, platformLookStarts_, i);
  }
  flush();
  for (const Sign &sign : scene.signs) drawSign(sign);

  // A character a few pixels tall is drawn in its simpler form: the rest
  // would not show at that size.
  const float tiny = smallObjectPixels * pixel;
  bodyIndex_.query(view, nearby_);
  for (const std::size_t i : nearby_) {
    const Box &box = bodyIndex_.box(i);
    if (box.bottom - box.top < tiny) {
      if (!characterLooks_[i].texture) continue;
      holding(narrow(box) < block);
      layers_.push_back(characterLooks_[i]);
    } else if (const Player &character = *characters[i]; character.body) {
      flush();
      character.draw();
      renderWeaponOf(character);
    }
  }
  flush();
  packIndex_.query(view, nearby_);
  for (const std::size_t i : nearby_) {
    holding(narrow(packIndex_.box(i)) < block);
    addLooks(packLooks_, packLookStarts_, i);
  }
  flush();
  if (player) player->draw();
}
