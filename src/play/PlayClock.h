// The play states' frame clock: the timer reading (ms) of the last logic step
// of the play states that share it, empty until the first one. It is one
// value for the whole run: the title menu lends its own to every play state
// pushed over it, and a level hands it on to the next. A play state made
// elsewhere (the editor's trial of its level) keeps one of its own.
#pragma once

#include <cstdint>
#include <optional>

struct PlayClock {
  std::optional<std::uint64_t> previousFrameTime;
};
