// ALSA prints its own errors on standard error while SDL probes for a sound
// card (a dozen lines on a machine without one). The game says in one line
// that it plays without sound instead, so ALSA's messages are turned off.
// ALSA is loaded here the way SDL loads it, at run time: a machine without it
// needs nothing, and SDL then finds the library already loaded.
#include "engine/Audio_Device.h"

#include <dlfcn.h>

namespace Zeni::detail {

namespace {

extern "C" void ignore_alsa_message(const char *, int, const char *, int, const char *, ...) {}

using Alsa_Error_Handler = void (*)(const char *, int, const char *, int, const char *, ...);
using Set_Alsa_Error_Handler = int (*)(Alsa_Error_Handler);

} // namespace

void silence_alsa_messages() {
  static void *const alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!alsa) return;
  if (auto set = reinterpret_cast<Set_Alsa_Error_Handler>(dlsym(alsa, "snd_lib_error_set_handler")))
    set(&ignore_alsa_message);
}

} // namespace Zeni::detail
