// Opening the files behind assets (pictures, fonts, music) for SDL: regular
// files only, and pictures bounded before they are decoded.
#pragma once

#include <SDL.h>

#include <string>
#include <string_view>

namespace Zeni::detail {

// An SDL reader over a regular file (closing it closes the file); throws
// Error "Cannot read <what> "<path>": <why>" for anything else.
SDL_RWops *open_regular_rw(const std::string &path, std::string_view what);
// Throws Error naming path when the PNG read by file claims more than
// max_picture_side a side or max_picture_bytes in all; leaves the reading
// position where it was.
void check_picture_size(SDL_RWops *file, const std::string &path);

} // namespace Zeni::detail
