// The keys and gamepad buttons that do each action of play, named as the
// instructions screen shows them (translated, short enough for a key cap).
#pragma once

#include <string>

enum class Play_Action { WalkLeft, WalkRight, Jump, Fire, Latch, Pause, Leave };

// The key that does action now, with the player's bindings; "" when none does.
std::string actionKeyLabel(Play_Action action);
// The gamepad button that does action.
std::string actionPadLabel(Play_Action action);
// A key by its SDL 1.2 symbol, as a key cap names it ("A", "Space", "Esc").
std::string keyCapLabel(int sym);
