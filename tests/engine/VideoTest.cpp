/*
 * Draws pictures, quads and text through the engine's video layer without a visible window, then
 * checks the result in two ways: by reading pixels back from a saved screenshot and by reading the
 * draw records and running statistics. The fixture starts an engine over a small set of test
 * assets and selects the 2D view, and its helpers build textured quads and sample the frame.
 * Statistics keep adding up, so most tests take a baseline just before the draw they measure. The
 * large-texture test sets up its own engine because it needs an extra picture registered before
 * start-up.
 */
#include "engine/Video.h"
#include "engine/Databases.h"
#include "engine/Error.h"
#include "engine/Testing.h"
#include "support/TestEnvironment.h"
#include "support/TinyAssets.h"

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

using Zeni::Color;
using Zeni::Point2f;
using Zeni::Point2i;
using Zeni::Quadrilateral;
using Zeni::Vertex2f_Texture;

namespace {

// Packed as 0xAARRGGBB, the layout in which the screenshot pixels are compared, so opaque black is
// 0xFF000000 and not 0.
constexpr std::uint32_t Red = 0xFFFF0000, Blue = 0xFF0000FF, Green = 0xFF00FF00, Black = 0xFF000000;

// GoogleTest builds a new fixture object for each test, so every test starts with its own engine.
class VideoTest : public ::testing::Test {
protected:
  // The engine member is initialised before the body runs, which is what lets the body ask for the
  // video object.
  VideoTest() : engine(velquor_test::headlessOptions(), false, velquor_test::writeTinyAssets) {
    video().set_2d();
  }
  Zeni::Video &video() { return Zeni::get_Video(); }
  // Saves what has been drawn so far and returns the pixel at (x, y).
  std::uint32_t pixel(int x, int y) {
    // Each call saves a new screenshot over the same file, so a sample taken after further drawing
    // shows the newer frame.
    const std::string path = (engine.dir().path() / "shot.png").string();
    engine.engine().save_screenshot(path);
    return velquor_test::pngPixel(path, x, y);
  }
  // Builds an axis-aligned quad with its corners in the order upper left, upper right, lower
  // right, lower left. Texture coordinates run from 0 to u and from 0 to v, so values above 1 ask
  // for more than one copy. Vertices 0 and 3 are therefore the left edge and 1 and 2 the right
  // edge, which the far-coordinate case below relies on.
  static std::unique_ptr<Quadrilateral<Vertex2f_Texture>> quad(const std::string &texture, Point2f ul,
                                                               Point2f lr, float u, float v) {
    auto q = std::make_unique<Quadrilateral<Vertex2f_Texture>>(
        Vertex2f_Texture(ul, Point2f(0.0f, 0.0f)), Vertex2f_Texture(Point2f(lr.x, ul.y), Point2f(u, 0.0f)),
        Vertex2f_Texture(lr, Point2f(u, v)), Vertex2f_Texture(Point2f(ul.x, lr.y), Point2f(0.0f, v)));
    q->set_Material(Zeni::Material(texture));
    return q;
  }
  velquor_test::HeadlessEngine engine;
};

} // namespace

TEST_F(VideoTest, RenderImageRecordsTheDrawAndStretchesTheTexture) {
  video().render_image("Split", Point2f(100.0f, 100.0f), Point2f(300.0f, 200.0f), 0.0f, 1.0f, Point2f(),
                       false, Color());
  ASSERT_EQ(video().draws.size(), 1u);
  EXPECT_EQ(video().draws[0].texture, "Split");
  EXPECT_EQ(video().draws[0].lower_right, Point2f(300.0f, 200.0f));
  // The picture spans x 100 to 300, so its halves meet at 200: 120 falls in the left half, 280 in
  // the right, and 90 lies outside on the untouched background.
  EXPECT_EQ(pixel(120, 150), Red);
  EXPECT_EQ(pixel(280, 150), Blue);
  EXPECT_EQ(pixel(90, 150), Black);
}

TEST_F(VideoTest, MirroringSwapsLeftAndRight) {
  video().render_image("Split", Point2f(100.0f, 100.0f), Point2f(300.0f, 200.0f), 0.0f, 1.0f, Point2f(), true,
                       Color());
  EXPECT_EQ(pixel(120, 150), Blue);
  EXPECT_EQ(pixel(280, 150), Red);
}

