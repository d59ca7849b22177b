#include "engine/Asset_Files.h"

#include "engine/Error.h"
#include "engine/Files.h"
#include "engine/Limits.h"
#include "engine/Paths.h"
#include "engine/Translate.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

namespace Zeni::detail {

SDL_RWops *open_regular_rw(const std::string &path, std::string_view what, std::uint64_t max_bytes) {
  File_Descriptor fd = open_regular_file(path, what);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0)
    throw Error(fill(tr("Cannot read {0}: {1}"), {describe_file(what, path), std::strerror(errno)}));
  // A file far larger than any asset (a sparse file of gigabytes) would be
  // handed to a decoder that was never meant for it.
  if (static_cast<std::uint64_t>(st.st_size) > max_bytes)
    // TRANSLATORS: why a file cannot be read; {0} is a number.
    throw Error(
        fill(tr("Cannot read {0}: {1}"),
             {describe_file(what, path), fill(tr("larger than {0} bytes"), {std::to_string(max_bytes)})}));
  FILE *stream = ::fdopen(fd.get(), "rb");
  if (!stream)
    throw Error(fill(tr("Cannot read {0}: {1}"), {describe_file(what, path), std::strerror(errno)}));
  fd.release();
  SDL_RWops *rw = SDL_RWFromFP(stream, SDL_TRUE);
  if (!rw) {
    std::fclose(stream);
    throw Error(fill(tr("Cannot read {0}: {1}"), {describe_file(what, path), SDL_GetError()}));
  }
  return rw;
}

namespace {

std::uint32_t be16(const unsigned char *p) {
  return (std::uint32_t(p[0]) << 8) | p[1];
}
std::uint32_t be32(const unsigned char *p) {
  return (be16(p) << 16) | be16(p + 2);
}
std::uint32_t le16(const unsigned char *p) {
  return (std::uint32_t(p[1]) << 8) | p[0];
}
std::uint32_t le32(const unsigned char *p) {
  return (le16(p + 2) << 16) | le16(p);
}

bool read_at(SDL_RWops *file, Sint64 at, unsigned char *out, std::size_t n) {
  return SDL_RWseek(file, at, RW_SEEK_SET) == at && SDL_RWread(file, out, 1, n) == n;
}

// The size in a JPEG's frame header (SOFn), found by walking its segments;
// false when there is none within the bytes a real file has before it.
bool jpeg_size(SDL_RWops *file, Sint64 start, std::uint64_t &w, std::uint64_t &h) {
  constexpr Sint64 farthest = 16 << 20;
  Sint64 at = start + 2;
  unsigned char b[9];
  while (at - start < farthest && read_at(file, at, b, 2)) {
    if (b[0] != 0xFF) return false;
    const unsigned char marker = b[1];
    if (marker == 0xFF) { // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) { // no length
      at += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return false; // end, or the scan before any frame
    if (!read_at(file, at + 2, b, 7)) return false;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      h = be16(b + 3);
      w = be16(b + 5);
      return true;
    }
    at += 2 + be16(b);
  }
  return false;
}

} // namespace

Picture_Size picture_size(SDL_RWops *file, const std::string &path) {
  // Each format says its size in its first bytes: a huge picture, or one
  // whose size no header gives (an SVG named .png), is refused before
  // anything is decoded or allocated.
  const Sint64 start = SDL_RWtell(file);
  unsigned char head[26] = {};
  const std::size_t got = SDL_RWread(file, head, 1, sizeof head);
  std::uint64_t w = 0, h = 0;
  const char *type = nullptr;
  static const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (got >= 24 && std::memcmp(head, png, sizeof png) == 0 && std::memcmp(head + 12, "IHDR", 4) == 0) {
    type = "PNG";
    w = be32(head + 16);
    h = be32(head + 20);
  } else if (got >= 26 && head[0] == 'B' && head[1] == 'M') {
    type = "BMP";
    if (le32(head + 14) == 12) { // the old OS/2 header: 16-bit sizes
      w = le16(head + 18);
      h = le16(head + 20);
    } else {
      // Heights are negative for pictures stored top row first.
      const auto side = [](std::uint32_t v) {
        return v & 0x80000000u ? std::uint64_t(~v) + 1 : std::uint64_t(v);
      };
      w = side(le32(head + 18));
      h = side(le32(head + 22));
    }
  } else if (got >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) {
    type = "JPG";
    if (!jpeg_size(file, start, w, h)) type = nullptr;
  }
  SDL_RWseek(file, start, RW_SEEK_SET);
  if (!type)
    throw Error(Zeni::quoted(path) +
                " is not a picture whose size can be read before decoding it (a PNG, JPEG or BMP file)");
  const std::string size = std::to_string(w) + " x " + std::to_string(h) + " pixels";
  if (w == 0 || h == 0) throw Error(Zeni::quoted(path) + " is " + size + ": no picture");
  if (w > static_cast<std::uint64_t>(max_picture_side) || h > static_cast<std::uint64_t>(max_picture_side))
    throw Error(Zeni::quoted(path) + " is " + size + ", more than " + std::to_string(max_picture_side) +
                " a side");
  if (w * h * 4 > max_picture_bytes)
    throw Error(Zeni::quoted(path) + " is " + size + ", more than " +
                std::to_string(max_picture_bytes >> 20) + " MiB of pixels");
  return Picture_Size{static_cast<int>(w), static_cast<int>(h), type};
}

} // namespace Zeni::detail
