/*
 * Draws small images in memory, builds silent WAV files byte by byte and writes the configuration
 * files that name them, so that an engine can start in an otherwise empty TempWorkDir. The PNG
 * writers share one path: a 32-bit surface is allocated, filled pixel by pixel, then saved and
 * freed in one call. writeTinyAssets joins these writers into one set, in which the file names and
 * the XML entries must agree. pngPixel goes the other way and reads one pixel back in the same
 * ARGB layout.
 */
#include "support/TinyAssets.h"

#include <SDL.h>
#include <SDL_image.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace velquor_test {

namespace {

// Takes over the surface: it is freed after the save whether or not that worked, so callers must
// not touch it again. The result is kept in a variable so that the free comes before the throw.
void savePng(SDL_Surface *surface, const fs::path &path) {
  fs::create_directories(path.parent_path());
  const int result = IMG_SavePNG(surface, path.string().c_str());
  SDL_FreeSurface(surface);
  if (result != 0) throw std::runtime_error("cannot write " + path.string());
}

SDL_Surface *makeSurface(int w, int h) {
  // ARGB8888 is a packed format: each pixel is one native 32-bit integer 0xAARRGGBB, whatever the
  // machine's byte order, so colours are stored without conversion.
  SDL_Surface *s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) throw std::runtime_error("cannot create a surface");
  return s;
}

// The caller keeps x and y inside the surface. The pitch counts bytes and may be more than w * 4,
// so the row is found with byte arithmetic before the pointer is used as pixels.
void put(SDL_Surface *s, int x, int y, std::uint32_t argb) {
  auto *row = reinterpret_cast<std::uint32_t *>(static_cast<unsigned char *>(s->pixels) + y * s->pitch);
  row[x] = argb;
}

// The system's DejaVu fonts win over the shipped ones. Among the shipped fonts the first .ttf the
// iterator gives is taken, and that order is unspecified, so tests should not count on one
// particular typeface there.
std::string fontPath() {
  for (const char *candidate : {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
    if (fs::exists(candidate)) return candidate;
  }
  const fs::path shipped = fs::path(VELQUOR_DATA_DIR) / "fonts";
  if (fs::exists(shipped)) {
    for (const auto &entry : fs::directory_iterator(shipped)) {
      if (entry.path().extension() == ".ttf") return entry.path().string();
    }
  }
  throw std::runtime_error("no TrueType font found for the tests (install fonts-dejavu-core)");
}

} // namespace

void writeSolidPng(const TempWorkDir &dir, const std::string &relative, int w, int h, std::uint32_t argb) {
  SDL_Surface *s = makeSurface(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) put(s, x, y, argb);
  savePng(s, dir.path() / relative);
}

void writeSplitPng(const TempWorkDir &dir, const std::string &relative, int w, int h, std::uint32_t left,
                   std::uint32_t right) {
  SDL_Surface *s = makeSurface(w, h);
  // w / 2 rounds down, so an odd width gives the extra column to the right: with w 5, columns 0
  // and 1 are left, 2 to 4 right.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) put(s, x, y, x < w / 2 ? left : right);
  savePng(s, dir.path() / relative);
}

void writeRampPng(const TempWorkDir &dir, const std::string &relative, int w, int h) {
  SDL_Surface *s = makeSurface(w, h);
  // Multiplying before dividing keeps the steps: with w 4 the reds are 0, 64, 128 and 192. As x
  // stays below w, the result stays below 256 and cannot spill into the neighbouring channel.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      put(s, x, y,
          0xFF000000u | (static_cast<std::uint32_t>(x * 256 / w) << 16) |
              (static_cast<std::uint32_t>(y * 256 / h) << 8));
  savePng(s, dir.path() / relative);
}

void writeWav(const TempWorkDir &dir, const std::string &relative, double seconds) {
  const std::uint32_t rate = 8000;
  // A fraction of a sample is cut off. 0.25 s gives 2000 samples and 4000 data bytes, so a file of
  // 4044 bytes with its header.
  const std::uint32_t samples = static_cast<std::uint32_t>(seconds * rate);
  const std::uint32_t data_bytes = samples * 2;
  std::string bytes;
  // WAV numbers are little-endian, so the lowest byte goes first on any machine: 8000 (0x1F40)
  // becomes 40 1F 00 00.
  const auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  const auto u16 = [&](std::uint16_t v) {
    bytes += static_cast<char>(v & 0xFF);
    bytes += static_cast<char>(v >> 8);
  };
  bytes += "RIFF";
  // The RIFF size leaves out the first 8 bytes (the tag and this number): 44 header bytes less 8
  // is 36, so 4000 data bytes give 4036.
  u32(36 + data_bytes);
  bytes += "WAVEfmt ";
  // The length of the format fields that follow: two of 2 bytes, two of 4 and two of 2 make 16.
  u32(16);
  u16(1); // PCM
  u16(1); // mono
  u32(rate);
  // Bytes per second, then bytes per sample frame, then bits per sample. They must agree with each
  // other: 8000 frames of 2 bytes make 16000 bytes a second.
  u32(rate * 2);
  u16(2);
  u16(16);
  bytes += "data";
  u32(data_bytes);
  // Samples of 16 bits are signed, so zero bytes are silence.
  bytes.append(data_bytes, '\0');
  dir.writeFile(relative, bytes);
}

