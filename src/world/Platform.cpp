/*
 * Builds level rectangles, reshapes them during a drag, and draws them with a replacement picture
 * when their texture is not installed. A drag starts in the constructor that takes no size; it
 * sets the shared anchor from which stretchTo measures.
 */
#include "world/Platform.h"

#include "engine/Databases.h"

#include <cmath>

Vector2 Platform::dragAnchor;

Platform::Platform(const Vector2 &position_, const Vector2 &size_, const std::string &textureName)
    : GameObject(position_, size_) {
  textureNames.push_back(textureName);
  layerColors.push_back(Zeni::Color());
  mass = 0.0f;
  inertia = 0.0f;
}

Platform::Platform(const Platform &source)
    : Platform(source.position, source.size,
               source.textureNames.empty() ? std::string() : source.textureNames.front()) {}

Platform::Platform(const Vector2 &position_, const std::string &textureName)
    : Platform(position_, Vector2(0.0f, 0.0f), textureName) {
  dragAnchor = position_;
}

void Platform::stretchTo(const Vector2 &point) {
  // The absolute differences let a drag go in any direction: anchor (50, 30) and point (10, 10)
  // give centre (30, 20) and size (40, 20).
  setRectangle((dragAnchor + point) / 2.0f,
               Vector2(std::fabs(dragAnchor.x - point.x), std::fabs(dragAnchor.y - point.y)));
}

void Platform::setRectangle(const Vector2 &centre, const Vector2 &newSize) {
  position = centre;
  size = newSize;
  // Rebuilt rather than scaled by resize, which would divide by the (0, 0) size a drag starts
  // with.
  shape = ConvexPolygon::fromCorners(position - size / 2.0f, position + size / 2.0f);
}

void Platform::render() const {
  if (textureNames.empty() || textureNames[0].empty() || Zeni::get_Textures().contains(textureNames[0])) {
    GameObject::render();
    return;
  }
  Platform standIn(position, size, pictureFor(textureNames[0]));
  // Only the picture needs the angle here; the copy's polygon stays unturned.
  standIn.angle = angle;
  standIn.GameObject::render();
}

void Platform::addLayers(std::vector<Zeni::Image_Draw> &out) const {
  if (textureNames.empty() || textureNames[0].empty() || Zeni::get_Textures().contains(textureNames[0])) {
    GameObject::addLayers(out);
    return;
  }
  // Static because the list keeps a pointer to the name after this call returns.
  static const std::string standIn = Zeni::missing_texture_name;
  const Vector2 half = size / 2.0f;
  out.push_back(Zeni::Image_Draw{&standIn, Zeni::Point2f(position.x - half.x, position.y - half.y),
                                 Zeni::Point2f(position.x + half.x, position.y + half.y),
                                 Zeni::Point2f(position.x, position.y), angle, false, Zeni::Color()});
}

std::string Platform::pictureFor(const std::string &name) {
  if (name.empty() || Zeni::get_Textures().contains(name)) return name;
  return Zeni::missing_texture_name;
}
