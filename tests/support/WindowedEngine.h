// A real window under SDL's dummy video driver (the test environment sets
// it), in a TempWorkDir: the engine with its settings file (./settings.xml,
// as in a checkout), scaling, engine-wide keys, bindings and gamepads, fed
// through SDL's own event queue.
#pragma once

#include "support/TestEnvironment.h"

#include <SDL.h>

#include <functional>
#include <memory>

namespace velquor_test {

class WindowedEngine {
public:
  // prepare runs in the temporary folder before the engine starts;
  // linkData false: the folder has nothing of data/ (prepare writes it).
  explicit WindowedEngine(const std::function<void(TempWorkDir &)> &prepare = {}, bool linkData = true);
  ~WindowedEngine();
  WindowedEngine(const WindowedEngine &) = delete;
  WindowedEngine &operator=(const WindowedEngine &) = delete;

  TempWorkDir &dir() { return *dir_; }
  Zeni::Engine &engine() { return *engine_; }
  SDL_Window *window() const;
  // Puts an event on SDL's queue, addressed to the window where it has one.
  void push(SDL_Event event) const;
  void pushKey(SDL_Keycode key, bool down, Uint16 mod = KMOD_NONE) const;
  void pushWindowEvent(Uint8 which, int data1 = 0, int data2 = 0) const;
  // Sets the window's size (as a window manager would), and resize() then
  // lets SDL settle it in a step.
  void setSize(int width, int height);
  void resize(int width, int height);
  bool step(int frames = 1);

private:
  std::unique_ptr<TempWorkDir> dir_;
  std::unique_ptr<Zeni::Engine> engine_;
};

// A virtual gamepad with SDL's standard layout, plugged in while it lives.
class VirtualPad {
public:
  VirtualPad();
  ~VirtualPad();
  VirtualPad(const VirtualPad &) = delete;
  VirtualPad &operator=(const VirtualPad &) = delete;
  void button(SDL_GameControllerButton b, bool down);
  void axis(SDL_GameControllerAxis a, int value);
  void unplug();
  bool ok() const { return joystick_ != nullptr; }

private:
  int index_ = -1;
  SDL_Joystick *joystick_ = nullptr;
};

} // namespace velquor_test
