#include "engine/SoftwareGl.h"

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace Zeni::detail {

bool gl_rasterises_in_software(SDL_Renderer *renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
  if (std::strncmp(info.name, "opengl", 6) != 0) return false;
  // The renderer's context is current; glGetString needs no linking.
  using GetString = const unsigned char *(*)(unsigned);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return false;
  constexpr unsigned glRenderer = 0x1F01;
  const unsigned char *name = getString(glRenderer);
  if (!name) return false;
  const std::string text(reinterpret_cast<const char *>(name));
  for (const char *software : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader"})
    if (text.find(software) != std::string::npos) return true;
  return false;
}

bool gpu_present() {
  // Other systems have no such folder to look in: let SDL choose there.
  std::error_code error;
  if (!std::filesystem::exists("/dev", error)) return true;
  return std::filesystem::exists("/dev/dri", error) || error;
}

} // namespace Zeni::detail
