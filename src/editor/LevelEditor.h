// The level editor: a game state holding one level (the player's start, the
// platforms, the characters, the health packs) seen through a movable,
// zoomable view and edited with the mouse and keyboard. World units are
// pixels, y down, positions are centres; times are seconds. The editor owns
// every object of its level and its ground; it saves the level when it goes.
#pragma once

#include "characters/Player.h"
#include "engine/Coordinate.h"
#include "engine/Events.h"
#include "engine/Gamestate.h"
#include "engine/Quadrilateral.h"
#include "world/GameObject.h"
#include "world/HealthPack.h"
#include "world/Platform.h"
#include "world/Vector2.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class LevelEditor : public Zeni::Gamestate_Base {
public:
  std::string fileName;
  std::string levelName;
  std::unique_ptr<Player> player;
  std::vector<std::unique_ptr<Platform>> platforms;
  std::vector<std::unique_ptr<Player>> characters;
  std::vector<std::unique_ptr<HealthPack>> healthPacks;
  Vector2 viewUpperLeft{0.0f, 0.0f};
  Vector2 viewLowerRight{800.0f, 600.0f};
  Zeni::Quadrilateral<Zeni::Vertex2f_Texture> lowerBackground;
  Zeni::Quadrilateral<Zeni::Vertex2f_Texture> upperBackground;
  std::unique_ptr<Platform> ground;
  float scrollTime = 0.0f;
  bool ctrlHeld = false;
  // The new platform following the pointer; always the last of platforms.
  Platform *stretching = nullptr;
  Zeni::Point2f lastPointerScreen{0.0f, 0.0f};
  Vector2 lastPointerWorld{0.0f, 0.0f};
  bool panning = false;
  bool buttonDown = false;
  // The grabbed object and the character whose body it is. Both are cleared
  // before the object they refer to is destroyed.
  GameObject *dragTarget = nullptr;
  Player *dragCharacter = nullptr;
  bool scrollLeft = false;
  bool scrollRight = false;
  bool scrollUp = false;
  bool scrollDown = false;
  std::string tool = "Platform";
  // Set when something other than a regular file stands where the level
  // file belongs (a FIFO, a device, a folder, an unreadable file): why. The
  // editor then never saves over it.
  std::string saveRefused;

  // Reads "levels/Level<levelNumber>.txt"; a missing or unreadable file gives
  // an empty level with the player at the origin.
  explicit LevelEditor(int levelNumber);
  // Saves, then destroys the level.
  ~LevelEditor() override;

  void perform_logic() override;
  void render() override;
  void on_key(const Zeni::Key_Event &event) override;
  void on_mouse_motion(const Zeni::Mouse_Motion_Event &event) override;
  void on_mouse_button(const Zeni::Mouse_Button_Event &event) override;
  std::string trace_label() const override;

  // Writes the level to fileName; a failed write leaves the old file as it
  // was and is not reported. Writes nothing while saveRefused is set.
  void saveLevel();
  // Fits the ground and the two background areas around the level.
  void rebuildBackdrop();
  // Grows the view by amount world units on each side (negative zooms in);
  // never to a width of zero or less.
  void zoomView(int amount);
  // The platform, character body, health pack or player body at point, in
  // that order of precedence; null over empty space.
  GameObject *findObjectAt(const Vector2 &point);

private:
  Vector2 pointerToWorld(int x, int y) const;
  void leftButton(const Vector2 &world);
  void rightPress(const Vector2 &world);
  void add(const Vector2 &world);
  // Ends the grab if it refers to object or character.
  void releaseGrabOf(const GameObject *object, const Player *character);

  int levelNumber_;
  std::uint64_t scrollMs_ = 0; // scrollTime in whole milliseconds
};
