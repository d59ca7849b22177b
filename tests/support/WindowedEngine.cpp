/*
 * Runs the engine with a window, feeds it through SDL's event queue and plugs in a software
 * gamepad. The pushes and setSize do not step the engine, so a test calls step afterwards to let
 * it react; resize does both. The key and window helpers build an event and hand it to push, which
 * addresses it to the engine's window.
 */
#include "support/WindowedEngine.h"

#include <cstdlib>

#include "engine/Gamestate.h"
#include "engine/Testing.h"

namespace velquor_test {

WindowedEngine::WindowedEngine(const std::function<void(TempWorkDir &)> &prepare, bool linkData)
    : dir_(std::make_unique<TempWorkDir>(linkData)) {
  if (prepare) prepare(*dir_);
  // SDL's dummy drivers unless the run asks for others (a developer's Xvfb):
  // ctest's environment does not always carry them.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  // The 0 keeps a value that is already set, also one set by prepare. SDL reads these names when
  // it starts its video and audio, so they must be in place before the engine is built.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Zeni::Options options = headlessOptions();
  options.headless = false;
  engine_ = std::make_unique<Zeni::Engine>(options);
}

WindowedEngine::~WindowedEngine() {
  engine_.reset();
  dir_.reset();
}

SDL_Window *WindowedEngine::window() const {
  return SDL_GetWindowFromID(engine_->window_id());
}

// The event is taken by value so that the window's id can be written into the copy. SDL_Event is a
// union, so the type decides which member holds the id; types not listed go on unchanged.
void WindowedEngine::push(SDL_Event event) const {
  const Uint32 id = engine_->window_id();
  switch (event.type) {
  case SDL_KEYDOWN:
  case SDL_KEYUP:
    event.key.windowID = id;
    break;
  case SDL_MOUSEMOTION:
    event.motion.windowID = id;
    break;
  case SDL_MOUSEBUTTONDOWN:
  case SDL_MOUSEBUTTONUP:
    event.button.windowID = id;
    break;
  case SDL_MOUSEWHEEL:
    event.wheel.windowID = id;
    break;
  case SDL_WINDOWEVENT:
    event.window.windowID = id;
    break;
  default:
    break;
  }
  SDL_PushEvent(&event);
}

void WindowedEngine::pushKey(SDL_Keycode key, bool down, Uint16 mod) const {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  // The scancode is looked up from the keycode in the current layout, so both fields name the same
  // key.
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  e.key.keysym.mod = mod;
  push(e);
}

void WindowedEngine::pushWindowEvent(Uint8 which, int data1, int data2) const {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = which;
  e.window.data1 = data1;
  e.window.data2 = data2;
  push(e);
}

void WindowedEngine::setSize(int width, int height) {
  // As the engine does: the frame being shown first, then the window's change.
  Zeni::Testing::finish_presenting();
  SDL_SetWindowSize(window(), width, height);
}

void WindowedEngine::resize(int width, int height) {
  setSize(width, height);
  step();
}

bool WindowedEngine::step(int frames) {
  for (int i = 0; i < frames; ++i) {
    engine_->step();
    if (engine_->quit_requested()) return false;
  }
  return true;
}

VirtualPad::VirtualPad() {
  // SDL ignores a gamepad while no window of the program has the keyboard
  // focus, and a dummy window never gets it.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // A failed attach gives a negative index; the open then fails too and ok() is false.
  index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                     SDL_CONTROLLER_BUTTON_MAX, 0);
  joystick_ = SDL_JoystickOpen(index_);
}

VirtualPad::~VirtualPad() {
  unplug();
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "0");
}

void VirtualPad::button(SDL_GameControllerButton b, bool down) {
  SDL_JoystickSetVirtualButton(joystick_, b, down);
}

void VirtualPad::axis(SDL_GameControllerAxis a, int value) {
  // The value must lie in -32768 to 32767; the cast would turn 32768 into -32768.
  SDL_JoystickSetVirtualAxis(joystick_, a, static_cast<Sint16>(value));
}

void VirtualPad::unplug() {
  // Makes a second call harmless, so a test may unplug the pad itself and the destructor then does
  // nothing more.
  if (!joystick_) return;
  SDL_JoystickClose(joystick_);
  SDL_JoystickDetachVirtual(index_);
  joystick_ = nullptr;
}

} // namespace velquor_test
