// Pictures, sounds and music are bounded before they cost anything: a
// picture's size comes from its header before it is decoded (or it is
// refused), each picture and the whole list have a cap, music has a size cap
// like sounds, and a length a sound's header claims is kept to one a clock
// can count.
#include "engine/Databases.h"
#include "engine/Error.h"
#include "engine/Sound.h"
#include "support/TestEnvironment.h"
#include "support/TinyAssets.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

using velquor_test::HeadlessEngine;
using velquor_test::TempWorkDir;
namespace fs = std::filesystem;

namespace {

std::string errorOf(const std::function<void()> &action) {
  try {
    action();
  } catch (const Zeni::Error &e) {
    return e.what();
  }
  return "";
}

// A PNG of the first chunk alone: it claims a size and holds no pixels.
std::string pngHeader(std::uint32_t w, std::uint32_t h) {
  std::string bytes = "\x89PNG\r\n\x1a\n";
  bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
  for (const std::uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 0xFF);
  return bytes + std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');
}

void writePicture(const TempWorkDir &dir, const std::string &relative, bool jpeg) {
  SDL_Surface *s = SDL_CreateRGBSurfaceWithFormat(0, 8, 6, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(s, nullptr);
  SDL_FillRect(s, nullptr, 0xFF336699u);
  const std::string path = (dir.path() / relative).string();
  ASSERT_EQ(jpeg ? IMG_SaveJPG(s, path.c_str(), 90) : SDL_SaveBMP(s, path.c_str()), 0);
  SDL_FreeSurface(s);
}

struct PictureCase {
  const char *what;
  std::function<void(TempWorkDir &)> make; // replaces textures/Lose.png (the picture of "Lose")
  const char *error;                       // "" when it loads, as 8 x 6 pixels
};

} // namespace

TEST(AssetBounds, APictureIsSizedFromItsHeaderBeforeItIsDecoded) {
  const PictureCase cases[] = {
      {"an SVG named .png",
       [](TempWorkDir &d) {
         d.writeFile("textures/Lose.png", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16384\" "
                                          "height=\"16384\"><rect width=\"16384\" height=\"16384\"/></svg>");
       },
       "is not a picture whose size can be read before decoding it"},
      {"a PNG wider than the cap",
       [](TempWorkDir &d) { d.writeFile("textures/Lose.png", pngHeader(20000, 10)); },
       "is 20000 x 10 pixels, more than 16384 a side"},
      {"a PNG of more pixels than the cap",
       [](TempWorkDir &d) { d.writeFile("textures/Lose.png", pngHeader(9000, 9000)); }, "MiB of pixels"},
      {"a PNG of no pixels", [](TempWorkDir &d) { d.writeFile("textures/Lose.png", pngHeader(0, 5)); },
       "no picture"},
      {"a BMP", [](TempWorkDir &d) { writePicture(d, "textures/Lose.png", false); }, ""},
      {"a JPEG", [](TempWorkDir &d) { writePicture(d, "textures/Lose.png", true); }, ""},
  };
  for (const PictureCase &c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessEngine engine(velquor_test::headlessOptions(), false, [&](TempWorkDir &dir) {
      velquor_test::writeTinyAssets(dir);
      c.make(dir);
    });
    const std::string error = errorOf([] { Zeni::get_Textures(); });
    if (*c.error) {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      EXPECT_NE(error.find("\"Lose\""), std::string::npos) << error;
    } else {
      EXPECT_EQ(error, "");
      if (error.empty()) {
        EXPECT_EQ(Zeni::get_Textures().size("Lose"), Zeni::Point2i(8, 6));
      }
    }
  }
}

// One picture within the cap, named many times, is refused as a whole before
// any of it is decoded (the file holds no pixels: decoding would fail).
TEST(AssetBounds, ThePicturesOfTheListTogetherHaveACap) {
  HeadlessEngine engine(velquor_test::headlessOptions(), false, [](TempWorkDir &dir) {
    velquor_test::writeTinyAssets(dir);
    dir.writeFile("textures/Big.png", pngHeader(8192, 8192));
    std::string list = "<textures>";
    for (int i = 1; i <= 12; ++i)
      list += "<texture name=\"Big" + std::to_string(i) + "\" file=\"textures/Big.png\"/>";
    dir.writeFile("config/textures.xml", list + "</textures>");
  });
  const std::string error = errorOf([] { Zeni::get_Textures(); });
  EXPECT_NE(error.find("Cannot load texture \"Big3\""), std::string::npos) << error;
  EXPECT_NE(error.find("take more than 512 MiB decoded"), std::string::npos) << error;
}

TEST(AssetBounds, MusicHasASizeCap) {
  HeadlessEngine engine(velquor_test::headlessOptions(), false, [](TempWorkDir &dir) {
    velquor_test::writeTinyAssets(dir);
    // Sparse: ten gigabytes that take no room.
    fs::resize_file(dir.path() / "sounds/BackgroundMusic.ogg", std::uintmax_t(10) << 30);
  });
  const std::string error = errorOf([] { Zeni::get_Sound().set_BGM("sounds/BackgroundMusic.ogg"); });
  EXPECT_NE(error.find("larger than 268435456 bytes"), std::string::npos) << error;
  EXPECT_NE(error.find("sounds/BackgroundMusic.ogg"), std::string::npos) << error;
}

// An Ogg stream whose last page claims 2^63 - 1 samples at one a second.
TEST(AssetBounds, AnAbsurdSoundLengthIsKeptToADay) {
  HeadlessEngine engine(velquor_test::headlessOptions(), false, [](TempWorkDir &dir) {
    velquor_test::writeTinyAssets(dir);
    std::string ogg = "OggS" + std::string(24, '\0') + "\x01vorbis" + std::string(4, '\0') + "\x01" +
                      std::string("\x01\0\0\0", 4) + std::string(16, '\0');
    ogg += "OggS" + std::string(2, '\0') + "\xff\xff\xff\xff\xff\xff\xff\x7f" + std::string(20, '\0');
    dir.writeFile("sounds/Long.wav", ogg);
  });
  EXPECT_EQ(Zeni::get_Sounds().length("Long"), 24.0 * 3600.0);
  Zeni::Sound_Source source;
  source.set_buffer("Long");
  source.play();
  EXPECT_TRUE(source.is_playing());
}

// A value from a file reaches the terminal quoted, control characters
// escaped, like every other.
TEST(AssetBounds, ABadColourValueIsQuoted) {
  HeadlessEngine engine(velquor_test::headlessOptions(), false, [](TempWorkDir &dir) {
    velquor_test::writeTinyAssets(dir);
    dir.writeFile("config/colors.xml", "<colors><color name=\"red\" argb=\"&#27;[2J&#7;\"/></colors>");
  });
  const std::string error = errorOf([] { Zeni::get_Colors(); });
  EXPECT_NE(error.find("argb=\""), std::string::npos) << error;
  EXPECT_EQ(error.find('\x1b'), std::string::npos) << error;
  EXPECT_EQ(error.find('\x07'), std::string::npos) << error;
}
