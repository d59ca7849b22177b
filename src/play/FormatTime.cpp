#include "play/FormatTime.h"

#include <cmath>

std::string formatTime(float seconds) {
  // Beyond this the clock would not fit an int; a level never lasts so long.
  constexpr float longest = 2.0e9f;
  if (!(seconds < longest)) seconds = std::isnan(seconds) ? 0.0f : longest;
  if (seconds < -longest) seconds = -longest;
  int n = static_cast<int>(seconds);
  if (static_cast<float>(n) != seconds) n += 1;
  const int minutes = n / 60;
  const int secs = n % 60;
  return std::to_string(minutes) + (secs >= 10 ? ":" : ":0") + std::to_string(secs);
}
