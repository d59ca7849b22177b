#include "editor/LevelEditor.h"

#include "characters/Boss.h"
#include "characters/Civilian.h"
#include "characters/Enemy.h"
#include "editor/AtomicFile.h"
#include "editor/FrameClock.h"
#include "engine/Color.h"
#include "engine/Databases.h"
#include "engine/Error.h"
#include "engine/Paths.h"
#include "engine/Timer.h"
#include "engine/Video.h"
#include "play/LevelFile.h"
#include "world/Collision.h"

#include <algorithm>
#include <exception>
#include <sstream>
#include <utility>

namespace {

// One previous timer reading for every editor of the run, so reopening the
// editor after a while counts as one short step.
FrameClock editorClock;

// The extent reads an axis-aligned shape's first vertex (upper-left corner),
// second (upper-right) and third (lower-right).
bool hasCorners(const GameObject &object) {
  return object.shape.vertices.size() >= 3;
}

template <typename T> auto findOwned(std::vector<std::unique_ptr<T>> &list, const void *object) {
  return std::find_if(list.begin(), list.end(), [object](const std::unique_ptr<T> &entry) {
    return static_cast<const void *>(entry.get()) == object;
  });
}

} // namespace

LevelEditor::LevelEditor(int levelNumber) : levelNumber_(levelNumber) {
  // The player's copy when there is one, else the shipped level; saves always
  // go to the player's copy.
  fileName = Zeni::level_write_path(levelNumber);
  const std::string readPath = Zeni::level_read_path(levelNumber);
  LevelData level = readLevelFile(readPath);
  if (!level.report.refused.empty())
    saveRefused = Zeni::quoted(readPath) + " cannot be read: " + level.report.refused;
  levelName = level.name;
  player = std::make_unique<Player>(level.playerStart);
  for (const LevelRecord &record : level.records) {
    if (record.keyword == "Platform") {
      platforms.push_back(std::make_unique<Platform>(record.position, record.size, record.texture));
    } else if (record.keyword == "Civilian") {
      characters.push_back(std::make_unique<Civilian>(record.position));
    } else if (record.keyword == "Enemy") {
      characters.push_back(std::make_unique<Enemy>(record.position));
    } else if (record.keyword == "Boss") {
      characters.push_back(std::make_unique<Boss>(record.position));
    } else if (record.keyword == "HealthPack") {
      healthPacks.push_back(std::make_unique<HealthPack>(record.position));
    }
  }

  viewUpperLeft = Vector2(0.0f, 0.0f);
  viewLowerRight = Vector2(800.0f, 600.0f);
  rebuildBackdrop();
}

LevelEditor::~LevelEditor() {
  saveLevel();
  stretching = nullptr;
  dragTarget = nullptr;
  dragCharacter = nullptr;
  platforms.clear();
  characters.clear();
  healthPacks.clear();
  player.reset();
  ground.reset();
}

std::string LevelEditor::trace_label() const {
  return "LevelEditor " + std::to_string(levelNumber_);
}

void LevelEditor::saveLevel() {
  // Saving never stops the editor: a level that cannot be written stays as it
  // was on disk, and the editor goes on.
  if (!saveRefused.empty()) return;
  try {
    // A level without a name would be written as an empty first line, and the
    // reader would then take the player keyword for the name and lose the
    // level; such a level is saved under the name of its file.
    const std::string name = levelName.empty() ? "Level" + std::to_string(levelNumber_) : levelName;
    std::ostringstream out;
    writeLevel(out, name, player->body->position, platforms, characters, healthPacks);
    writeFileAtomically(fileName, out.str());
  } catch (const std::exception &) {
  }
}

Vector2 LevelEditor::pointerToWorld(int x, int y) const {
  const Zeni::Point2i window = Zeni::get_Video().get_render_target_size();
  const float width = window.x > 0 ? static_cast<float>(window.x) : 800.0f;
  const float height = window.y > 0 ? static_cast<float>(window.y) : 600.0f;
  return Vector2(viewUpperLeft.x + static_cast<float>(x) * (viewLowerRight.x - viewUpperLeft.x) / width,
                 viewUpperLeft.y + static_cast<float>(y) * (viewLowerRight.y - viewUpperLeft.y) / height);
}

GameObject *LevelEditor::findObjectAt(const Vector2 &point) {
  Platform probe(point, Vector2(1.0f, 1.0f), "");
  const auto under = [&probe](GameObject &object) { return Collision(probe, object, 0.0f).collided; };
  for (const auto &platform : platforms)
    if (under(*platform)) return platform.get();
  for (const auto &character : characters)
    if (character->body && under(*character->body)) return character->body.get();
  for (const auto &pack : healthPacks)
    if (under(*pack)) return pack.get();
  if (player && player->body && under(*player->body)) return player->body.get();
  return nullptr;
}

void LevelEditor::zoomView(int amount) {
  const float a = static_cast<float>(amount);
  if (viewLowerRight.x + a > viewUpperLeft.x - a) {
    viewUpperLeft.x -= a;
    viewUpperLeft.y -= a * 600.0f / 800.0f;
    viewLowerRight.x += a;
    viewLowerRight.y += a * 600.0f / 800.0f;
  }
}

