#include "engine/Asset_Files.h"

#include "engine/Error.h"
#include "engine/Files.h"
#include "engine/Limits.h"
#include "engine/Paths.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace Zeni::detail {

SDL_RWops *open_regular_rw(const std::string &path, std::string_view what) {
  File_Descriptor fd = open_regular_file(path, what);
  FILE *stream = ::fdopen(fd.get(), "rb");
  if (!stream) throw Error("Cannot read " + describe_file(what, path) + ": " + std::strerror(errno));
  fd.release();
  SDL_RWops *rw = SDL_RWFromFP(stream, SDL_TRUE);
  if (!rw) {
    std::fclose(stream);
    throw Error("Cannot read " + describe_file(what, path) + ": " + SDL_GetError());
  }
  return rw;
}

void check_picture_size(SDL_RWops *file, const std::string &path) {
  // A PNG says its size in its first chunk: a huge one is refused before
  // anything is decoded or allocated.
  unsigned char head[24] = {};
  const Sint64 start = SDL_RWtell(file);
  const std::size_t got = SDL_RWread(file, head, 1, sizeof head);
  SDL_RWseek(file, start, RW_SEEK_SET);
  static const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (got < sizeof head || std::memcmp(head, png, sizeof png) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
    return; // not a PNG (the decoder judges it), or too short to be one
  const auto be32 = [](const unsigned char *p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
  };
  const std::uint64_t w = be32(head + 16), h = be32(head + 20);
  const std::string size = std::to_string(w) + " x " + std::to_string(h) + " pixels";
  if (w > static_cast<std::uint64_t>(max_picture_side) || h > static_cast<std::uint64_t>(max_picture_side))
    throw Error(Zeni::quoted(path) + " is " + size + ", more than " + std::to_string(max_picture_side) +
                " a side");
  if (w * h * 4 > max_picture_bytes)
    throw Error(Zeni::quoted(path) + " is " + size + ", more than " +
                std::to_string(max_picture_bytes >> 20) + " MiB of pixels");
}

} // namespace Zeni::detail
