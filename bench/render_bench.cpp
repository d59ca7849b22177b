// The engine's image drawing (Video::render_image) against hand-built
// SDL_RenderGeometry on the same 10,000 rotated, tinted, mirrored sprites in
// window pixels at 800 x 600, headless. Each run reports the whole time and
// its split into preparation and the software rasteriser's fill.
#include "BenchSupport.h"
#include "RenderCounters.h"

#include "engine/Color.h"
#include "engine/Coordinate.h"
#include "engine/Engine_Internal.h"
#include "engine/Video.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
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

void report(benchmark::State &state, double fill, double total) {
  const double n = static_cast<double>(state.iterations());
  if (n <= 0) return;
  state.counters["prepare_us"] = (total - fill) / n * 1e6;
  state.counters["fill_us"] = fill / n * 1e6;
  state.counters["sprites_per_s"] =
      benchmark::Counter(static_cast<double>(spriteCount), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["geometry_calls"] = static_cast<double>(renderCounters().geometryCalls) / n;
}

void BM_Sprites_RenderImage(benchmark::State &state) {
  velquor_bench::session();
  auto &video = static_cast<Zeni::detail::Video_Impl &>(Zeni::get_Video());
  SDL_Renderer *renderer = Zeni::detail::context().renderer;
  const std::vector<Sprite> &list = sprites();
  video.set_2d();
  video.render_image(spriteTexture, list[0].upperLeft, list[0].lowerRight, 0.0f, 1.0f, list[0].centre, false,
                     Zeni::Color()); // loads the texture outside the timing
  video.end_frame();
  renderCounters().reset();
  double fill = 0, total = 0;
  for (auto _ : state) {
    const std::int64_t fillBefore = renderCounters().fillNanoseconds;
    const auto start = Clock::now();
    for (const Sprite &s : list)
      video.render_image(spriteTexture, s.upperLeft, s.lowerRight, s.angle, 1.0f, s.centre, s.flipped,
                         s.tint);
    video.end_frame();
    SDL_RenderFlush(renderer);
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(elapsed);
    total += elapsed;
    fill += static_cast<double>(renderCounters().fillNanoseconds - fillBefore) * 1e-9;
  }
  report(state, fill, total);
}
BENCHMARK(BM_Sprites_RenderImage)->UseManualTime()->Unit(benchmark::kMillisecond);

// What a hand-written caller of SDL does for the same picture: the same
// corner placement and colour rounding, two triangles per sprite, one call.
void BM_Sprites_RawGeometry(benchmark::State &state) {
  velquor_bench::session();
  auto &video = static_cast<Zeni::detail::Video_Impl &>(Zeni::get_Video());
  SDL_Renderer *renderer = Zeni::detail::context().renderer;
  const std::vector<Sprite> &list = sprites();
  video.set_2d();
  video.render_image(spriteTexture, list[0].upperLeft, list[0].lowerRight, 0.0f, 1.0f, list[0].centre, false,
                     Zeni::Color());
  video.end_frame();
  SDL_Texture *texture =
      static_cast<Zeni::detail::Texture_Database &>(Zeni::get_Textures()).get(spriteTexture).texture;
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(list.size() * 6);
  renderCounters().reset();
  double fill = 0, total = 0;
  for (auto _ : state) {
    const std::int64_t fillBefore = renderCounters().fillNanoseconds;
    const auto start = Clock::now();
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
    SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
    SDL_RenderFlush(renderer);
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(elapsed);
    total += elapsed;
    fill += static_cast<double>(renderCounters().fillNanoseconds - fillBefore) * 1e-9;
  }
  report(state, fill, total);
}
BENCHMARK(BM_Sprites_RawGeometry)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same sprites upright (angle 0) as indexed quadrilaterals: four
// vertices and six indices each. SDL's software renderer can then recognise
// each axis-aligned pair of triangles as a rectangle and blit it instead of
// rasterising two triangles; compare with the same upright sprites sent as
// plain triangle lists.
void uprightSprites(benchmark::State &state, bool indexed) {
  velquor_bench::session();
  auto &video = static_cast<Zeni::detail::Video_Impl &>(Zeni::get_Video());
  SDL_Renderer *renderer = Zeni::detail::context().renderer;
  const std::vector<Sprite> &list = sprites();
  video.set_2d();
  video.render_image(spriteTexture, list[0].upperLeft, list[0].lowerRight, 0.0f, 1.0f, list[0].centre, false,
                     Zeni::Color());
  video.end_frame();
  SDL_Texture *texture =
      static_cast<Zeni::detail::Texture_Database &>(Zeni::get_Textures()).get(spriteTexture).texture;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  renderCounters().reset();
  double fill = 0, total = 0;
  for (auto _ : state) {
    const std::int64_t fillBefore = renderCounters().fillNanoseconds;
    const auto start = Clock::now();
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
    SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()),
                       indexed ? indices.data() : nullptr, indexed ? static_cast<int>(indices.size()) : 0);
    SDL_RenderFlush(renderer);
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(elapsed);
    total += elapsed;
    fill += static_cast<double>(renderCounters().fillNanoseconds - fillBefore) * 1e-9;
  }
  report(state, fill, total);
}

void BM_UprightSprites_RawTriangles(benchmark::State &state) {
  uprightSprites(state, false);
}
BENCHMARK(BM_UprightSprites_RawTriangles)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_UprightSprites_RawIndexedQuads(benchmark::State &state) {
  uprightSprites(state, true);
}
BENCHMARK(BM_UprightSprites_RawIndexedQuads)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
