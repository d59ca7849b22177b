// Solid, immovable level geometry (pixels, y down): the level's platforms,
// walls and ground, and the editor's platforms and hit-test probe. Mass 0, so
// no collision response ever moves it. An empty texture name is invisible.
#pragma once

#include "world/GameObject.h"

#include <string>

class Platform : public GameObject {
public:
  // The corner where the current drag began; one drag at a time.
  static Vector2 dragAnchor;

  Platform(const Vector2 &position, const Vector2 &size, const std::string &textureName);
  // Same centre, size and first texture only: unrotated, white, at rest.
  Platform(const Platform &source);
  // A drag start: size (0, 0) at position, which becomes dragAnchor.
  Platform(const Vector2 &position, const std::string &textureName);

  Platform &operator=(const Platform &) = delete;

  // Becomes the axis-aligned rectangle spanned by dragAnchor and point.
  void stretchTo(const Vector2 &point);
  // Becomes the axis-aligned rectangle of that centre and size.
  void setRectangle(const Vector2 &centre, const Vector2 &newSize);

  // Draws the platform; a texture that is not installed is drawn as the
  // engine's stand-in picture, while textureNames keeps the name.
  void render() const;
  // What render draws, added to a list for Zeni::Video::render_images.
  void addLayers(std::vector<Zeni::Image_Draw> &out) const;
  // The texture to draw for name: name itself when installed, else the
  // stand-in; "" (no picture) stays "".
  static std::string pictureFor(const std::string &name);
};
