// The engine clock. With a virtual clock (--step-ms) the millisecond reading
// advances exactly by the step once per frame.
#pragma once

#include <cstdint>

namespace Zeni {

class Timer {
public:
  // Monotonic milliseconds.
  std::uint64_t get_time_ms() const;
  // Calendar time in seconds (the --seed value when one is given).
  std::int64_t calendar_time() const;
};

Timer &get_Timer();

} // namespace Zeni
