// Opening the files behind assets (pictures, fonts, music) for SDL: regular
// files only, of bounded size, and pictures bounded before they are decoded.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace Zeni::detail {

// An SDL reader over a regular file (closing it closes the file); throws
// Error "Cannot read <what> "<path>": <why>" for anything else, or for a
// file larger than max_bytes.
SDL_RWops *open_regular_rw(const std::string &path, std::string_view what,
                           std::uint64_t max_bytes = UINT64_MAX);

// A picture's size as its header gives it, and the type of decoder that
// reads it ("PNG", "JPG" or "BMP", for IMG_LoadTyped_RW).
struct Picture_Size {
  int width = 0, height = 0;
  const char *type = "";
  std::uint64_t bytes() const { return std::uint64_t(width) * std::uint64_t(height) * 4; }
};

// The size the header of the picture read by file gives, before anything is
// decoded or allocated; leaves the reading position where it was. Throws
// Error naming path for a picture whose size cannot be read so (another
// format, a broken header) or that would be more than max_picture_side a
// side or max_picture_bytes decoded.
Picture_Size picture_size(SDL_RWops *file, const std::string &path);

} // namespace Zeni::detail