void LevelEditor::on_key(const Zeni::Key_Event &event) {
  switch (event.sym) {
  case Zeni::Key::Escape:
    // Releasing the handle destroys the editor once this event is done, and
    // the destructor saves.
    Zeni::get_Game().pop_state();
    break;
  case Zeni::Key::B:
    tool = "Boss";
    break;
  case Zeni::Key::C:
    tool = "Civilian";
    break;
  case Zeni::Key::E:
    tool = "Enemy";
    break;
  case Zeni::Key::H:
    tool = "HealthPack";
    break;
  case Zeni::Key::P:
    tool = "Platform";
    break;
  case Zeni::Key::Up:
    scrollUp = event.pressed;
    break;
  case Zeni::Key::Down:
    scrollDown = event.pressed;
    break;
  case Zeni::Key::Right:
    scrollRight = event.pressed;
    break;
  case Zeni::Key::Left:
    scrollLeft = event.pressed;
    break;
  case Zeni::Key::F5:
    saveLevel();
    break;
  case Zeni::Key::RCtrl:
  case Zeni::Key::LCtrl:
    ctrlHeld = event.pressed;
    break;
  default:
    break;
  }
}

void LevelEditor::on_mouse_button(const Zeni::Mouse_Button_Event &event) {
  const Vector2 world = pointerToWorld(event.x, event.y);
  buttonDown = event.pressed;
  lastPointerWorld = world;
  lastPointerScreen = Zeni::Point2f(static_cast<float>(event.x), static_cast<float>(event.y));
  switch (event.button) {
  case 1:
    leftButton(world);
    break;
  case 2:
    panning = buttonDown;
    break;
  case 3:
    if (buttonDown) rightPress(world);
    break;
  case 4:
    zoomView(-25);
    break;
  case 5:
    zoomView(25);
    break;
  default:
    break;
  }
}

void LevelEditor::leftButton(const Vector2 &world) {
  GameObject *obj = findObjectAt(world);
  if (!obj) {
    if (buttonDown) add(world);
    return;
  }
  if (!buttonDown) {
    // The object stays where it is.
    dragTarget = nullptr;
    dragCharacter = nullptr;
    return;
  }

  // A platform being stretched keeps the shape it has now.
  stretching = nullptr;
  const auto character =
      std::find_if(characters.begin(), characters.end(),
                   [obj](const std::unique_ptr<Player> &c) { return c->body.get() == obj; });
  if (ctrlHeld) {
    const auto platform = findOwned(platforms, obj);
    if (platform != platforms.end()) {
      auto copy = std::make_unique<Platform>(**platform);
      obj = copy.get();
      platforms.push_back(std::move(copy));
      dragCharacter = nullptr;
    } else if (character != characters.end()) {
      const Vector2 at = (*character)->body->position;
      std::unique_ptr<Player> copy;
      if ((*character)->kind == Player::CivilianKind)
        copy = std::make_unique<Civilian>(at);
      else
        copy = std::make_unique<Enemy>(at);
      dragCharacter = copy.get();
      obj = copy->body.get();
      characters.push_back(std::move(copy));
    } else {
      dragCharacter = nullptr;
    }
  } else {
    dragCharacter = character != characters.end() ? character->get() : nullptr;
  }
  dragTarget = obj;
}

void LevelEditor::add(const Vector2 &world) {
  if (tool == "Civilian") {
    characters.push_back(std::make_unique<Civilian>(world));
  } else if (tool == "Enemy") {
    characters.push_back(std::make_unique<Enemy>(world));
  } else if (tool == "Boss") {
    characters.push_back(std::make_unique<Boss>(world));
  } else if (tool == "HealthPack") {
    healthPacks.push_back(std::make_unique<HealthPack>(world));
  } else if (tool == "Platform" && !stretching) {
    auto platform = std::make_unique<Platform>(world, tool);
    stretching = platform.get();
    platforms.push_back(std::move(platform));
  }
}

void LevelEditor::releaseGrabOf(const GameObject *object, const Player *character) {
  if ((object && dragTarget == object) || (character && dragCharacter == character)) {
    dragTarget = nullptr;
    dragCharacter = nullptr;
  }
}

void LevelEditor::rightPress(const Vector2 &world) {
  if (stretching) {
    const auto stretched = findOwned(platforms, stretching);
    if (stretched != platforms.end()) {
      releaseGrabOf(stretched->get(), nullptr);
      platforms.erase(stretched);
    }
    stretching = nullptr;
  }

  GameObject *obj = findObjectAt(world);
  if (!obj || (player && obj == player->body.get())) return;

  const auto platform = findOwned(platforms, obj);
  if (platform != platforms.end()) {
    releaseGrabOf(obj, nullptr);
    platforms.erase(platform);
    return;
  }
  const auto character =
      std::find_if(characters.begin(), characters.end(),
                   [obj](const std::unique_ptr<Player> &c) { return c->body.get() == obj; });
  if (character != characters.end()) {
    releaseGrabOf(obj, character->get());
    characters.erase(character);
    return;
  }
  const auto pack = findOwned(healthPacks, obj);
  if (pack != healthPacks.end()) {
    releaseGrabOf(obj, nullptr);
    healthPacks.erase(pack);
  }
}

