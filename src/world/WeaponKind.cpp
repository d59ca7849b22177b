/*
 * Maps a kind code to its texture name and shot sound; both return string literals, so the caller
 * frees nothing and may keep the pointer.
 */
#include "world/WeaponKind.h"

namespace WeaponKind {

const char *name(int kind) {
  switch (kind) {
  case Uzi:
    return "Uzi";
  case LaserGun:
    return "LaserGun";
  case Shuriken:
    return "Shuriken";
  case BigGun:
    return "BigGun";
  default:
    return "";
  }
}

const char *fireSound(int kind) {
  switch (kind) {
  case Uzi:
    return "UziFire";
  case LaserGun:
    return "Laser";
  case Shuriken:
    return "Throw";
  case BigGun:
    return "Missile";
  default:
    return "UziFire";
  }
}

} // namespace WeaponKind
