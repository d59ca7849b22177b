// The editor's frame time: the time between two readings of the engine's
// millisecond timer, 0 on the first reading and never more than 100 ms, so a
// long pause (leaving the editor and coming back) counts as one short step.
// A plain value; the title menu keeps one for every editor of the run.
#pragma once

#include <cstdint>

class FrameClock {
public:
  static constexpr std::uint64_t longestStepMs = 100;

  // Milliseconds since the previous reading, cut at 100; 0 on the first
  // reading and when the clock reads earlier than before (a restarted
  // virtual clock).
  std::uint64_t tickMs(std::uint64_t nowMs);
  // The same step in seconds, as close to milliseconds x 0.001 as a float
  // gets (10 ms is exactly the float 0.01f, not a little more).
  float tick(std::uint64_t nowMs);

private:
  bool started_ = false;
  std::uint64_t previousMs_ = 0;
};
