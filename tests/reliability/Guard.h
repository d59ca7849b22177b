// Runs a piece of a test in a child process under a watchdog, so that a hang
// or a runaway allocation in the code under test fails that one test instead
// of stalling or exhausting the machine. The limits are generous (ten
// minutes, 1.5 GiB resident): they catch endless loops and runaway growth,
// never a slow or busy machine. The slowest guarded test takes seconds even
// in the sanitizer build, far inside the limit.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace velquor_test {

inline void watchThisProcess() {
  std::thread([] {
    const auto start = std::chrono::steady_clock::now();
    const long page = sysconf(_SC_PAGESIZE);
    for (;;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      long size = 0, resident = 0;
      std::ifstream("/proc/self/statm") >> size >> resident;
      if (resident * page > 1536L * 1024 * 1024) {
        std::fputs("watchdog: more than 1.5 GiB resident\n", stderr);
        std::_Exit(3);
      }
      if (std::chrono::steady_clock::now() - start > std::chrono::minutes(10)) {
        std::fputs("watchdog: still running after ten minutes\n", stderr);
        std::_Exit(2);
      }
    }
  }).detach();
}

} // namespace velquor_test

// The statement runs in a forked child; it passes when the child gets through
// it and exits normally.
#define EXPECT_FINISHES(statement)                                                                           \
  EXPECT_EXIT(                                                                                               \
      {                                                                                                      \
        velquor_test::watchThisProcess();                                                                    \
        statement;                                                                                           \
        std::_Exit(0);                                                                                       \
      },                                                                                                     \
      ::testing::ExitedWithCode(0), "")
