// Fuzzes the level reader: for any bytes it must return without crashing or
// reading out of bounds, give only complete records of the five kinds, and
// read the same level whatever whitespace separates the tokens.
#include "fuzz/LevelChecks.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string problem =
      level_checks::checkReader(std::string(reinterpret_cast<const char *>(data), size));
  if (!problem.empty()) {
    std::fprintf(stderr, "level reader: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
