// The engine's side of the audio device: what must happen around opening and
// closing it.
#pragma once

namespace Zeni::detail {

// Frees the background music and channel bookkeeping before audio closes.
void release_music();
// Turns off ALSA's own error messages (the engine reports a missing sound
// device in one line of its own).
void silence_alsa_messages();

} // namespace Zeni::detail
