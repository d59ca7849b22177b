// The level's name, shown large at the top of the view for a moment when
// the level starts, then fading. Window pixels.
#pragma once

#include <string>

// How long the name is shown, in seconds of play, and the fade at its end.
inline constexpr float levelTitleSeconds = 3.0f;
inline constexpr float levelTitleFade = 1.0f;

// Draws name (as shown: '_' already spaces) for the level's elapsed time;
// nothing once its moment is over or for an empty name.
void drawLevelTitle(const std::string &name, float elapsedTime);
