// A 64-bit FNV-1a hash of the world's state, fed value by value, for tests
// that hold a scripted run to itself or to a reference. Floats are hashed by
// their bits, so that even -0 against 0 or a different NaN counts.
#pragma once

#include "world/Vector2.h"

#include <cstdint>

namespace harness {

class StateHash {
public:
  void add(std::uint64_t value);
  void add(int value);
  void add(bool value);
  void add(float value);
  void add(const Vector2 &v);
  std::uint64_t value() const { return hash_; }

private:
  std::uint64_t hash_ = 14695981039346656037ull;
};

} // namespace harness
