// Fuzzes the level reader: for any bytes it must return without crashing or
// reading out of bounds, give only complete records of the five kinds, and
// read the same level whatever whitespace separates the tokens; also with
// bounds on tokens and records small enough to meet.
#include "fuzz/LevelChecks.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  std::string problem = level_checks::checkReader(text);
  // Bounds small enough for inputs of the fuzzer's size to reach them.
  if (problem.empty()) problem = level_checks::checkReader(text, level_checks::smallLimits);
  if (!problem.empty()) {
    std::fprintf(stderr, "level reader: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
