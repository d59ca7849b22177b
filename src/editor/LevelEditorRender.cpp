// Drawing the editor: the backdrop fitted around the level, the level seen
// through the view, and the tool, the keys and the notices over it.
#include "editor/LevelEditor.h"

#include "engine/Color.h"
#include "engine/Databases.h"
#include "engine/Timer.h"
#include "engine/Translate.h"
#include "engine/Video.h"
#include "play/LevelExtents.h"
#include "play/SignDrawing.h"

#include <memory>
#include <string>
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
  return tool;
}

} // namespace

void LevelEditor::rebuildBackdrop() {
  float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
  if (player && player->body) {
    const Box extents = levelExtents(*player, platforms, characters);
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
  for (const auto &platform : platforms) platform->render();
  for (const Sign &sign : scene.signs) drawSign(sign);
  for (const auto &character : characters) character->draw();
  for (const auto &pack : healthPacks) pack->render();
  if (player) player->draw();

  video.set_2d(
      {Zeni::Point2f(0.0f, 0.0f), Zeni::Point2f(static_cast<float>(window.x), static_cast<float>(window.y))},
      {Zeni::Point2i(0, 0), window});
  const Zeni::Font &font = Zeni::get_Fonts()["titleButton"];
  // TRANSLATORS: the editor's top line: {0} is the tool (Platform, Civilian, ...), {1} the level's
  // number. With {0} as "Gesundheitspaket" and {1} as "3" it fits 760 px in titleButton.
  font.render_text(
      Zeni::fill(Zeni::tr("{0}  -  Level {1}  (F1: keys)"), {toolLabel(tool), std::to_string(levelNumber_)}),
      Zeni::Point2f(10.0f, 10.0f), Zeni::Color(), Zeni::Justify::Left);
  const float width = window.x > 0 ? static_cast<float>(window.x) : 800.0f;
  float y = 10.0f + font.get_text_height() + 8.0f;
  if (helpShown) {
    const float lineHeight = font.get_text_height();
    const float height = lineHeight * static_cast<float>(helpLines().size());
    video.render_rectangle(Zeni::Point2f(5.0f, y - 4.0f), Zeni::Point2f(width - 5.0f, y + height + 4.0f),
                           Zeni::Color(0.75f, 0.0f, 0.0f, 0.1f));
    for (const std::string &line : helpLines()) {
      font.render_text(Zeni::tr(line.c_str()), Zeni::Point2f(15.0f, y), Zeni::Color(), Zeni::Justify::Left);
      y += lineHeight;
    }
    y += 12.0f;
  }
  notices_.render(Zeni::get_Timer().get_time_ms(), y, width);
}
