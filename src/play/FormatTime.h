// The HUD's clock text for a time in seconds: whole seconds rounded up,
// shown as minutes ":" two-digit seconds ("0:00", "1:01", "10:00").
#pragma once

#include <string>

std::string formatTime(float seconds);