TEST_F(VideoTest, PositiveAnglesTurnCounterClockwiseOnScreen) {
  // Red left half, blue right half; a quarter turn counter-clockwise puts blue on top.
  video().render_image("Split", Point2f(300.0f, 200.0f), Point2f(500.0f, 400.0f),
                       std::numbers::pi_v<float> / 2, 1.0f, Point2f(400.0f, 300.0f), false, Color());
  // The pivot (400, 300) is the centre of the square and y grows downwards, so (400, 220) is 80
  // pixels above it, where the former right half now lies.
  EXPECT_EQ(pixel(400, 220), Blue);
  EXPECT_EQ(pixel(400, 380), Red);
}

TEST_F(VideoTest, ScaleGrowsAboutTheRotationPoint) {
  video().render_image("White", Point2f(390.0f, 290.0f), Point2f(410.0f, 310.0f), 0.0f, 5.0f,
                       Point2f(400.0f, 300.0f), false, Color());
  // The square reaches 10 pixels either side of the pivot. Scaled by 5 it reaches 50, from x 350
  // to 450, so 355 is inside and 345 outside.
  EXPECT_EQ(pixel(355, 300), 0xFFFFFFFF);
  EXPECT_EQ(pixel(345, 300), Black);
}

TEST_F(VideoTest, TintMultipliesTheTexturePerVertex) {
  // Color takes alpha first, then red, green and blue: this is opaque pure green, and white
  // multiplied by it gives green.
  video().render_image("White", Point2f(0.0f, 0.0f), Point2f(100.0f, 100.0f), 0.0f, 1.0f, Point2f(), false,
                       Color(1.0f, 0.0f, 1.0f, 0.0f));
  EXPECT_EQ(pixel(50, 50), Green);
}

TEST_F(VideoTest, TheViewMapsAWorldRectangleOntoTheViewport) {
  // A world area of 400 by 300 fills 800 by 600 pixels, so one unit covers two pixels. The 50-unit
  // square starting at the area's corner ends at pixel 100, between the two samples.
  video().set_2d({Point2f(1000.0f, 1000.0f), Point2f(1400.0f, 1300.0f)}, {Point2i(0, 0), Point2i(800, 600)});
  video().render_image("White", Point2f(1000.0f, 1000.0f), Point2f(1050.0f, 1050.0f), 0.0f, 1.0f, Point2f(),
                       false, Color());
  EXPECT_EQ(pixel(95, 95), 0xFFFFFFFF);
  EXPECT_EQ(pixel(105, 105), Black);
}

TEST_F(VideoTest, AMissingTextureIsAnErrorNamingIt) {
  try {
    // If nothing is thrown, control reaches FAIL; an exception of another type is not caught here
    // and also fails the test.
    video().render_image("NoSuchPicture", Point2f(), Point2f(1.0f, 1.0f), 0.0f, 1.0f, Point2f(), false,
                         Color());
    FAIL();
  } catch (const Zeni::Error &e) {
    EXPECT_NE(std::string(e.what()).find("NoSuchPicture"), std::string::npos);
  }
}

TEST_F(VideoTest, AWrappingTextureRepeatsAndANonWrappingOneIsClamped) {
  // "Split" does not wrap: past coordinate 1 its right edge (blue) stretches.
  video().render(*quad("Split", Point2f(0.0f, 0.0f), Point2f(400.0f, 100.0f), 2.0f, 1.0f));
  // Coordinate u runs from 0 to 2 over 400 pixels, so it equals x / 200: pixel 50 reads 0.25,
  // pixel 150 reads 0.75, and pixel 350 reads 1.75, beyond the texture's edge.
  EXPECT_EQ(pixel(50, 50), Red);
  EXPECT_EQ(pixel(150, 50), Blue);
  EXPECT_EQ(pixel(350, 50), Blue);
  // "Tile" wraps: 3 × 2 copies, all drawn, without a single coordinate SDL refuses.
  const std::size_t before = Zeni::Testing::statistics().triangles_drawn;
  video().render(*quad("Tile", Point2f(0.0f, 200.0f), Point2f(300.0f, 400.0f), 3.0f, 2.0f));
  EXPECT_EQ(pixel(10, 210), Green);
  EXPECT_EQ(pixel(290, 390), Green);
  // Six copies at two triangles each make 12.
  EXPECT_EQ(Zeni::Testing::statistics().triangles_drawn - before, 12u);
}

