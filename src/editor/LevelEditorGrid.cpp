// The grid: snapping points and moves to it, and its size.
#include "editor/LevelEditor.h"

#include <algorithm>
#include <cmath>
#include <iterator>

Vector2 LevelEditor::snap(const Vector2 &point) const {
  if (!gridShown || gridSize <= 0) return point;
  const float step = static_cast<float>(gridSize);
  const auto onGrid = [step](float v) {
    // Halves round away from zero: with steps of 50, 75 goes to 100 and -75 to -100.
    const float snapped = std::round(v / step) * step;
    return std::isfinite(snapped) ? snapped : v;
  };
  return Vector2(onGrid(point.x), onGrid(point.y));
}

// Snaps where the reference point lands, not the delta, so a group moved by the result keeps its
// spacing.
Vector2 LevelEditor::snapDelta(const Vector2 &reference, const Vector2 &delta) const {
  if (!gridShown) return delta;
  return snap(reference + delta) - reference;
}

void LevelEditor::changeGridSize(int steps) {
  const int *begin = std::begin(gridSizes), *end = std::end(gridSizes);
  // Needs gridSizes in ascending order. Steps past either end stay at the smallest or largest
  // size.
  const int *at = std::lower_bound(begin, end, gridSize);
  const std::ptrdiff_t index = std::clamp<std::ptrdiff_t>((at - begin) + steps, 0, (end - begin) - 1);
  gridSize = begin[index];
}

// Moves by whole steps without snapping, so an object off the grid stays off it.
void LevelEditor::nudge(int dx, int dy) {
  const float step = static_cast<float>(gridSize);
  moveSelection(Vector2(static_cast<float>(dx) * step, static_cast<float>(dy) * step));
}
