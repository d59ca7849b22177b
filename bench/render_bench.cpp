// The engine's image drawing (Video::render_image) against hand-built
// SDL_RenderGeometry on the same 10,000 rotated, tinted, mirrored sprites in
// window pixels at 800 x 600, headless. Each run reports the whole time and
// its split into preparation and the software rasteriser's fill.
#include "BenchSupport.h"
#include "RenderCounters.h"

#include "engine/Color.h"
#include "engine/Coordinate.h"
#include "engine/Quadrilateral.h"
#include "engine/Testing.h"
#include "engine/Video.h"

#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using velquor_bench::renderCounters;
using Clock = std::chrono::steady_clock;

constexpr int spriteCount = 10000;
constexpr float spriteSize = 24.0f;
const std::string spriteTexture = "AgentStill";

struct Sprite {
  Zeni::Point2f upperLeft;
  Zeni::Point2f lowerRight;
  Zeni::Point2f centre;
  float angle;
  bool flipped;
  Zeni::Color tint;
};

const std::vector<Sprite> &sprites() {
  static const std::vector<Sprite> all = [] {
    std::vector<Sprite> list;
    unsigned state = 7u;
    const auto next = [&state](unsigned n) {
      state = state * 1103515245u + 12345u;
      return static_cast<float>((state >> 16) % n);
    };
    for (int i = 0; i < spriteCount; ++i) {
      const float x = 20.0f + next(760), y = 20.0f + next(560);
      Sprite s;
      s.upperLeft = Zeni::Point2f(x - spriteSize / 2, y - spriteSize / 2);
      s.lowerRight = Zeni::Point2f(x + spriteSize / 2, y + spriteSize / 2);
      s.centre = Zeni::Point2f(x, y);
      s.angle = next(6283) / 1000.0f;
      s.flipped = i % 2 == 1;
      s.tint =
          Zeni::Color(0.5f + next(50) / 100.0f, next(100) / 100.0f, next(100) / 100.0f, next(100) / 100.0f);
      list.push_back(s);
    }
    return list;
  }();
  return all;
}

Uint8 channel(float c) {
  return static_cast<Uint8>(std::lround(std::fmin(std::fmax(c, 0.0f), 1.0f) * 255.0f));
}

Zeni::Video &video() {
  return Zeni::get_Video();
}

SDL_Renderer *renderer() {
  return Zeni::Testing::renderer();
}

// The engine in window pixels with the sprite texture loaded (outside the
// timing).
SDL_Texture *prepare() {
  velquor_bench::session();
  const Sprite &s = sprites()[0];
  video().set_2d();
  video().render_image(spriteTexture, s.upperLeft, s.lowerRight, 0.0f, 1.0f, s.centre, false, Zeni::Color());
  Zeni::Testing::end_frame();
  SDL_RenderFlush(renderer());
  return Zeni::Testing::texture(spriteTexture);
}

void drawOurs(const std::vector<Sprite> &list) {
  Zeni::Video &v = Zeni::get_Video();
  for (const Sprite &s : list)
    v.render_image(spriteTexture, s.upperLeft, s.lowerRight, s.angle, 1.0f, s.centre, s.flipped, s.tint);
  Zeni::Testing::end_frame();
}

