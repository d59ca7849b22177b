/*
 * Gives milliseconds from the Context's virtual clock when that is on, else steady time less the
 * Context's start_ticks, and calendar seconds that a seed replaces.
 */
#include "engine/Timer.h"

#include "engine/Clock.h"
#include "engine/Context.h"

#include <chrono>
#include <ctime>

namespace Zeni {

namespace detail {
std::uint64_t raw_ms() {
  // Set by the first call, which therefore returns about 0.
  static const auto origin = std::chrono::steady_clock::now();
  const auto elapsed = std::chrono::steady_clock::now() - origin;
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

std::uint64_t now_ms() {
  Context *ctx = context_or_null();
  if (ctx && ctx->virtual_clock) return ctx->virtual_ms;
  const std::uint64_t ms = raw_ms();
  // 5000 less a start_ticks of 1200 gives 3800; a larger start_ticks than ms would wrap round.
  return ctx ? ms - ctx->start_ticks : ms;
}
} // namespace detail

std::uint64_t Timer::get_time_ms() const {
  return detail::now_ms();
}

std::int64_t Timer::calendar_time() const {
  detail::Context *ctx = detail::context_or_null();
  if (ctx && ctx->options.seed) return *ctx->options.seed;
  return static_cast<std::int64_t>(std::time(nullptr));
}

Timer &get_Timer() {
  static Timer timer;
  return timer;
}

} // namespace Zeni
