// Bounds on what the engine reads from files a user gives it: limits no real
// file meets, each broken as an error naming the file.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Zeni::detail {

inline constexpr std::size_t max_config_bytes = 16u << 20;      // an XML list of assets
inline constexpr std::size_t max_name_bytes = 4096;             // an asset's name
inline constexpr std::size_t max_sound_bytes = 64u << 20;       // a sound file, read whole
inline constexpr std::uint64_t max_music_bytes = 256u << 20;    // a music file, streamed
inline constexpr double max_sound_seconds = 24.0 * 3600.0;      // a length a header may claim
inline constexpr int max_picture_side = 16384;                  // pixels
inline constexpr std::uint64_t max_picture_bytes = 256u << 20;  // decoded, 4 bytes a pixel
inline constexpr std::uint64_t max_pictures_bytes = 512u << 20; // every picture of the list together
inline constexpr int max_window_side = 16384;
inline constexpr int max_font_size = 1000;

} // namespace Zeni::detail
