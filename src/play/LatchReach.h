// Which civilian the latch key takes: the one rule shared by the latch step
// and by the marker that shows the player its target, so the two cannot
// disagree. World pixels.
#pragma once

#include "characters/Player.h"

#include <memory>
#include <vector>

// Times the sum of the two bodies' bounding radii.
inline constexpr float latchReachFactor = 1.5f;
// The player's own reach while the wide-leap assist is on.
inline constexpr float wideLatchReachFactor = 2.5f;

// The factor the searcher leaps with: latchReachFactor, or for the player's
// own character wideLatchReachFactor while the player has the wide-leap
// assist on (the engine's settings).
float latchReachFactorFor(const Player &searcher);

// The nearest living civilian (other than the one searching) whose centre
// lies closer than reachFactor x (its bounding radius + the searcher's); on
// equal distances the earlier in the list. Null when none is in reach.
Player *latchTarget(const Player &searcher, const std::vector<std::unique_ptr<Player>> &characters,
                    float reachFactor);
// The same with the searcher's own factor (latchReachFactorFor).
Player *latchTarget(const Player &searcher, const std::vector<std::unique_ptr<Player>> &characters);
