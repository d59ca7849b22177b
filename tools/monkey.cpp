// Drives the headless game with random, seeded keys and mouse events across
// every screen for a span of game time, and reports the screens visited, the
// frames run and resident memory at 1, 5, 10, 20 and 30 minutes of game time.
//
//   monkey [--minutes M] [--seed N] [--step-ms MS] [--data DIR] [--max-growth PERCENT]
//
// DIR is the installation (config/, textures/, sounds/, fonts/, levels/);
// "data" by default. Exit code 1 when an engine error ended a session, 2 when
// memory grew more than PERCENT (5 by default) over the second half of the run
// (pictures are decoded when first drawn, so the first minutes rise as screens
// are first seen): resident memory or the allocated heap, or under
// AddressSanitizer (whose allocator makes resident memory wander) the allocated
// heap alone.
#include "engine/Parse.h"
#include "harness/MonkeyDriver.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char **argv) {
  velquor_monkey::MonkeyOptions options;
  options.minutes = 30.0;
  options.checkpoints = {1.0, 5.0, 10.0, 20.0, 30.0};
  options.dataDir = "data";
  options.log = &std::cerr;
  double maxGrowth = 5.0;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) {
      std::cerr << "monkey: " << option << " expects a value\n";
      return 64;
    }
    const std::string value = argv[++i];
    // A value is a number as a whole, never its first digits.
    float number = 0.0f;
    const auto bad = [&] {
      std::cerr << "monkey: " << option << " expects a number, got \"" << value << "\"\n";
      return 64;
    };
    if (option == "--minutes") {
      if (Zeni::parse_float(value, number, 0.0f, 1e6f) != Zeni::Parse_Status::ok) return bad();
      options.minutes = number;
    } else if (option == "--seed") {
      if (Zeni::parse_whole(value, options.seed) != Zeni::Parse_Status::ok) return bad();
    } else if (option == "--step-ms") {
      if (Zeni::parse_whole(value, options.stepMs, 1) != Zeni::Parse_Status::ok) return bad();
    } else if (option == "--data") {
      options.dataDir = value;
    } else if (option == "--max-growth") {
      if (Zeni::parse_float(value, number) != Zeni::Parse_Status::ok) return bad();
      maxGrowth = number;
    } else {
      std::cerr << "monkey: unknown option " << option << "\n";
      return 64;
    }
  }
  if (!std::filesystem::exists(options.dataDir / "config")) {
    std::cerr << "monkey: no installation in " << options.dataDir << " (use --data DIR)\n";
    return 64;
  }
  const velquor_monkey::MonkeyReport report = velquor_monkey::Monkey(options).run();
  velquor_monkey::printReport(std::cout, report, options.stepMs);
  if (!report.error.empty()) return 1;
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer's quarantine and size classes make resident memory wander;
  // the allocated heap is what a leak raises.
  const double growth = report.heapGrowthPercent();
  const char *what = "the allocated heap";
#else
  const double growth = std::max(report.memoryGrowthPercent(), report.heapGrowthPercent());
  const char *what = "resident memory or the allocated heap";
#endif
  if (options.minutes >= 10.0 && growth > maxGrowth) {
    std::cout << what << " grew more than " << maxGrowth << " %\n";
    return 2;
  }
  return 0;
}
