// The editor's frame time: seconds between two readings of the engine's
// millisecond timer, 0 on the first reading and never more than 0.1, so a long
// pause (leaving the editor and coming back) counts as one short step.
// A plain value; the editor keeps one for the whole run.
#pragma once

#include <cstdint>

class FrameClock {
public:
  // Seconds since the previous reading, cut at 0.1; 0 on the first reading and
  // when the clock reads earlier than before (a restarted virtual clock).
  float tick(std::uint64_t nowMs) {
    if (!started_) {
      started_ = true;
      previousMs_ = nowMs;
      return 0.0f;
    }
    const std::uint64_t elapsed = nowMs >= previousMs_ ? nowMs - previousMs_ : 0;
    previousMs_ = nowMs;
    float dt = static_cast<float>(elapsed) * 0.001f;
    if (dt > 0.1f) dt = 0.1f;
    return dt;
  }

private:
  bool started_ = false;
  std::uint64_t previousMs_ = 0;
};
