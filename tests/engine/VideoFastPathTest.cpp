// The drawing fast paths (off-screen rejection, skipped clipping, colour
// converted once, same-texture batches merged) must not change a pixel: a
// busy scene is drawn with them and without, and the frames compared.
#include "engine/Databases.h"
#include "engine/Testing.h"
#include "engine/Video.h"
#include "support/TestEnvironment.h"
#include "support/TinyAssets.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

using Zeni::Color;
using Zeni::Point2f;
using Zeni::Point2i;
using Zeni::Quadrilateral;
using Zeni::Vertex2f_Texture;

namespace {

// A w x h picture whose every pixel differs from its neighbours in colour
// and alpha (alpha runs through 0..255, some pixels fully opaque), so that a
// texel off or a blend done differently shows.
void writePatternPng(const velquor_test::TempWorkDir &dir, const std::string &relative, int w, int h) {
  SDL_Surface *s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(s, nullptr);
  for (int y = 0; y < h; ++y) {
    auto *row = reinterpret_cast<std::uint32_t *>(static_cast<std::uint8_t *>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t a =
          (x * 3 + y * 5) % 7 == 0 ? 255u : static_cast<std::uint32_t>(x * 37 + y * 91) % 256u;
      row[x] = a << 24 | static_cast<std::uint32_t>(x * 255 / w) << 16 |
               static_cast<std::uint32_t>(y * 255 / h) << 8 | static_cast<std::uint32_t>((x ^ y) * 13 % 256);
    }
  }
  const std::string path = (dir.path() / relative).string();
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
  SDL_FreeSurface(s);
}

// An opaque picture whose every texel differs from its neighbours.
void writeOpaquePatternPng(const velquor_test::TempWorkDir &dir, const std::string &relative, int w, int h) {
  SDL_Surface *s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(s, nullptr);
  for (int y = 0; y < h; ++y) {
    auto *row = reinterpret_cast<std::uint32_t *>(static_cast<std::uint8_t *>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x)
      row[x] = 0xFF000000u | static_cast<std::uint32_t>(x % 256) << 16 |
               static_cast<std::uint32_t>(y % 256) << 8 | static_cast<std::uint32_t>((x * 31 + y * 17) % 256);
  }
  const std::string path = (dir.path() / relative).string();
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
  SDL_FreeSurface(s);
}

// A see-through picture whose texels show only inside a box, as a
// character's shirt shows in its frame: alpha 0 all around it; within it
// alphas that differ from texel to texel, most texels of one colour (with
// small differences) and the others of another.
constexpr int framedW = 40, framedH = 60, framedX0 = 17, framedY0 = 21, framedX1 = 26, framedY1 = 34;
bool framedMain(int x, int y) {
  return (x + 2 * y) % 5 < 3;
}
std::uint32_t framedTexel(int x, int y) {
  const bool inside = x >= framedX0 && x < framedX1 && y >= framedY0 && y < framedY1;
  const std::uint32_t a = inside ? 1u + static_cast<std::uint32_t>(x * 37 + y * 91) % 255u : 0u;
  const std::uint32_t xs = static_cast<std::uint32_t>(x), ys = static_cast<std::uint32_t>(y);
  const std::uint32_t rgb = framedMain(x, y)
                                ? (200u + xs % 4u) << 16 | (40u + ys % 4u) << 8 | (90u + (xs + ys) % 4u)
                                : (30u + xs % 3u) << 16 | 160u << 8 | 220u;
  return a << 24 | rgb;
}

void writeFramedPng(const velquor_test::TempWorkDir &dir, const std::string &relative, bool clear) {
  SDL_Surface *s = SDL_CreateRGBSurfaceWithFormat(0, framedW, framedH, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(s, nullptr);
  for (int y = 0; y < framedH; ++y) {
    auto *row = reinterpret_cast<std::uint32_t *>(static_cast<std::uint8_t *>(s->pixels) + y * s->pitch);
    for (int x = 0; x < framedW; ++x) row[x] = clear ? framedTexel(x, y) & 0xFFFFFFu : framedTexel(x, y);
  }
  const std::string path = (dir.path() / relative).string();
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
  SDL_FreeSurface(s);
}

void prepareAssets(velquor_test::TempWorkDir &d) {
  velquor_test::writeTinyAssets(d);
  writePatternPng(d, "textures/Pattern.png", 24, 16);
  writePatternPng(d, "textures/PatternTile.png", 8, 8);
  velquor_test::writeRampPng(d, "textures/Ramp.png", 600, 400);
  velquor_test::writeRampPng(d, "textures/RampTile.png", 13, 11);
  writeOpaquePatternPng(d, "textures/Band.png", 160, 110);
  writeOpaquePatternPng(d, "textures/Strip.png", 7, 13);
  writeFramedPng(d, "textures/Framed.png", false);
  writeFramedPng(d, "textures/Clear.png", true);
  std::string xml = d.readFile("config/textures.xml");
  xml.replace(xml.find("</textures>"), 11,
              "<texture name=\"Pattern\" file=\"textures/Pattern.png\"/>"
              "<texture name=\"PatternTile\" file=\"textures/PatternTile.png\" wrap=\"true\"/>"
              "<texture name=\"Ramp\" file=\"textures/Ramp.png\"/>"
              "<texture name=\"RampTile\" file=\"textures/RampTile.png\" wrap=\"true\"/>"
              "<texture name=\"Band\" file=\"textures/Band.png\" wrap=\"true\"/>"
              "<texture name=\"Strip\" file=\"textures/Strip.png\"/>"
              "<texture name=\"Framed\" file=\"textures/Framed.png\"/>"
              "<texture name=\"Clear\" file=\"textures/Clear.png\"/></textures>");
  d.writeFile("config/textures.xml", xml);
}

class VideoFastPathTest : public ::testing::Test {
protected:
  VideoFastPathTest() : engine(velquor_test::headlessOptions(), false, prepareAssets) {}

  Zeni::Video &video() { return Zeni::get_Video(); }

  // The whole window after everything drawn so far.
  std::vector<std::uint32_t> frame() {
    Zeni::Testing::end_frame();
    return Zeni::Testing::read_frame();
  }

  // Draws scene once with the fast paths on and once off; the frames must
  // match pixel for pixel. Returns the geometry calls of each.
  template <typename Scene> std::pair<std::size_t, std::size_t> compare(Scene &&scene) {
    std::vector<std::uint32_t> with, without;
    std::size_t calls[2] = {0, 0};
    for (const bool fast : {false, true}) {
      video().fast_paths = fast;
      Zeni::Testing::begin_frame();
      const std::size_t before = Zeni::Testing::statistics().geometry_calls;
      scene();
      (fast ? with : without) = frame();
      calls[fast] = Zeni::Testing::statistics().geometry_calls - before;
    }
    std::size_t differing = 0, first = 0, lit = 0;
    for (std::size_t i = 0; i < with.size(); ++i) {
      if (with[i] != without[i] && differing++ == 0) first = i;
      if ((without[i] & 0xFFFFFF) != 0) ++lit;
    }
    EXPECT_EQ(differing, 0u) << "first at (" << first % 800 << ", " << first / 800 << "): " << std::hex
                             << with[first] << " with the fast paths, " << without[first] << " without";
    EXPECT_GT(lit, 800u * 600u / 10) << "the scene should cover much of the window";
    return {calls[0], calls[1]};
  }

  velquor_test::HeadlessEngine engine;
};

// A small deterministic generator (the scene is the same in both passes).
struct Random {
  std::uint32_t state;
  float uniform(float lo, float hi) {
    state = state * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(state >> 8) / 16777216.0f;
  }
  int below(int n) { return static_cast<int>(uniform(0.0f, static_cast<float>(n))) % n; }
};

Quadrilateral<Vertex2f_Texture> quad(const std::string &texture, const Color &color, Point2f p0, Point2f t0,
                                     Point2f p1, Point2f t1, Point2f p2, Point2f t2, Point2f p3, Point2f t3) {
  Quadrilateral<Vertex2f_Texture> q(Vertex2f_Texture(p0, t0), Vertex2f_Texture(p1, t1),
                                    Vertex2f_Texture(p2, t2), Vertex2f_Texture(p3, t3));
  q.set_Material(Zeni::Material(texture, color));
  return q;
}

void busyScene(Zeni::Video &v) {
  const char *textures[] = {"Pattern", "Split", "White", "PatternTile", "Tile", "Ramp"};
  const float quarter = std::numbers::pi_v<float> / 2;
  Random random{12345u};
  // A world view, so the view transform and the clipping at the viewport's
  // edges both take part; many sprites cross those edges or lie beyond them.
  v.set_2d({Point2f(-200.0f, -150.0f), Point2f(1400.0f, 1050.0f)}, {Point2i(0, 0), Point2i(800, 600)});
  // Wrapping and clamped backdrops, scrolled and stretched past the window.
  v.render(quad("PatternTile", Color(), Point2f(-300, -200), Point2f(-0.3f, 0.2f), Point2f(1500, -200),
                Point2f(37.7f, 0.2f), Point2f(1500, 1100), Point2f(37.7f, 28.9f), Point2f(-300, 1100),
                Point2f(-0.3f, 28.9f)));
  v.render(quad("Ramp", Color(0.9f, 0.8f, 1.0f, 0.7f), Point2f(-250, 700), Point2f(-0.5f, 0.25f),
                Point2f(1200, 700), Point2f(1.7f, 0.25f), Point2f(1200, 1000), Point2f(1.7f, 1.4f),
                Point2f(-250, 1000), Point2f(-0.5f, 1.4f)));
  // Not a parallelogram: drawn as two triangles.
  v.render(quad("Pattern", Color(0.8f, 1, 1, 1), Point2f(100, 100), Point2f(0, 0), Point2f(500, 80),
                Point2f(2.5f, 0), Point2f(700, 500), Point2f(2.5f, 3), Point2f(50, 400), Point2f(0, 3)));
  // A crowd: rotated (also by exact quarter turns), scaled, mirrored, tinted
  // sprites of interleaved textures, many overlapping, some far away.
  for (int i = 0; i < 1500; ++i) {
    const float x = random.uniform(-400.0f, 1600.0f), y = random.uniform(-300.0f, 1200.0f);
    const float w = random.uniform(2.0f, i % 50 == 0 ? 500.0f : 60.0f), h = random.uniform(2.0f, 60.0f);
    const int turn = random.below(4);
    const float angle =
        i % 3 == 0 ? 0.0f : (i % 3 == 1 ? quarter * static_cast<float>(turn) : random.uniform(-7, 7));
    const float scale = i % 7 == 0 ? random.uniform(0.3f, 2.5f) : 1.0f;
    const float alpha = i % 4 == 0 ? 1.0f : random.uniform(0.0f, 1.0f);
    Color tint(alpha, random.uniform(0.2f, 1.0f), random.uniform(0.2f, 1.0f), random.uniform(0.2f, 1.0f));
    if (i % 97 == 0) tint = Color(1.5f, -0.25f, 2.0f, 1.25f); // out of range: clamped
    const Point2f ul(x, y), lr(x + w, y + h), centre(x + w / 2, y + h / 2);
    v.render_image(textures[random.below(6)], ul, lr, angle, scale, i % 5 == 0 ? ul : centre, i % 2 == 1,
                   tint);
  }
  // Sprites in a grid that just touch their neighbours, textures by turns
  // (as an editor shows a level zoomed out), and on the viewport's very edges.
  for (int row = 0; row < 12; ++row)
    for (int col = 0; col < 30; ++col) {
      const float x = 40.0f + col * 8.0f, y = 600.0f + row * 8.0f;
      v.render_image(textures[(row + col) % 3], Point2f(x, y), Point2f(x + 8, y + 8), 0.0f, 1.0f, Point2f(),
                     false, Color((row % 2) ? 1.0f : 0.6f, 1, 1, 1));
    }
  for (const float edge : {-200.0f, -202.0f, 1400.0f, 1402.0f})
    v.render_image("Pattern", Point2f(edge - 10, 300), Point2f(edge + 10, 330), 0.0f, 1.0f, Point2f(), false,
                   Color());
  // Half a rectangle, another texture elsewhere, then the other half: the
  // halves must not be joined into one picture copy.
  const Point2f a(900, 100), b(948, 100), c(948, 132), d(900, 132);
  v.render(quad("Pattern", Color(), a, Point2f(0, 0), b, Point2f(1, 0), c, Point2f(1, 1), c, Point2f(1, 1)));
  v.render_image("White", Point2f(1100, 100), Point2f(1110, 110), 0.0f, 1.0f, Point2f(), false, Color());
  v.render(quad("Pattern", Color(), a, Point2f(0, 0), c, Point2f(1, 1), d, Point2f(0, 1), d, Point2f(0, 1)));
  // Untextured rectangles (each two triangles) among the sprites.
  for (int i = 0; i < 40; ++i) {
    const float x = random.uniform(-250.0f, 1400.0f), y = random.uniform(-200.0f, 1000.0f);
    v.render_rectangle(
        Point2f(x, y), Point2f(x + random.uniform(1, 90), y + random.uniform(1, 60)),
        Color(random.uniform(0, 1), random.uniform(0, 1), random.uniform(0, 1), random.uniform(0, 1)));
    v.render_image("Split", Point2f(x + 5, y + 5), Point2f(x + 25, y + 15), 0.3f, 1.0f, Point2f(x, y), false,
                   Color());
  }
  // A smaller viewport: its clip rectangle cuts what crosses it.
  v.set_2d({Point2f(0.0f, 0.0f), Point2f(100.0f, 100.0f)}, {Point2i(500, 50), Point2i(700, 250)});
  for (int i = 0; i < 200; ++i) {
    const float x = random.uniform(-30.0f, 120.0f), y = random.uniform(-30.0f, 120.0f);
    v.render_image(textures[i % 6], Point2f(x, y), Point2f(x + 12, y + 9), random.uniform(-3, 3), 1.0f,
                   Point2f(x, y), i % 3 == 0, Color(random.uniform(0.3f, 1.0f), 1, 0.7f, 0.9f));
  }
  // Text over everything, in window pixels.
  v.set_2d();
  const Zeni::Font &font = Zeni::get_Fonts()["gameInfo"];
  for (int i = 0; i < 12; ++i) {
    font.render_text("Points: " + std::to_string(i * 1234), Point2f(20.0f + i * 55.0f, 10.0f + i * 43.0f),
                     Color(0.9f, 1, 1 - i / 12.0f, 0.5f), static_cast<Zeni::Justify>(i % 3));
    v.render_image(textures[i % 3], Point2f(30.0f + i * 55.0f, 15.0f + i * 43.0f),
                   Point2f(60.0f + i * 55.0f, 30.0f + i * 43.0f), 0.0f, 1.0f, Point2f(), false,
                   Color(0.5f, 1, 1, 1));
  }
}

} // namespace

TEST_F(VideoFastPathTest, ABusySceneIsTheSamePixelForPixelWithAndWithoutTheFastPaths) {
  const auto [calls_without, calls_with] = compare([this] { busyScene(video()); });
  // The scene gives the merging of batches something to do.
  EXPECT_LT(calls_with, calls_without);
}

TEST_F(VideoFastPathTest, ScenesOfOneKindEachMatch) {
  Zeni::Video &v = video();
  const struct {
    const char *what;
    std::function<void()> draw;
  } scenes[] = {
      {"sprites crossing every edge of the window",
       [&] {
         v.set_2d();
         for (int i = 0; i < 400; ++i) {
           const float t = static_cast<float>(i) / 400.0f * 2.0f * std::numbers::pi_v<float>;
           const float x = 400.0f + 405.0f * std::cos(t), y = 300.0f + 305.0f * std::sin(t);
           v.render_image(i % 2 ? "Pattern" : "Split", Point2f(x - 20, y - 15), Point2f(x + 20, y + 15), t,
                          1.0f, Point2f(x, y), i % 3 == 0, Color(0.9f, 1, 1, 1));
         }
         v.render_image("Ramp", Point2f(100, 100), Point2f(700, 500), 0.1f, 1.0f, Point2f(400, 300), false,
                        Color(0.5f, 1, 1, 1));
       }},
      {"a wrapping backdrop under tiles that alternate textures",
       [&] {
         v.set_2d({Point2f(0.5f, 0.25f), Point2f(400.5f, 300.25f)}, {Point2i(0, 0), Point2i(800, 600)});
         v.render(quad("PatternTile", Color(0.5f, 1, 1, 1), Point2f(-10, -10), Point2f(0, 0),
                       Point2f(410, -10), Point2f(52.5f, 0), Point2f(410, 310), Point2f(52.5f, 40),
                       Point2f(-10, 310), Point2f(0, 40)));
         for (int i = 0; i < 3000; ++i) {
           const float x = static_cast<float>(i % 100) * 4.0f, y = static_cast<float>(i / 100) * 10.0f;
           v.render_image(i % 2 ? "Pattern" : "White", Point2f(x, y), Point2f(x + 3.5f, y + 9.0f), 0.0f, 1.0f,
                          Point2f(), i % 4 < 2, Color(i % 3 ? 1.0f : 0.5f, 1, 1, 1));
         }
       }},
      {"opaque untextured rectangles, whole and fractional, thin and crossing the edges, among sprites",
       [&] {
         v.set_2d({Point2f(0.25f, 0.5f), Point2f(800.25f, 600.5f)}, {Point2i(0, 0), Point2i(800, 600)});
         Random random{7u};
         for (int i = 0; i < 600; ++i) {
           const float x = random.uniform(-40, 820), y = random.uniform(-40, 620);
           const float w = i % 5 == 0 ? random.uniform(0.2f, 1.5f) : random.uniform(1, 60);
           const float h = i % 7 == 0 ? random.uniform(0.2f, 1.5f) : random.uniform(1, 40);
           const float r = i % 3 == 0 ? std::floor(x) : x;
           v.render_rectangle(Point2f(r, y), Point2f(r + w, y + h),
                              Color(1, random.uniform(0, 1), random.uniform(0, 1), random.uniform(0, 1)));
           if (i % 4 == 0)
             v.render_image("Pattern", Point2f(x, y), Point2f(x + 12, y + 8), 0.0f, 1.0f, Point2f(), false,
                            Color());
         }
       }},
      {"opaque pictures stretched, shrunk, mirrored and turned, plain and tinted",
       [&] {
         v.set_2d();
         v.render(quad("RampTile", Color(), Point2f(-3, -3), Point2f(0.1f, 0.2f), Point2f(803, -3),
                       Point2f(31.3f, 0.2f), Point2f(803, 603), Point2f(31.3f, 27.9f), Point2f(-3, 603),
                       Point2f(0.1f, 27.9f)));
         Random random{99u};
         for (int i = 0; i < 300; ++i) {
           const float x = random.uniform(-50, 800), y = random.uniform(-50, 600);
           const float w = random.uniform(1, i % 10 == 0 ? 700.0f : 150.0f), h = random.uniform(1, 150);
           const float angle = i % 4 == 0 ? random.uniform(-4, 4) : std::numbers::pi_v<float> / 2 * (i % 4);
           const Color tint = i % 3 == 0 ? Color(1, random.uniform(0, 1), random.uniform(0, 1), 1) : Color();
           v.render_image(i % 5 == 0 ? "Split" : "Ramp", Point2f(x, y), Point2f(x + w, y + h), angle, 1.0f,
                          Point2f(x + w / 3, y + h / 2), i % 2 == 0,
                          i % 7 == 0 ? Color(0.99f, 1, 1, 1) : tint);
         }
       }},
  };
  for (const auto &scene : scenes) {
    SCOPED_TRACE(scene.what);
    compare(scene.draw);
  }
}

// Wide backdrop bands cross the window's edges at many scales: SDL would
// stretch such a copy through a temporary surface; split into pieces that
// stay inside, each texel must still land where it did.
// A wrapping texture tiled at a scale where a tile is no whole number of
// pixels wide or tall (as a zoomed-out editor shows its backdrop) leaves no
// seam between its tiles: every pixel inside is the texture's. (The last
// tiles are half a tile, two texels: a sliver thinner than that is drawn as
// triangles about its centre, which SDL fills on its own terms.)
TEST_F(VideoFastPathTest, TilesMeetWithoutASeamAtAnyScale) {
  Zeni::Video &v = video();
  for (const float w : {800.0f, 1000.0f, 1234.5f, 2900.0f, 517.3f, 9100.0f}) {
    SCOPED_TRACE(w);
    const float h = w * 0.75f;
    Zeni::Testing::begin_frame();
    v.set_2d();
    // A colour the texture does not have, to show through a seam.
    v.render_rectangle(Point2f(0, 0), Point2f(800, 600),
                       Color(1.0f, 0x12 / 255.0f, 0x34 / 255.0f, 0x56 / 255.0f));
    v.set_2d({Point2f(0.0f, 0.0f), Point2f(w, h)}, {Point2i(0, 0), Point2i(800, 600)});
    const float x0 = w * 0.013f, y0 = h * 0.017f, x1 = w * 0.987f, y1 = h * 0.971f;
    v.render(quad("Tile", Color(), Point2f(x0, y0), Point2f(0.0f, 0.0f), Point2f(x1, y0), Point2f(7.5f, 0.0f),
                  Point2f(x1, y1), Point2f(7.5f, 3.5f), Point2f(x0, y1), Point2f(0.0f, 3.5f)));
    const std::vector<std::uint32_t> f = frame();
    std::size_t seams = 0;
    for (int y = 20; y < 575; ++y)
      for (int x = 12; x < 787; ++x)
        seams += (f[static_cast<std::size_t>(y) * 800 + x] & 0xFFFFFFu) == 0x123456u;
    EXPECT_EQ(seams, 0u);
  }
}

TEST_F(VideoFastPathTest, BandsCrossingTheEdgesAtManyScalesMatch) {
  Zeni::Video &v = video();
  const struct {
    float zoom;            // window pixels per world unit
    float dx, dy;          // where the view starts
    float v0;              // first row of the texture (a little in, as the game's bands start)
    int left = 0, top = 0; // where the viewport starts (the editor's leaves room for its bars)
  } views[] = {{1.0f, 0.0f, 0.0f, 0.01f},         {1.0f, 37.0f, -13.0f, 0.0f},
               {0.37f, 11.3f, 5.7f, 0.01f},       {0.5f, -3.0f, 2.0f, 0.01f},
               {2.5f, 1.7f, 0.3f, 0.01f},         {3.0f, -0.4f, 7.9f, 0.0f},
               {1.13f, 5.5f, 3.25f, 0.01f},       {0.81f, 0.0f, 0.0f, 0.3f},
               {0.6f, 3.0f, 1.0f, 0.01f, 40, 28}, {1.0f, 0.0f, 0.0f, 0.01f, 40, 28}};
  const std::size_t split_before = Zeni::Testing::statistics().copies_split;
  for (const auto &view : views) {
    SCOPED_TRACE("zoom " + std::to_string(view.zoom) + " at " + std::to_string(view.dx) + ", " +
                 std::to_string(view.dy));
    compare([&] {
      const float w = static_cast<float>(800 - view.left) / view.zoom,
                  h = static_cast<float>(600 - view.top) / view.zoom;
      v.set_2d({Point2f(view.dx, view.dy), Point2f(view.dx + w, view.dy + h)},
               {Point2i(view.left, view.top), Point2i(800, 600)});
      // Bands crossing the left and right edges, then the top, then the
      // bottom, then all four; a non-wrapping strip stretched past both ends.
      const float x0 = view.dx - 90.0f, x1 = view.dx + w + 70.0f, y0 = view.dy - 40.0f,
                  y1 = view.dy + h + 50.0f;
      const float across = (x1 - x0) / 160.0f, down = (y1 - y0) / 110.0f;
      const float mid = view.dy + h / 2;
      v.render(quad("Band", Color(), Point2f(x0, mid - 100), Point2f(0.2f, view.v0), Point2f(x1, mid - 100),
                    Point2f(0.2f + across, view.v0), Point2f(x1, mid + 100), Point2f(0.2f + across, 1.0f),
                    Point2f(x0, mid + 100), Point2f(0.2f, 1.0f)));
      v.render(quad("Band", Color(), Point2f(view.dx + 20, y0), Point2f(0.0f, view.v0),
                    Point2f(view.dx + w / 3, y0), Point2f(1.3f, view.v0), Point2f(view.dx + w / 3, mid),
                    Point2f(1.3f, 2.0f), Point2f(view.dx + 20, mid), Point2f(0.0f, 2.0f)));
      v.render(quad("Band", Color(), Point2f(view.dx + w / 2, mid + 10), Point2f(0.5f, view.v0),
                    Point2f(view.dx + w - 30, mid + 10), Point2f(2.5f, view.v0),
                    Point2f(view.dx + w - 30, y1), Point2f(2.5f, 1.0f + down / 2),
                    Point2f(view.dx + w / 2, y1), Point2f(0.5f, 1.0f + down / 2)));
      v.render(quad("Band", Color(), Point2f(x0, y0), Point2f(0.0f, view.v0), Point2f(x1, y0),
                    Point2f(across, view.v0), Point2f(x1, y0 + (y1 - y0) / 4), Point2f(across, 0.9f),
                    Point2f(x0, y0 + (y1 - y0) / 4), Point2f(0.0f, 0.9f)));
      v.render(quad("Strip", Color(), Point2f(x0, mid + 120), Point2f(0.01f, 0.01f), Point2f(x1, mid + 120),
                    Point2f(1.0f, 0.01f), Point2f(x1, mid + 160), Point2f(1.0f, 1.0f), Point2f(x0, mid + 160),
                    Point2f(0.01f, 1.0f)));
    });
  }
  EXPECT_GT(Zeni::Testing::statistics().copies_split, split_before) << "the bands should have been split";
}

// Many pictures drawn in one call are the pictures render_image draws one by
// one: the same pixels, in their place among what is drawn before and after
// them, and the same records.
TEST_F(VideoFastPathTest, PicturesDrawnInOneCallMatchThemDrawnOneByOne) {
  Zeni::Video &v = video();
  // The first is see-through, the others opaque.
  const std::string names[] = {"Pattern", "Ramp", "White", "Split", "Strip"};
  // As an editor shows a level zoomed out: small upright pictures of
  // interleaved textures, overlapping, some tinted or faded; a few mirrored,
  // turned, of no size, or drawn the long way as SDL would draw them (an
  // opaque picture tinted, one crossing the view's edges).
  const auto crowd = [&names](std::uint32_t seed, int count) {
    Random random{seed};
    std::vector<Zeni::Image_Draw> images;
    for (int i = 0; i < count; ++i) {
      const float x = random.uniform(-215.0f, 1390.0f), y = random.uniform(-160.0f, 1040.0f);
      const float w = i % 83 == 0 ? random.uniform(-3.0f, 0.0f) : random.uniform(2.0f, 45.0f);
      const float h = random.uniform(2.0f, 30.0f);
      const int k = random.below(5);
      Zeni::Image_Draw image;
      image.texture = &names[k];
      image.upper_left = Point2f(x, y);
      image.lower_right = Point2f(x + w, y + h);
      image.rotation_point = Point2f(x + w / 2, y + h / 2);
      image.angle = i % 97 == 0 ? random.uniform(-3.0f, 3.0f) : 0.0f;
      image.flipped = i % 89 == 0;
      if ((k == 0 && i % 2 == 0) || i % 101 == 0)
        image.color = Color(1.0f, random.uniform(0.2f, 1.0f), 1.0f, random.uniform(0.2f, 1.0f));
      if (i % 7 == 0) image.color = Color(random.uniform(0.0f, 1.0f), 1.0f, 1.0f, 1.0f);
      images.push_back(image);
    }
    return images;
  };
  const std::vector<Zeni::Image_Draw> first = crowd(31u, 3000), second = crowd(77u, 400);
  const auto scene = [&] {
    v.set_2d({Point2f(-200.0f, -150.0f), Point2f(1400.0f, 1050.0f)}, {Point2i(0, 0), Point2i(800, 600)});
    // A backdrop still waiting to be sent when the pictures come.
    v.render(quad("PatternTile", Color(), Point2f(-300, -200), Point2f(-0.3f, 0.2f), Point2f(1500, -200),
                  Point2f(37.7f, 0.2f), Point2f(1500, 1100), Point2f(37.7f, 28.9f), Point2f(-300, 1100),
                  Point2f(-0.3f, 28.9f)));
    v.render_image("Pattern", Point2f(100, 100), Point2f(500, 400), 0.2f, 1.0f, Point2f(300, 250), false,
                   Color());
    v.render_images(first);
    // Drawn after them, over them.
    v.render_rectangle(Point2f(300, 300), Point2f(700, 340), Color(1.0f, 0.2f, 0.9f, 0.3f));
    v.render_image("Ramp", Point2f(0, 500), Point2f(900, 700), 0.0f, 1.0f, Point2f(), false,
                   Color(0.6f, 1, 1, 1));
    // In a smaller viewport, whose clip cuts what crosses it.
    v.set_2d({Point2f(0.0f, 0.0f), Point2f(1200.0f, 900.0f)}, {Point2i(500, 50), Point2i(700, 250)});
    v.render_images(second);
  };
  const std::size_t before = Zeni::Testing::statistics().filled_at_once;
  compare(scene);
  EXPECT_GT(Zeni::Testing::statistics().filled_at_once - before, 1000u)
      << "most pictures should be filled at once";

  // The records are those of render_image.
  v.record_draws = true;
  Zeni::Testing::begin_frame();
  v.render_images(first);
  const std::vector<Zeni::Draw_Record> together = v.draws;
  Zeni::Testing::end_frame();
  Zeni::Testing::begin_frame();
  for (const Zeni::Image_Draw &image : first)
    v.render_image(*image.texture, image.upper_left, image.lower_right, image.angle, 1.0f,
                   image.rotation_point, image.flipped, image.color);
  const std::vector<Zeni::Draw_Record> alone = v.draws;
  Zeni::Testing::end_frame();
  v.record_draws = false;
  ASSERT_EQ(together.size(), alone.size());
  const auto same = [](const Zeni::Draw_Record &a, const Zeni::Draw_Record &b) {
    const auto point = [](const Point2f &p, const Point2f &q) { return p.x == q.x && p.y == q.y; };
    return a.texture == b.texture && point(a.upper_left, b.upper_left) &&
           point(a.lower_right, b.lower_right) && a.angle == b.angle &&
           point(a.rotation_point, b.rotation_point) && a.scale == b.scale && a.flipped == b.flipped &&
           a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b &&
           a.color.a == b.color.a;
  };
  for (std::size_t i = 0; i < alone.size(); ++i) EXPECT_TRUE(same(together[i], alone[i])) << "record " << i;
}

// A block is the rectangle of its picture's main colour (the mean of the
// texels of the colour most show, weighted by alpha) where the picture shows
// anything, mirrored and tinted with it, at least a pixel large; a turned
// picture is drawn as render_image draws it.
TEST_F(VideoFastPathTest, BlocksAreRectanglesOfTheirPicturesMainColourWhereItShows) {
  Zeni::Video &v = video();
  double sum[3] = {0, 0, 0}, weight = 0;
  for (int y = 0; y < framedH; ++y)
    for (int x = 0; x < framedW; ++x) {
      const std::uint32_t t = framedTexel(x, y), a = t >> 24;
      if (!framedMain(x, y)) continue;
      sum[0] += a * (t >> 16 & 0xFFu);
      sum[1] += a * (t >> 8 & 0xFFu);
      sum[2] += a * (t & 0xFFu);
      weight += a;
    }
  const auto mean = [&](int i) { return static_cast<float>(std::round(sum[i] / weight)) / 255.0f; };
  const Color meanColor(1.0f, mean(0), mean(1), mean(2));
  const std::string framed = "Framed", clear = "Clear";
  struct Case {
    const char *what;
    Zeni::Image_Draw block;
    std::function<void()> expected;
  };
  const Color tint(1.0f, 0.5f, 0.25f, 1.0f), faded(0.5f, 1.0f, 1.0f, 1.0f);
  const auto at = [&framed](Point2f ul, Point2f lr, bool flipped, Color color, float angle = 0.0f,
                            const std::string *texture = nullptr) {
    return Zeni::Image_Draw{texture ? texture : &framed,
                            ul,
                            lr,
                            Point2f((ul.x + lr.x) / 2, (ul.y + lr.y) / 2),
                            angle,
                            flipped,
                            color};
  };
  const Case cases[] = {
      {"upright", at({100, 100}, {140, 160}, false, Color()),
       [&] { v.render_rectangle(Point2f(117, 121), Point2f(126, 134), meanColor); }},
      {"mirrored", at({100, 100}, {140, 160}, true, Color()),
       [&] { v.render_rectangle(Point2f(114, 121), Point2f(123, 134), meanColor); }},
      {"stretched, corners given the other way round", at({180, 220}, {100, 100}, false, Color()),
       [&] { v.render_rectangle(Point2f(134, 142), Point2f(152, 168), meanColor); }},
      {"tinted", at({100, 100}, {140, 160}, false, tint),
       [&] {
         v.render_rectangle(Point2f(117, 121), Point2f(126, 134),
                            Color(1.0f, meanColor.r * 0.5f, meanColor.g * 0.25f, meanColor.b));
       }},
      {"faded: blended as a rectangle is", at({100, 100}, {140, 160}, false, faded),
       [&] {
         v.render_rectangle(Point2f(117, 121), Point2f(126, 134),
                            Color(0.5f, meanColor.r, meanColor.g, meanColor.b));
       }},
      // 0.9 x 0.65 pixels (101.7 .. 102.6, 101.05 .. 101.7): a pixel wide and
      // tall about its middle.
      {"smaller than a pixel", at({100, 100}, {104, 103}, false, Color()),
       [&] { v.render_rectangle(Point2f(101, 100), Point2f(102, 101), meanColor); }},
      {"turned", at({100, 100}, {140, 160}, false, Color(), 0.5f),
       [&] {
         v.render_image(framed, Point2f(100, 100), Point2f(140, 160), 0.5f, 1.0f, Point2f(120, 130), false,
                        Color());
       }},
      {"a picture of which nothing shows", at({100, 100}, {140, 160}, false, Color(), 0.0f, &clear), [] {}},
  };
  const auto backdrop = [&] {
    v.set_2d();
    // Waiting to be sent when the block comes.
    v.render_image("Band", Point2f(-10, -10), Point2f(810, 610), 0.0f, 1.0f, Point2f(), false, Color());
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const Zeni::Image_Draw &block = c.block;
    Zeni::Testing::begin_frame();
    backdrop();
    const std::vector<std::uint32_t> plain = frame();
    Zeni::Testing::begin_frame();
    backdrop();
    v.render_blocks({block});
    const std::vector<std::uint32_t> drawn = frame();
    Zeni::Testing::begin_frame();
    backdrop();
    c.expected();
    const std::vector<std::uint32_t> wanted = frame();
    EXPECT_TRUE(drawn == wanted);
    EXPECT_EQ(wanted != plain, block.texture == &framed) << "the case should draw something";
  }

  // A large opaque picture, looked at in part, still fills its whole
  // rectangle in one colour.
  const std::string ramp = "Ramp"; // 600 x 400
  Zeni::Testing::begin_frame();
  backdrop();
  const std::vector<std::uint32_t> plain = frame();
  Zeni::Testing::begin_frame();
  backdrop();
  v.render_blocks({at({100, 100}, {160, 140}, false, Color(), 0.0f, &ramp)});
  const std::vector<std::uint32_t> drawn = frame();
  const auto pixel = [](const std::vector<std::uint32_t> &f, int x, int y) { return f[y * 800 + x]; };
  std::size_t off = 0;
  for (int y = 95; y < 145; ++y)
    for (int x = 95; x < 165; ++x) {
      const bool inside = x >= 100 && x < 160 && y >= 100 && y < 140;
      off += inside ? pixel(drawn, x, y) != pixel(drawn, 100, 100) : pixel(drawn, x, y) != pixel(plain, x, y);
    }
  EXPECT_EQ(off, 0u);
  EXPECT_NE(pixel(drawn, 159, 139), pixel(plain, 159, 139));
}

// Many blocks in one call, filled at once, are the pixels SDL draws for
// them, in their place among what is drawn before and after; their records
// are render_images', marked as blocks.
TEST_F(VideoFastPathTest, BlocksDrawnInOneCallMatchSDLsPixels) {
  Zeni::Video &v = video();
  const std::string names[] = {"Framed", "Pattern", "White", "Strip", "Clear"};
  const auto crowd = [&names](std::uint32_t seed, int count) {
    Random random{seed};
    std::vector<Zeni::Image_Draw> images;
    for (int i = 0; i < count; ++i) {
      const float x = random.uniform(-215.0f, 1390.0f), y = random.uniform(-160.0f, 1040.0f);
      const float w = i % 83 == 0 ? random.uniform(-3.0f, 0.0f) : random.uniform(0.5f, 45.0f);
      const float h = random.uniform(0.5f, 30.0f);
      Zeni::Image_Draw image;
      image.texture = &names[random.below(5)];
      image.upper_left = Point2f(x, y);
      image.lower_right = Point2f(x + w, y + h);
      image.rotation_point = Point2f(x + w / 2, y + h / 2);
      image.angle = i % 97 == 0 ? random.uniform(-3.0f, 3.0f) : 0.0f;
      image.flipped = i % 89 == 0;
      if (i % 3 == 0) image.color = Color(1.0f, random.uniform(0.2f, 1.0f), 1.0f, random.uniform(0.2f, 1.0f));
      if (i % 50 == 0) image.color = Color(random.uniform(0.0f, 1.0f), 1.0f, 1.0f, 1.0f);
      images.push_back(image);
    }
    return images;
  };
  const std::vector<Zeni::Image_Draw> first = crowd(31u, 3000), second = crowd(77u, 400);
  const auto scene = [&] {
    v.set_2d({Point2f(-200.0f, -150.0f), Point2f(1400.0f, 1050.0f)}, {Point2i(0, 0), Point2i(800, 600)});
    v.render(quad("PatternTile", Color(), Point2f(-300, -200), Point2f(-0.3f, 0.2f), Point2f(1500, -200),
                  Point2f(37.7f, 0.2f), Point2f(1500, 1100), Point2f(37.7f, 28.9f), Point2f(-300, 1100),
                  Point2f(-0.3f, 28.9f)));
    v.render_blocks(first);
    v.render_rectangle(Point2f(300, 300), Point2f(700, 340), Color(1.0f, 0.2f, 0.9f, 0.3f));
    v.set_2d({Point2f(0.0f, 0.0f), Point2f(1200.0f, 900.0f)}, {Point2i(500, 50), Point2i(700, 250)});
    v.render_blocks(second);
  };
  const std::size_t before = Zeni::Testing::statistics().filled_at_once;
  compare(scene);
  EXPECT_GT(Zeni::Testing::statistics().filled_at_once - before, 1000u)
      << "most blocks should be filled at once";

  v.record_draws = true;
  Zeni::Testing::begin_frame();
  v.render_blocks(first);
  const std::vector<Zeni::Draw_Record> blocks = v.draws;
  Zeni::Testing::end_frame();
  Zeni::Testing::begin_frame();
  v.render_images(first);
  const std::vector<Zeni::Draw_Record> pictures = v.draws;
  Zeni::Testing::end_frame();
  v.record_draws = false;
  ASSERT_EQ(blocks.size(), pictures.size());
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    EXPECT_TRUE(blocks[i].block && !pictures[i].block) << "record " << i;
    EXPECT_TRUE(
        blocks[i].texture == pictures[i].texture && blocks[i].upper_left.x == pictures[i].upper_left.x &&
        blocks[i].lower_right.y == pictures[i].lower_right.y && blocks[i].flipped == pictures[i].flipped)
        << "record " << i;
  }
}

