// The separating-axis test and the full contact record for a pair of
// rectangles that overlap, that meet within the step, and that are far apart.
#include "world/Collision.h"
#include "world/ConvexPolygon.h"
#include "world/GameObject.h"

#include <benchmark/benchmark.h>

namespace {

struct Pair {
  GameObject a;
  GameObject b;
  float dt;
};

// 0: overlapping, 1: meeting within the step, 2: far apart.
Pair makePair(int which) {
  GameObject body({0, -30}, {50, 50});
  GameObject floor({0, 0}, {100, 10});
  floor.mass = 0.0f;
  float dt = 0.016f;
  switch (which) {
  case 0:
    body.moveTo({0, -28});
    break;
  case 1:
    body.moveTo({0, -40});
    body.velocity = {60, 1000};
    break;
  default:
    body.moveTo({500, -500});
    break;
  }
  return Pair{body, floor, dt};
}

const char *label(int which) {
  return which == 0 ? "overlap" : which == 1 ? "within step" : "far apart";
}

void BM_ConvexPolygonCollide(benchmark::State &state) {
  const Pair pair = makePair(static_cast<int>(state.range(0)));
  const Vector2 displacement = (pair.a.velocity - pair.b.velocity) * pair.dt;
  for (auto _ : state) {
    SeparatingAxisResult r = pair.a.shape.collide(pair.b.shape, displacement);
    benchmark::DoNotOptimize(r);
  }
  state.SetLabel(label(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ConvexPolygonCollide)->DenseRange(0, 2);

void BM_Collision(benchmark::State &state) {
  Pair pair = makePair(static_cast<int>(state.range(0)));
  if (Collision(pair.a, pair.b, pair.dt).collided != (state.range(0) < 2)) {
    state.SkipWithError("the pair does not meet as its label says");
    return;
  }
  for (auto _ : state) {
    Collision c(pair.a, pair.b, pair.dt);
    benchmark::DoNotOptimize(c.collided);
  }
  state.SetLabel(label(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_Collision)->DenseRange(0, 2);

} // namespace

BENCHMARK_MAIN();
