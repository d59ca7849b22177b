// A wrapping texture is tiled only over what can be seen, and never into an
// unbounded or endless number of pieces, however large its texture
// coordinates or the level around it.
#include "editor/LevelEditor.h"
#include "engine/Quadrilateral.h"
#include "engine/Testing.h"
#include "engine/Video.h"
#include "reliability/Guard.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace {

using velquor_test::HeadlessEngine;

Zeni::Quadrilateral<Zeni::Vertex2f_Texture> band(float left, float right, float u0, float u1, float v1) {
  using Zeni::Point2f;
  using Zeni::Vertex2f_Texture;
  Zeni::Quadrilateral<Vertex2f_Texture> quad(Vertex2f_Texture(Point2f(left, 0.0f), Point2f(u0, 0.0f)),
                                             Vertex2f_Texture(Point2f(left, 600.0f), Point2f(u0, v1)),
                                             Vertex2f_Texture(Point2f(right, 600.0f), Point2f(u1, v1)),
                                             Vertex2f_Texture(Point2f(right, 0.0f), Point2f(u1, 0.0f)));
  quad.set_Material(Zeni::Material("Background1"));
  return quad;
}

// The triangles the band was cut into.
std::size_t drawBand(float left, float right, float u0, float u1, float v1) {
  HeadlessEngine hx;
  Zeni::Video &video = hx.video();
  video.set_2d();
  const std::size_t before = Zeni::Testing::statistics().triangles_drawn;
  video.render(band(left, right, u0, u1, v1));
  video.set_2d(); // hands the batch to the renderer
  return Zeni::Testing::statistics().triangles_drawn - before;
}

struct TilingCase {
  const char *what;
  float left, right, u0, u1, v1;
};

void PrintTo(const TilingCase &c, std::ostream *out) {
  *out << c.what;
}

class WrappingBandTest : public ::testing::TestWithParam<TilingCase> {};

// A tile is a clipped convex piece of the band: a few triangles at most.
TEST_P(WrappingBandTest, IsCutIntoABoundedNumberOfPiecesInBoundedTime) {
  const TilingCase c = GetParam();
  EXPECT_FINISHES({
    if (drawBand(c.left, c.right, c.u0, c.u1, c.v1) > 8 * Zeni::Video::max_tiles) std::_Exit(1);
  });
}

// The count above is a real one: three by two repeats are six tiles.
TEST(WrappingBand, AFewRepeatsAreTiledOnePieceEach) {
  EXPECT_GE(drawBand(0.0f, 800.0f, 0.0f, 3.0f, 2.0f), 6u);
}

// Beyond 2^53 a double no longer counts in steps of one, so a tile loop that
// adds 1 to the tile index never reaches its end.
INSTANTIATE_TEST_SUITE_P(
    Coordinates, WrappingBandTest,
    ::testing::Values(
        TilingCase{"a few repeats", 0.0f, 800.0f, 0.0f, 3.0f, 2.0f},
        TilingCase{"a span of 1e30", -1e30f, 1e30f, 0.0f, 6.25e26f, 1.0f},
        TilingCase{"repeats counted beyond 2^53", -1e6f, 1e6f, 9.0072e15f, 9.0072e15f + 2147483648.0f, 1.0f},
        TilingCase{"repeats counted beyond 2^60", -1e6f, 1e6f, 1.2e18f, 1.2e18f + 2.75e11f, 2.0f},
        TilingCase{"repeats straddling 2^53", -1e9f, 1e9f, 9007198180999168.0f, 9007200328482816.0f, 1.0f},
        TilingCase{"vertical repeats beyond 2^53", 0.0f, 800.0f, 0.0f, 1.0f, 1.8e16f}),
    [](const ::testing::TestParamInfo<TilingCase> &info) {
      std::string name = info.param.what;
      for (char &ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

// The editor fits its backgrounds around the whole level. With platforms at
// +-25 * 2^59 the band's texture coordinate at the view is 2^53, where adding
// 1 to a double no longer counts; zoomed out a few notches, the view shows a
// handful of repeats on both sides of it.
TEST(EditorBackdrop, FarOutLevelZoomedOutIsDrawnInBoundedTime) {
  EXPECT_FINISHES({
    HeadlessEngine hx(velquor_test::headlessOptions(), true, [](velquor_test::TempWorkDir &dir) {
      dir.writeFile("levels/Level1.txt", "Far Player 0 0 Platform -14411518807585587200 0 10 10 Platform "
                                         "Platform 14411518807585587200 0 10 10 Platform End");
    });
    auto editor = std::make_shared<LevelEditor>(1);
    hx.push(editor);
    for (int step = 0; step < 200; ++step) editor->zoomView(25);
    hx.step(2);
  });
}

} // namespace
