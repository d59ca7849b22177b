// The weapon kind code shared by a weapon and its projectiles, and the figures
// of each kind (pixels, seconds, pixels per second).
#pragma once

#include <string>

namespace WeaponKind {
inline constexpr int Uzi = 0;
inline constexpr int LaserGun = 1;
inline constexpr int Shuriken = 2;
inline constexpr int BigGun = 3;
inline constexpr int Count = 4;

// The weapon's texture name ("Uzi", "LaserGun", "Shuriken", "BigGun"); "" for
// an unknown code.
const char *name(int kind);
// The sound of one shot: "UziFire", "Laser", "Throw", "Missile"; "UziFire"
// for any other code too.
const char *fireSound(int kind);
} // namespace WeaponKind