TEST_F(VideoTest, TilingCoversOnlyTheVisiblePartAndStaysBoundedForHugeSpans) {
  // A ground spanning 1e30 units that repeats every 100: only the visible repeats are tiled.
  video().render(*quad("Tile", Point2f(-1e30f, 500.0f), Point2f(1e30f, 600.0f), 2e28f, 1.0f));
  const std::size_t huge = Zeni::Testing::statistics().triangles_drawn;
  EXPECT_LE(huge, 2u * Zeni::Video::max_tiles * 2u);
  EXPECT_GT(huge, 0u);
  // Texture coordinates around 2^53, where adding 1 to a double stops counting.
  const std::size_t before_far = Zeni::Testing::statistics().triangles_drawn;
  Quadrilateral<Vertex2f_Texture> straddling =
      *quad("Tile", Point2f(-1e9f, 0.0f), Point2f(1e9f, 100.0f), 1.0f, 1.0f);
  // The left edge gets 2^53 - 2^30 and the right edge 2^53 + 2^30, both exactly representable as
  // float. The visible part around x = 0 thus lies at 2^53, where a loop stepping a double by 1
  // would stop advancing.
  straddling.vertices[0].texture_coordinate.x = straddling.vertices[3].texture_coordinate.x =
      9007198180999168.0f;
  straddling.vertices[1].texture_coordinate.x = straddling.vertices[2].texture_coordinate.x =
      9007200328482816.0f;
  video().render(straddling);
  EXPECT_LE(Zeni::Testing::statistics().triangles_drawn - before_far, 2u * 2u * Zeni::Video::max_tiles);
  // A span that repeats once every 100 pixels on screen: 8 visible tiles per triangle row.
  const std::size_t before = Zeni::Testing::statistics().triangles_drawn;
  video().render(*quad("Tile", Point2f(-100000.0f, 0.0f), Point2f(100000.0f, 100.0f), 2000.0f, 1.0f));
  const std::size_t visible = Zeni::Testing::statistics().triangles_drawn - before;
  // Eight tiles of two triangles come to 16, so 64 leaves room for extra pieces from clipping,
  // while tiling all 2000 repeats would go far beyond it.
  EXPECT_LE(visible, 64u);
  EXPECT_EQ(pixel(5, 50), Green);
  EXPECT_EQ(pixel(795, 50), Green);
}