// What a hand-written caller of SDL does for the same picture: the same
// corner placement and colour rounding, two triangles per sprite, one call.
void drawRaw(const std::vector<Sprite> &list, SDL_Texture *texture, std::vector<SDL_Vertex> &vertices) {
  vertices.clear();
  for (const Sprite &s : list) {
    const float c = std::cos(s.angle), sn = std::sin(s.angle);
    const SDL_Color color{channel(s.tint.r), channel(s.tint.g), channel(s.tint.b), channel(s.tint.a)};
    const float u0 = s.flipped ? 1.0f : 0.0f, u1 = s.flipped ? 0.0f : 1.0f;
    const auto place = [&](float x, float y, float u, float v) {
      const float dx = x - s.centre.x, dy = y - s.centre.y;
      return SDL_Vertex{SDL_FPoint{s.centre.x + dx * c + dy * sn, s.centre.y - dx * sn + dy * c}, color,
                        SDL_FPoint{u, v}};
    };
    const SDL_Vertex a = place(s.upperLeft.x, s.upperLeft.y, u0, 0.0f);
    const SDL_Vertex b = place(s.lowerRight.x, s.upperLeft.y, u1, 0.0f);
    const SDL_Vertex d = place(s.lowerRight.x, s.lowerRight.y, u1, 1.0f);
    const SDL_Vertex e = place(s.upperLeft.x, s.lowerRight.y, u0, 1.0f);
    vertices.insert(vertices.end(), {a, b, d, a, d, e});
  }
  SDL_RenderGeometry(renderer(), texture, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
}

struct Timing {
  double total = 0; // seconds
  double fill = 0;  // seconds inside SDL
};

// Runs draw once and the queue to the end; adds its time and fill.
template <typename Draw> double timed(Timing &timing, Draw &&draw) {
  const std::int64_t fillBefore = renderCounters().fillNanoseconds;
  const auto start = Clock::now();
  draw();
  SDL_RenderFlush(renderer()); // a no-op unless SDL batches
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  timing.total += elapsed;
  timing.fill += static_cast<double>(renderCounters().fillNanoseconds - fillBefore) * 1e-9;
  return elapsed;
}

void report(benchmark::State &state, const Timing &t, const std::string &prefix = "") {
  const double n = static_cast<double>(state.iterations());
  if (n <= 0) return;
  state.counters[prefix + "prepare_us"] = (t.total - t.fill) / n * 1e6;
  state.counters[prefix + "fill_us"] = t.fill / n * 1e6;
  state.counters[prefix + "total_us"] = t.total / n * 1e6;
}

void BM_Sprites_RenderImage(benchmark::State &state) {
  prepare();
  const std::vector<Sprite> &list = sprites();
  Timing t;
  for (auto _ : state) state.SetIterationTime(timed(t, [&] { drawOurs(list); }));
  report(state, t);
}
BENCHMARK(BM_Sprites_RenderImage)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Sprites_RawGeometry(benchmark::State &state) {
  SDL_Texture *texture = prepare();
  const std::vector<Sprite> &list = sprites();
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(list.size() * 6);
  Timing t;
  for (auto _ : state) state.SetIterationTime(timed(t, [&] { drawRaw(list, texture, vertices); }));
  report(state, t);
}
BENCHMARK(BM_Sprites_RawGeometry)->UseManualTime()->Unit(benchmark::kMillisecond);

// Both, by turns in every iteration, so that a change in the machine's load
// touches both alike; the iteration time is ours. ratio: raw time over ours
// (our throughput as a share of the raw one), whole and without the fill.
void BM_Sprites_OursAgainstRaw(benchmark::State &state) {
  SDL_Texture *texture = prepare();
  const std::vector<Sprite> &list = sprites();
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(list.size() * 6);
  Timing ours, raw;
  for (auto _ : state) {
    state.SetIterationTime(timed(ours, [&] { drawOurs(list); }));
    timed(raw, [&] { drawRaw(list, texture, vertices); });
  }
  report(state, ours, "ours_");
  report(state, raw, "raw_");
  if (ours.total > 0 && ours.total > ours.fill) {
    state.counters["ratio_whole"] = raw.total / ours.total;
    state.counters["ratio_prepare"] = (raw.total - raw.fill) / (ours.total - ours.fill);
  }
}
BENCHMARK(BM_Sprites_OursAgainstRaw)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(16);

// The same sprites upright (angle 0) as indexed quadrilaterals (four vertices
// and six indices each) against plain triangle lists: what SDL's software
// renderer makes of each form.
void uprightSprites(benchmark::State &state, bool indexed) {
  SDL_Texture *texture = prepare();
  const std::vector<Sprite> &list = sprites();
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  Timing t;
  for (auto _ : state) {
    state.SetIterationTime(timed(t, [&] {
      vertices.clear();
      indices.clear();
      for (const Sprite &s : list) {
        const SDL_Color color{channel(s.tint.r), channel(s.tint.g), channel(s.tint.b), channel(s.tint.a)};
        const float u0 = s.flipped ? 1.0f : 0.0f, u1 = s.flipped ? 0.0f : 1.0f;
        const SDL_Vertex a{SDL_FPoint{s.upperLeft.x, s.upperLeft.y}, color, SDL_FPoint{u0, 0.0f}};
        const SDL_Vertex b{SDL_FPoint{s.lowerRight.x, s.upperLeft.y}, color, SDL_FPoint{u1, 0.0f}};
        const SDL_Vertex d{SDL_FPoint{s.lowerRight.x, s.lowerRight.y}, color, SDL_FPoint{u1, 1.0f}};
        const SDL_Vertex e{SDL_FPoint{s.upperLeft.x, s.lowerRight.y}, color, SDL_FPoint{u0, 1.0f}};
        if (indexed) {
          const int base = static_cast<int>(vertices.size());
          vertices.insert(vertices.end(), {a, b, d, e});
          indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        } else {
          vertices.insert(vertices.end(), {a, b, d, a, d, e});
        }
      }
      SDL_RenderGeometry(renderer(), texture, vertices.data(), static_cast<int>(vertices.size()),
                         indexed ? indices.data() : nullptr, indexed ? static_cast<int>(indices.size()) : 0);
    }));
  }
  report(state, t);
}

void BM_UprightSprites_RawTriangles(benchmark::State &state) {
  uprightSprites(state, false);
}
BENCHMARK(BM_UprightSprites_RawTriangles)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_UprightSprites_RawIndexedQuads(benchmark::State &state) {
  uprightSprites(state, true);
}
BENCHMARK(BM_UprightSprites_RawIndexedQuads)->UseManualTime()->Unit(benchmark::kMillisecond);

// SDL's cost per geometry call: 13,000 tiny sprites (4 x 8 pixels, as the
// editor shows characters zoomed out over a whole level) of two textures
// taken by turns, one call per sprite, against the same sprites sent as one
// call per texture (the picture differs only where sprites of the two
// textures overlap; here none do).
void BM_TinySprites(benchmark::State &state) {
  prepare();
  SDL_Texture *textures[2] = {Zeni::Testing::texture(spriteTexture), Zeni::Testing::texture("Platform")};
  const bool batched = state.range(0) == 1;
  state.SetLabel(batched ? "one call per texture" : "one call per sprite");
  std::vector<SDL_Vertex> each[2];
  for (int i = 0; i < 13000; ++i) {
    const float x = static_cast<float>(i % 100) * 8.0f, y = static_cast<float>(i / 100) * 4.6f;
    const SDL_Color white{255, 255, 255, 255};
    const SDL_Vertex a{SDL_FPoint{x, y}, white, SDL_FPoint{0, 0}},
        b{SDL_FPoint{x + 4, y}, white, SDL_FPoint{1, 0}},
        d{SDL_FPoint{x + 4, y + 4}, white, SDL_FPoint{1, 1}},
        e{SDL_FPoint{x, y + 4}, white, SDL_FPoint{0, 1}};
    each[i % 2].insert(each[i % 2].end(), {a, b, d, a, d, e});
  }
  Timing t;
  for (auto _ : state) {
    state.SetIterationTime(timed(t, [&] {
      if (batched) {
        for (int k = 0; k < 2; ++k)
          SDL_RenderGeometry(renderer(), textures[k], each[k].data(), static_cast<int>(each[k].size()),
                             nullptr, 0);
      } else {
        for (std::size_t i = 0; i < each[0].size() / 6; ++i)
          for (int k = 0; k < 2; ++k)
            if (i * 6 < each[k].size())
              SDL_RenderGeometry(renderer(), textures[k], each[k].data() + i * 6, 6, nullptr, 0);
      }
    }));
  }
  report(state, t);
}
BENCHMARK(BM_TinySprites)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The near background band as the play state draws it (the screen's lower
// part: 800 x 600 pixels of the 1100-high band), blended (the engine's fast
// paths off) and with blending off (the engine leaves it off for an opaque
// picture under an opaque tint). same_pixels says whether the pictures match.
void BM_Backdrop_BlendMode(benchmark::State &state) {
  prepare();
  const bool blended = state.range(0) == 0;
  state.SetLabel(blended ? "blended" : "blending off");
  SDL_Surface *picture = IMG_Load(Zeni::Testing::texture_file("Background1").c_str());
  bool opaque = picture != nullptr;
  if (picture) {
    SDL_Surface *argb = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
    for (int y = 0; argb && opaque && y < argb->h; ++y) {
      const Uint32 *row =
          reinterpret_cast<const Uint32 *>(static_cast<const Uint8 *>(argb->pixels) + y * argb->pitch);
      for (int x = 0; x < argb->w; ++x)
        if ((row[x] >> 24) != 0xFF) {
          opaque = false;
          break;
        }
    }
    SDL_FreeSurface(argb);
    SDL_FreeSurface(picture);
  }
  Zeni::Quadrilateral<Zeni::Vertex2f_Texture> band(
      Zeni::Vertex2f_Texture(Zeni::Point2f(0, -500), Zeni::Point2f(0, 0.01f)),
      Zeni::Vertex2f_Texture(Zeni::Point2f(0, 600), Zeni::Point2f(0, 1)),
      Zeni::Vertex2f_Texture(Zeni::Point2f(800, 600), Zeni::Point2f(0.5f, 1)),
      Zeni::Vertex2f_Texture(Zeni::Point2f(800, -500), Zeni::Point2f(0.5f, 0.01f)));
  band.set_Material(Zeni::Material("Background1", Zeni::Color()));
  const auto frame = [&](bool blend) {
    video().fast_paths = !blend;
    Zeni::Testing::begin_frame();
    Zeni::get_Video().render(band);
    Zeni::Testing::end_frame();
    SDL_RenderFlush(renderer());
  };
  frame(true);
  const std::vector<std::uint32_t> withBlend = Zeni::Testing::read_frame();
  frame(false);
  const bool same = Zeni::Testing::read_frame() == withBlend;
  Timing t;
  for (auto _ : state) state.SetIterationTime(timed(t, [&] { frame(blended); }));
  video().fast_paths = true;
  report(state, t);
  state.counters["texture_opaque"] = opaque ? 1 : 0;
  state.counters["same_pixels"] = same ? 1 : 0;
}
BENCHMARK(BM_Backdrop_BlendMode)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