// The directory must be made with linkData false. Otherwise config/, textures/, sounds/ and fonts/
// are symlinks, and these writes would go through them into data/.
void writeTinyAssets(const TempWorkDir &dir) {
  for (const char *name : {"TitleScreen", "Instructions", "Lose", "LevelComplete", "YouWin"})
    writeSolidPng(dir, std::string("textures/") + name + ".png", 8, 6, 0xFF336699);
  writeSolidPng(dir, "textures/White.png", 4, 4, 0xFFFFFFFF);
  writeSplitPng(dir, "textures/Split.png", 4, 4, 0xFFFF0000, 0xFF0000FF);
  writeSolidPng(dir, "textures/Tile.png", 4, 4, 0xFF00FF00);
  dir.writeFile("config/textures.xml",
                "<textures>\n"
                "  <texture name=\"TitleScreen\" file=\"textures/TitleScreen.png\"/>\n"
                "  <texture name=\"Instructions\" file=\"textures/Instructions.png\"/>\n"
                "  <texture name=\"Lose\" file=\"textures/Lose.png\"/>\n"
                "  <texture name=\"LevelComplete\" file=\"textures/LevelComplete.png\"/>\n"
                "  <texture name=\"YouWin\" file=\"textures/YouWin.png\"/>\n"
                "  <texture name=\"White\" file=\"textures/White.png\"/>\n"
                "  <texture name=\"Split\" file=\"textures/Split.png\"/>\n"
                "  <texture name=\"Tile\" file=\"textures/Tile.png\" wrap=\"true\"/>\n"
                "</textures>\n");
  fs::create_directories(dir.path() / "fonts");
  fs::copy_file(fontPath(), dir.path() / "fonts/Test.ttf", fs::copy_options::overwrite_existing);
  // Every font of the game's own configuration, all in the one test font.
  std::string fonts = "<fonts>\n";
  // The names and sizes are read from the shipped list, so a font added there is found under its
  // name here too, without a change to this function.
  pugi::xml_document shipped;
  if (!shipped.load_file((fs::path(VELQUOR_DATA_DIR) / "config/fonts.xml").c_str()))
    throw std::runtime_error("cannot read the shipped config/fonts.xml");
  for (const pugi::xml_node font : shipped.child("fonts").children("font"))
    fonts += std::string("  <font name=\"") + font.attribute("name").value() +
             "\" file=\"fonts/Test.ttf\" size=\"" + font.attribute("size").value() + "\"/>\n";
  dir.writeFile("config/fonts.xml", fonts + "</fonts>\n");
  writeWav(dir, "sounds/Short.wav", 0.25);
  writeWav(dir, "sounds/Long.wav", 2.0);
  // Headless, the music file only has to be readable.
  dir.writeFile("sounds/BackgroundMusic.ogg", "OggS placeholder");
  dir.writeFile("sounds/BossMusic.ogg", "OggS placeholder");
  dir.writeFile("config/sounds.xml", "<sounds>\n"
                                     "  <sound name=\"Short\" file=\"sounds/Short.wav\"/>\n"
                                     "  <sound name=\"Long\" file=\"sounds/Long.wav\"/>\n"
                                     // the menu's and the end screens' cues
                                     "  <sound name=\"Click\" file=\"sounds/Short.wav\"/>\n"
                                     "  <sound name=\"LevelWon\" file=\"sounds/Short.wav\"/>\n"
                                     "  <sound name=\"GameLost\" file=\"sounds/Short.wav\"/>\n"
                                     "</sounds>\n");
  dir.writeFile("config/colors.xml", "<colors>\n"
                                     "  <color name=\"red\" argb=\"FFFF0000\"/>\n"
                                     "  <color name=\"white\" argb=\"FFFFFFFF\"/>\n"
                                     "  <color name=\"black\" argb=\"FF000000\"/>\n"
                                     "  <color name=\"yellow\" argb=\"FFFFFF00\"/>\n"
                                     "  <color name=\"orange\" argb=\"FFFF8000\"/>\n"
                                     "  <color name=\"green\" argb=\"FF00FF00\"/>\n"
                                     "</colors>\n");
  dir.writeFile("config/zenilib.xml", "<zenilib><video width=\"800\" height=\"600\" fullscreen=\"false\" "
                                      "vsync=\"true\"/></zenilib>\n");
}

std::uint32_t pngPixel(const std::string &path, int x, int y) {
  SDL_Surface *loaded = IMG_Load(path.c_str());
  if (!loaded) throw std::runtime_error("cannot read " + path);
  // A PNG may load as palette, RGB or another layout. After the conversion each pixel is one
  // 0xAARRGGBB integer that compares directly with the colours given to the writers.
  SDL_Surface *s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  // A failed conversion ends here as well, with the same message; the null test must come first,
  // as the others read s. The surface is freed before the throw.
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) {
    if (s) SDL_FreeSurface(s);
    throw std::runtime_error("pixel outside " + path);
  }
  const auto *row =
      reinterpret_cast<const std::uint32_t *>(static_cast<const unsigned char *>(s->pixels) + y * s->pitch);
  // Copied out before the free, as row points into the surface's memory.
  const std::uint32_t value = row[x];
  SDL_FreeSurface(s);
  return value;
}

} // namespace velquor_test
