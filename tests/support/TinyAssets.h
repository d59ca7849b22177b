// Tiny stand-in assets for engine and screen tests that must not depend on
// the shipped data: writes config/*.xml, small PNGs, short WAVs, the music
// file and a font into a TempWorkDir (created with linkData false).
#pragma once

#include "support/TestEnvironment.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velquor_test {

// A PNG of w × h pixels, every pixel argb (0xAARRGGBB).
void writeSolidPng(const TempWorkDir &dir, const std::string &relative, int w, int h, std::uint32_t argb);
// A PNG whose left half is left_argb and right half right_argb.
void writeSplitPng(const TempWorkDir &dir, const std::string &relative, int w, int h, std::uint32_t left_argb,
                   std::uint32_t right_argb);
// A w × h PNG whose pixel (x, y) has red x * 256 / w and green y * 256 / h.
void writeRampPng(const TempWorkDir &dir, const std::string &relative, int w, int h);
// A mono 16-bit WAV of silence lasting seconds at 8000 Hz.
void writeWav(const TempWorkDir &dir, const std::string &relative, double seconds);

// Writes a complete small asset set:
//  textures: TitleScreen, Instructions, Lose, LevelComplete, YouWin (8×6),
//            White (4×4 white), Split (4×4 red|blue), Tile (4×4 green, wrap)
//  fonts: every font of the game's own config/fonts.xml, all one system
//  DejaVu font
//  sounds: Short (0.25 s), Long (2 s); sounds/BackgroundMusic.ogg
//  colours: red, white, black, yellow, orange, green
//  zenilib.xml: 800 × 600
void writeTinyAssets(const TempWorkDir &dir);

// Reads a PNG's pixel at (x, y) as 0xAARRGGBB.
std::uint32_t pngPixel(const std::string &path, int x, int y);

} // namespace velquor_test
