// The view: window pixels to world points, zooming, and the arrow keys'
// scrolling on the logic step.
#include "editor/LevelEditor.h"

#include "engine/Timer.h"
#include "engine/Video.h"

Vector2 LevelEditor::pointerToWorld(int x, int y) const {
  const Zeni::Point2i window = Zeni::get_Video().get_render_target_size();
  const float width = window.x > 0 ? static_cast<float>(window.x) : 800.0f;
  const float height = window.y > 0 ? static_cast<float>(window.y) : 600.0f;
  return Vector2(viewUpperLeft.x + static_cast<float>(x) * (viewLowerRight.x - viewUpperLeft.x) / width,
                 viewUpperLeft.y + static_cast<float>(y) * (viewLowerRight.y - viewUpperLeft.y) / height);
}

void LevelEditor::zoomView(int amount) {
  const float a = static_cast<float>(amount);
  if (viewLowerRight.x + a > viewUpperLeft.x - a) {
    viewUpperLeft.x -= a;
    viewUpperLeft.y -= a * 600.0f / 800.0f;
    viewLowerRight.x += a;
    viewLowerRight.y += a * 600.0f / 800.0f;
  }
}

void LevelEditor::perform_logic() {
  // Whole milliseconds gather towards the step, so "more than 10 ms" is
  // decided exactly: two 5 ms frames are not more, whatever floats would say.
  scrollMs_ += editorClock->tickMs(Zeni::get_Timer().get_time_ms());
  scrollTime = static_cast<float>(scrollMs_) / 1000.0f;
  if (scrollMs_ > 10) {
    scrollMs_ = 0;
    scrollTime = 0.0f;
    const float step = (viewLowerRight.x - viewUpperLeft.x) / 200.0f;
    Vector2 move(0.0f, 0.0f);
    if (scrollLeft && !scrollRight)
      move.x = -step;
    else if (scrollRight && !scrollLeft)
      move.x = step;
    if (scrollUp && !scrollDown)
      move.y = -step;
    else if (scrollDown && !scrollUp)
      move.y = step;
    viewUpperLeft += move;
    viewLowerRight += move;
  }
  rebuildBackdrop();
}

void LevelEditor::panTo(float x, float y) {
  // Scaled by the real window size, so the level stays under the pointer in
  // a window of any size.
  const Zeni::Point2i window = Zeni::get_Video().get_render_target_size();
  const float width = window.x > 0 ? static_cast<float>(window.x) : 800.0f;
  const float height = window.y > 0 ? static_cast<float>(window.y) : 600.0f;
  const float dx = x - lastPointerScreen.x;
  const float dy = y - lastPointerScreen.y;
  const float wx = dx * (viewLowerRight.x - viewUpperLeft.x) / width;
  const float wy = dy * (viewLowerRight.y - viewUpperLeft.y) / height;
  lastPointerScreen = Zeni::Point2f(x, y);
  viewUpperLeft = viewUpperLeft - Vector2(wx, wy);
  viewLowerRight = viewLowerRight - Vector2(wx, wy);
}