TEST(LargeTextureTest, BigClippedOrTurnedPicturesMapEveryPixelRight) {
  // Large triangles of large textures once came out shifted in the software
  // renderer, depending on the vertex order.
  velquor_test::HeadlessEngine engine(
      velquor_test::headlessOptions(), false, [](velquor_test::TempWorkDir &d) {
        // The tiny assets go first, because the steps below read and extend the textures.xml they
        // provide.
        velquor_test::writeTinyAssets(d);
        velquor_test::writeRampPng(d, "textures/Ramp.png", 1600, 1100);
        std::string xml = d.readFile("config/textures.xml");
        // The closing tag is 11 characters long. It is replaced by the new entry followed by the
        // same tag, which keeps the XML well formed.
        xml.replace(xml.find("</textures>"), 11,
                    "<texture name=\"Ramp\" file=\"textures/Ramp.png\"/></textures>");
        d.writeFile("config/textures.xml", xml);
      });
  Zeni::Video &video = Zeni::get_Video();
  video.set_2d();
  const std::string path = (engine.dir().path() / "ramp.png").string();
  // Unlike the fixture's pixel(), these helpers only read the file at path, so a screenshot has to
  // be saved before they are used.
  const auto red = [&](int x, int y) {
    return static_cast<int>((velquor_test::pngPixel(path, x, y) >> 16) & 0xFF);
  };
  const auto green = [&](int x, int y) {
    return static_cast<int>((velquor_test::pngPixel(path, x, y) >> 8) & 0xFF);
  };
  // Part of the picture over the whole window, corners from the bottom left.
  const float u0 = 0.441437f, u1 = 0.942687f, v0 = 0.5041f;
  // The quad sticks out one pixel past the left, top and right edges, so it has to be clipped. Its
  // lower edge is at 550, and all the sample points lie above that.
  Quadrilateral<Vertex2f_Texture> quad(Vertex2f_Texture(Point2f(-1.0f, 550.0f), Point2f(u0, 1.0f)),
                                       Vertex2f_Texture(Point2f(801.0f, 550.0f), Point2f(u1, 1.0f)),
                                       Vertex2f_Texture(Point2f(801.0f, -1.0f), Point2f(u1, v0)),
                                       Vertex2f_Texture(Point2f(-1.0f, -1.0f), Point2f(u0, v0)));
  quad.set_Material(Zeni::Material("Ramp"));
  video.render(quad);
  engine.engine().save_screenshot(path);
  for (const Point2i p :
       {Point2i(20, 520), Point2i(60, 100), Point2i(400, 300), Point2i(780, 40), Point2i(700, 500)}) {
    // Inverts the quad's mapping: it starts at -1 and measures 802 by 551. Point (400, 300) gives
    // u = 0.4414 + 401/802 * 0.5013 = 0.692 and v = 0.775, so red should be near 177 and green
    // near 198.
    const float u = u0 + (p.x + 1.0f) / 802.0f * (u1 - u0), v = v0 + (p.y + 1.0f) / 551.0f * (1.0f - v0);
    EXPECT_NEAR(red(p.x, p.y), u * 256.0f, 2.5f) << p.x << "," << p.y;
    EXPECT_NEAR(green(p.x, p.y), v * 256.0f, 2.5f) << p.x << "," << p.y;
  }
  // The same turned by a tiny angle stays within a few texels everywhere.
  video.render_image("Ramp", Point2f(-400.0f, -550.0f), Point2f(1200.0f, 550.0f), 0.002f, 1.0f,
                     Point2f(400.0f, 300.0f), false, Color());
  // Overwrites the first screenshot, so red and green now read the turned picture.
  engine.engine().save_screenshot(path);
  for (const Point2i p :
       {Point2i(20, 520), Point2i(60, 100), Point2i(400, 300), Point2i(780, 40), Point2i(700, 500)}) {
    // The picture is drawn at its own size from (-400, -550), so the texel is the pixel plus that
    // offset: x = 400 gives 800 * 256 / 1600 = 128. The turn is left out of the formula because
    // 0.002 radians moves even the farthest sample, about 439 pixels from the pivot, by less than
    // one pixel.
    EXPECT_NEAR(red(p.x, p.y), (p.x + 400) * 256 / 1600, 3) << p.x << "," << p.y;
    EXPECT_NEAR(green(p.x, p.y), (p.y + 550) * 256 / 1100, 3) << p.x << "," << p.y;
  }
}

TEST_F(VideoTest, AVertexBufferBatchesConsecutiveQuadsOfOneTexture) {
  auto buffer = video().create_Vertex_Buffer();
  for (int i = 0; i < 3; ++i)
    buffer->give_Quadrilateral(
        quad("White", Point2f(i * 10.0f, 0.0f), Point2f(i * 10.0f + 5, 5.0f), 1.0f, 1.0f));
  EXPECT_EQ(buffer->size(), 3u);
  const std::size_t before = Zeni::Testing::statistics().geometry_calls;
  buffer->render();
  // The sampled colour is not used. Saving the screenshot forces the pending geometry out, so the
  // call count is complete when it is read.
  pixel(0, 0); // flushes
  EXPECT_EQ(Zeni::Testing::statistics().geometry_calls - before, 1u);

  auto mixed = video().create_Vertex_Buffer();
  for (const char *t : {"White", "Split", "White"})
    mixed->give_Quadrilateral(quad(t, Point2f(0.0f, 0.0f), Point2f(5.0f, 5.0f), 1.0f, 1.0f));
  const std::size_t before_mixed = Zeni::Testing::statistics().geometry_calls;
  mixed->render();
  pixel(0, 0);
  // The two White quads are separated by Split and are not merged across it. Merging them would
  // change the drawing order, which matters because all three cover the same area.
  EXPECT_EQ(Zeni::Testing::statistics().geometry_calls - before_mixed, 3u);
}

