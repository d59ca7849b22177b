#include "editor/FrameClock.h"

std::uint64_t FrameClock::tickMs(std::uint64_t nowMs) {
  if (!started_) {
    started_ = true;
    previousMs_ = nowMs;
    return 0;
  }
  const std::uint64_t elapsed = nowMs >= previousMs_ ? nowMs - previousMs_ : 0;
  previousMs_ = nowMs;
  return elapsed < longestStepMs ? elapsed : longestStepMs;
}

float FrameClock::tick(std::uint64_t nowMs) {
  // A quotient of two exact values rounds once, to the float nearest the
  // decimal value.
  return static_cast<float>(tickMs(nowMs)) / 1000.0f;
}
