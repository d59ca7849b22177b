// Marks drawn into the world so that the player finds what matters: the
// civilian the latch key would take now, and the bare slug itself (a ring at
// its feet, and a faint ghost in the blink frames that hide it). They change
// nothing in the world. World pixels, y down; time in seconds.
#pragma once

class Player;
class PlayState;

// The civilian the latch key would take now, while the player is the bare
// slug and no leap is under way; null otherwise.
const Player *markedLeapTarget(const PlayState &state);
// A bobbing arrow over the target's head.
void drawLeapTargetMark(const Player &target, float time);
// For the bare slug: the ring at its feet, and a faint outline when the blink hides
// it (shown false). Nothing for a slug in a host, whose host has its own mark.
void drawSlugFinder(const Player &player, bool shown);
