// What matters at a glance, drawn over the play view in window pixels for an
// 800 x 600 window: a panel at the top left with the host's and the slug's
// health and the weapon held (its picture and name), and the boss's health
// at the top centre while a living boss is awake. Neither reaches the
// "Points:" and "Time:" lines at the top right. Reads the play state only.
#pragma once

#include <string>

class Player;
class PlayState;

// A boss counts as awake while it lives and the player is within the
// distance at which it wakes and comes for the player.
inline constexpr float bossWakeDistance = 1000.0f;

// The first living boss within bossWakeDistance of the player, or null.
const Player *awakeBoss(const PlayState &state);

// The name the panel gives a weapon kind ("Uzi", "Laser gun", "Shuriken",
// "Big gun"); "" for an unknown kind.
std::string weaponDisplayName(int kind);

// The panel of the player's character and, when boss is set, its health bar.
void drawHudPanel(const Player &player, const Player *boss);
