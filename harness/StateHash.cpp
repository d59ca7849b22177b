/*
 * Every overload ends in the 64-bit one, which mixes in eight bytes, lowest first, so the result
 * depends on the order of calls.
 */
#include "harness/StateHash.h"

#include <cstring>

namespace harness {

void StateHash::add(std::uint64_t value) {
  for (int i = 0; i < 8; ++i) {
    hash_ ^= (value >> (8 * i)) & 0xffu;
    hash_ *= 1099511628211ull;
  }
}

void StateHash::add(int value) {
  // Sign extension makes -1 eight 0xff bytes.
  add(static_cast<std::uint64_t>(static_cast<std::int64_t>(value)));
}

void StateHash::add(bool value) {
  add(static_cast<std::uint64_t>(value ? 1 : 0));
}

void StateHash::add(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  add(static_cast<std::uint64_t>(bits));
}

void StateHash::add(const Vector2 &v) {
  add(v.x);
  add(v.y);
}

} // namespace harness
