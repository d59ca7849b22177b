// Fuzzes the settings reader (see SettingsChecks.h): any bytes as
// settings.xml are read without crashing, hanging or reading out of bounds,
// and the settings read are written so that they read back the same.
#include "fuzz/SettingsChecks.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  // One file of the fuzzer's own, in a folder of its own; in memory where
  // there is such a folder, as every write is synced.
  static const std::string path = [] {
    std::string folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm/velquor-settings-fuzz-XXXXXX"
                                                       : "/tmp/velquor-settings-fuzz-XXXXXX";
    if (!mkdtemp(folder.data())) std::abort();
    return folder + "/settings.xml";
  }();
  const std::string problem =
      settings_checks::checkSettingsRoundTrip(std::string(reinterpret_cast<const char *>(data), size), path);
  if (!problem.empty()) {
    std::fprintf(stderr, "settings reader: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
