// The engine's clocks, in milliseconds.
#pragma once

#include <cstdint>

namespace Zeni::detail {

// Engine clock in milliseconds (virtual with --step-ms).
std::uint64_t now_ms();
// Milliseconds of a steady clock from an arbitrary origin.
std::uint64_t raw_ms();

} // namespace Zeni::detail
