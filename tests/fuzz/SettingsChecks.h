// The property the settings fuzzer checks, shared with the regular test that
// replays its committed corpus (tests/fuzz/settings-corpus): reading any
// bytes as settings.xml returns (defaults for what cannot be read), and what
// the game would write for the settings read is what the reader takes back
// whole: the same settings, no problem, within the size the reader reads.
#pragma once

#include "engine/Settings.h"

#include <fstream>
#include <string>

namespace settings_checks {

// Uses path as the settings file (written, read, rewritten).
inline std::string checkSettingsRoundTrip(const std::string &bytes, const std::string &path) {
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  const Zeni::Settings_Read first = Zeni::read_settings(path);
  const std::string text = Zeni::format_settings(first.settings);
  if (text.size() > Zeni::largest_settings_file) return "the settings read would be written larger than read";
  if (!Zeni::write_settings(path, first.settings).empty()) return "the settings read could not be written";
  const Zeni::Settings_Read second = Zeni::read_settings(path);
  if (!second.problem.empty()) return "what was written reads with a problem: " + second.problem;
  if (!(second.settings == first.settings)) return "what was written reads back as other settings";
  return "";
}

} // namespace settings_checks