TEST_F(VideoTest, TitleAndTargetSize) {
  video().set_title("Velquor");
  EXPECT_EQ(video().get_title(), "Velquor");
  EXPECT_EQ(video().get_render_target_size(), Point2i(800, 600));
}

TEST_F(VideoTest, TextIsRecordedWithItsFontAndJustification) {
  const Zeni::Font &font = Zeni::get_Fonts()["gameInfo"];
  EXPECT_GT(font.get_text_width("Points: 10"), font.get_text_width("Points"));
  EXPECT_GT(font.get_text_height(), 10.0f);
  font.render_text("Points: 10", Point2f(790.0f, 5.0f), Color(), Zeni::Justify::Right);
  ASSERT_EQ(video().texts.size(), 1u);
  EXPECT_EQ(video().texts[0].font, "gameInfo");
  EXPECT_EQ(video().texts[0].justify, 2);
  // Right-justified text ends at x = 790, so the sample at 780, halfway down the line, lies within
  // the text's box.
  EXPECT_NE(pixel(780, 5 + static_cast<int>(font.get_text_height() / 2)), 0u);
}

// A line of text is drawn texel for pixel, however long: each glyph's coverage becomes the pixel's
// brightness over black, so no row or column of a glyph is dropped (the dot of an i stays apart).
TEST_F(VideoTest, LongTextIsDrawnTexelForPixel) {
  const std::string text = "i j i j: this is it, civilians in line with the edit (i i i)";
  const Zeni::Font &font = Zeni::get_Fonts()["gameInfo"];
  // Makes sure the line really is long, since a short one would not exercise the case.
  ASSERT_GT(font.get_text_width(text), 400.0f);
  font.render_text(text, Point2f(10.0f, 40.0f), Color(), Zeni::Justify::Left);
  const std::string path = (engine.dir().path() / "text.png").string();
  engine.engine().save_screenshot(path);

  // Renders the same text directly with SDL_ttf as the reference. The font file and size have to
  // agree with what "gameInfo" uses, or the glyphs would not line up.
  TTF_Font *ttf = TTF_OpenFont((engine.dir().path() / "fonts/Test.ttf").string().c_str(), 20);
  ASSERT_NE(ttf, nullptr);
  SDL_Surface *glyphs = TTF_RenderUTF8_Blended(ttf, text.c_str(), SDL_Color{255, 255, 255, 255});
  // The rendered surface holds its own pixels, so the font can be closed before the surface is
  // used.
  TTF_CloseFont(ttf);
  ASSERT_NE(glyphs, nullptr);
  // Both surfaces are converted to the same 32-bit layout, because the comparison reads four bytes
  // per pixel and expects alpha in the top byte.
  SDL_Surface *coverage = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(glyphs);
  SDL_Surface *shot = IMG_Load(path.c_str());
  ASSERT_NE(shot, nullptr);
  SDL_Surface *frame = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(shot);
  int worst = 0;
  for (int y = 0; y < coverage->h; ++y) {
    for (int x = 0; x < coverage->w; ++x) {
      // Steps down rows by pitch, in bytes, since a surface's rows may be padded beyond width
      // times four.
      const auto at = [](SDL_Surface *s, int px, int py) {
        return *reinterpret_cast<std::uint32_t *>(static_cast<std::uint8_t *>(s->pixels) + py * s->pitch +
                                                  px * 4);
      };
      const int alpha = static_cast<int>(at(coverage, x, y) >> 24);
      // The offset (10, 40) is where the text was drawn. White with coverage a over black gives a
      // in every colour channel, so coverage 128 should show as green 128; red or blue would serve
      // equally well.
      const int drawn = static_cast<int>(at(frame, 10 + x, 40 + y) >> 8 & 0xFF);
      worst = std::max(worst, std::abs(alpha - drawn));
    }
  }
  SDL_FreeSurface(frame);
  SDL_FreeSurface(coverage);
  // Keeping the worst difference rather than an average means one lost row or column of a glyph is
  // enough to fail, while 2 levels allow for rounding in the blend.
  EXPECT_LE(worst, 2);
}