TEST_F(VideoFastPathTest, ABatchStillPendingWhenTheTextCacheIsRenewedIsDrawn) {
  // The text cache holds 256 texts; the 257th renews it, destroying the
  // textures of the earlier ones while the last of them may wait to be sent.
  video().set_2d();
  const Zeni::Font &font = Zeni::get_Fonts()["gameInfo"];
  for (int i = 0; i < 255; ++i) font.render_text(std::to_string(i), Point2f(0, 0), Color());
  Zeni::Testing::end_frame();
  Zeni::Testing::begin_frame();
  font.render_text("#########", Point2f(100, 100), Color());
  font.render_text("fresh", Point2f(400, 400), Color()); // renews the cache
  const std::vector<std::uint32_t> pixels = frame();
  std::size_t lit = 0;
  for (int y = 100; y < 120; ++y)
    for (int x = 100; x < 200; ++x) lit += (pixels[y * 800 + x] & 0xFFFFFF) != 0;
  EXPECT_GT(lit, 50u);
}

// The frame's clear is left out only where opaque copies cover every pixel
// of the picture; whatever the last frame left there never shows.
TEST_F(VideoFastPathTest, TheClearIsLeftOutOnlyWhenOpaqueCopiesCoverThePicture) {
  // Band is 160 x 110 and opaque: drawn texel for pixel in a grid, the last
  // row and column over the window's edges.
  const auto bands = [this](int columns, int rows) {
    for (int j = 0; j < rows; ++j)
      for (int i = 0; i < columns; ++i)
        video().render_image("Band", Point2f(i * 160.0f, j * 110.0f),
                             Point2f(i * 160.0f + 160.0f, j * 110.0f + 110.0f), 0.0f, 1.0f, Point2f(), false,
                             Color());
  };
  struct Case {
    const char *what;
    std::function<void()> scene;
    bool leftOut;
  };
  const Case cases[] = {
      {"opaque copies over everything", [&] { bands(5, 6); }, true},
      {"a row short of the bottom", [&] { bands(5, 5); }, false},
      {"a column short of the right", [&] { bands(4, 6); }, false},
      {"a half-transparent picture over everything",
       [&] {
         video().render_image("Pattern", Point2f(0, 0), Point2f(800, 600), 0.0f, 1.0f, Point2f(), false,
                              Color());
       },
       false},
      {"over everything, then sprites on top",
       [&] {
         bands(5, 6);
         busyScene(video());
       },
       true},
      {"small pictures in one call, first in the frame",
       [&] {
         std::vector<Zeni::Image_Draw> images(60);
         const std::string band = "Band";
         for (std::size_t i = 0; i < images.size(); ++i) {
           const float x = static_cast<float>(i % 10) * 80.0f, y = static_cast<float>(i / 10) * 100.0f;
           images[i] = Zeni::Image_Draw{
               &band, Point2f(x, y), Point2f(x + 40.0f, y + 60.0f), Point2f(x, y), 0.0f, false, Color()};
         }
         video().render_images(images);
       },
       false},
      {"nothing", [] {}, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint32_t> with, without;
    std::size_t leftOut = 0;
    for (const bool fast : {false, true}) {
      // A frame of something else first, for the clear to cover.
      video().fast_paths = fast;
      Zeni::Testing::begin_frame();
      video().render_image("White", Point2f(0, 0), Point2f(800, 600), 0.0f, 1.0f, Point2f(), false,
                           Color(1.0f, 0.9f, 0.2f, 0.4f));
      Zeni::Testing::end_frame();
      const std::size_t before = Zeni::Testing::statistics().clears_left_out;
      Zeni::Testing::begin_frame();
      c.scene();
      (fast ? with : without) = frame();
      if (fast) leftOut = Zeni::Testing::statistics().clears_left_out - before;
    }
    EXPECT_EQ(leftOut, c.leftOut ? 1u : 0u);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < with.size(); ++i) differing += with[i] != without[i];
    EXPECT_EQ(differing, 0u);
  }
}