void LevelEditor::on_mouse_motion(const Zeni::Mouse_Motion_Event &event) {
  const float x = static_cast<float>(event.x);
  const float y = static_cast<float>(event.y);
  if (panning) {
    // Scaled by the real window size, so the level stays under the pointer in
    // a window of any size.
    const Zeni::Point2i window = Zeni::get_Video().get_render_target_size();
    const float width = window.x > 0 ? static_cast<float>(window.x) : 800.0f;
    const float height = window.y > 0 ? static_cast<float>(window.y) : 600.0f;
    const float dx = x - lastPointerScreen.x;
    const float dy = y - lastPointerScreen.y;
    const float wx = dx * (viewLowerRight.x - viewUpperLeft.x) / width;
    const float wy = dy * (viewLowerRight.y - viewUpperLeft.y) / height;
    lastPointerScreen = Zeni::Point2f(x, y);
    viewUpperLeft = viewUpperLeft - Vector2(wx, wy);
    viewLowerRight = viewLowerRight - Vector2(wx, wy);
    return;
  }

  const Vector2 world = pointerToWorld(event.x, event.y);
  if (dragTarget) {
    dragTarget->moveTo(dragTarget->position + (world - lastPointerWorld));
    if (dragCharacter) dragCharacter->placeAttachments();
  } else if (stretching) {
    stretching->stretchTo(world);
  }
  lastPointerWorld = world;
}

void LevelEditor::perform_logic() {
  // Whole milliseconds gather towards the step, so "more than 10 ms" is
  // decided exactly: two 5 ms frames are not more, whatever floats would say.
  scrollMs_ += editorClock.tickMs(Zeni::get_Timer().get_time_ms());
  scrollTime = static_cast<float>(scrollMs_) / 1000.0f;
  if (scrollMs_ > 10) {
    scrollMs_ = 0;
    scrollTime = 0.0f;
    const float step = (viewLowerRight.x - viewUpperLeft.x) / 200.0f;
    Vector2 move(0.0f, 0.0f);
    if (scrollLeft && !scrollRight)
      move.x = -step;
    else if (scrollRight && !scrollLeft)
      move.x = step;
    if (scrollUp && !scrollDown)
      move.y = -step;
    else if (scrollDown && !scrollUp)
      move.y = step;
    viewUpperLeft += move;
    viewLowerRight += move;
  }
  rebuildBackdrop();
}

void LevelEditor::rebuildBackdrop() {
  float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
  if (player && player->body && hasCorners(*player->body)) {
    const std::vector<Vector2> &v = player->body->shape.vertices;
    minX = v[0].x;
    maxX = v[1].x;
    minY = v[0].y;
    maxY = v[2].y;
  }
  const auto widen = [&](const GameObject &object) {
    if (!hasCorners(object)) return;
    const std::vector<Vector2> &v = object.shape.vertices;
    if (v[0].x < minX) minX = v[0].x;
    if (v[1].x > maxX) maxX = v[1].x;
    if (v[0].y < minY) minY = v[0].y;
    if (v[2].y > maxY) maxY = v[2].y;
  };
  for (const auto &platform : platforms) widen(*platform);
  for (const auto &character : characters)
    if (character->body) widen(*character->body);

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
  lowerBackground.set_Material(Zeni::Material("Background1", Zeni::Color(1.0f, 1.0f, 1.0f, 1.0f)));

  const float v = ((maxY - minY) - 2.0f * bandHeight) / bandHeight;
  upperBackground = Zeni::Quadrilateral<Zeni::Vertex2f_Texture>(
      Zeni::Vertex2f_Texture(Zeni::Point2f(minX, minY), Zeni::Point2f(0.0f, 0.01f)),
      Zeni::Vertex2f_Texture(Zeni::Point2f(minX, bandTop), Zeni::Point2f(0.0f, v)),
      Zeni::Vertex2f_Texture(Zeni::Point2f(maxX, bandTop), Zeni::Point2f(u, v)),
      Zeni::Vertex2f_Texture(Zeni::Point2f(maxX, minY), Zeni::Point2f(u, 0.01f)));
  upperBackground.set_Material(Zeni::Material("Background2", Zeni::Color(1.0f, 1.0f, 1.0f, 1.0f)));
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
  for (const auto &character : characters) character->draw();
  for (const auto &pack : healthPacks) pack->render();
  if (player) player->draw();

  video.set_2d(
      {Zeni::Point2f(0.0f, 0.0f), Zeni::Point2f(static_cast<float>(window.x), static_cast<float>(window.y))},
      {Zeni::Point2i(0, 0), window});
  Zeni::get_Fonts()["titleButton"].render_text(tool, Zeni::Point2f(10.0f, 10.0f), Zeni::Color(),
                                               Zeni::Justify::Left);
}
