#include "game/InstructionKeys.h"

#include "engine/Events.h"
#include "engine/Input.h"
#include "engine/Paths.h"
#include "engine/Settings.h"
#include "engine/Translate.h"

#include <cctype>
#include <exception>

namespace {

// The key each action's screen code reacts to.
int actionKey(Play_Action action) {
  switch (action) {
  case Play_Action::WalkLeft:
    return 'a';
  case Play_Action::WalkRight:
    return 'd';
  case Play_Action::Jump:
    return Zeni::Key::Space;
  case Play_Action::Fire:
    return 'j';
  case Play_Action::Latch:
    return 'k';
  case Play_Action::Pause:
    return 'p';
  case Play_Action::Leave:
    return Zeni::Key::Escape;
  }
  return 0;
}

// The player's bindings: a key pressed -> the key the screens receive.
std::map<int, int> bindings() {
  try {
    return Zeni::read_settings(Zeni::settings_path()).settings.bindings;
  } catch (const std::exception &) {
    return {};
  }
}

} // namespace

std::string keyCapLabel(int sym) {
  if (sym >= 'a' && sym <= 'z') return std::string(1, static_cast<char>(std::toupper(sym)));
  switch (sym) {
  case Zeni::Key::Space:
    // TRANSLATORS: a key, on a key cap (in a smaller font when long); fits 72 px in instructionsKeySmall.
    return Zeni::trc("key", "Space");
  case Zeni::Key::Escape:
    // TRANSLATORS: a key, on a key cap (in a smaller font when long); fits 72 px in instructionsKeySmall.
    return Zeni::trc("key", "Esc");
  case Zeni::Key::Return:
    // TRANSLATORS: a key, on a key cap (in a smaller font when long); fits 72 px in instructionsKeySmall.
    return Zeni::trc("key", "Return");
  case Zeni::Key::Tab:
    // TRANSLATORS: a key, on a key cap (in a smaller font when long); fits 72 px in instructionsKeySmall.
    return Zeni::trc("key", "Tab");
  case Zeni::Key::Backspace:
    // TRANSLATORS: a key, on a key cap (in a smaller font when long); fits 72 px in instructionsKeySmall.
    return Zeni::trc("key", "Backspace");
  case Zeni::Key::LShift:
  case Zeni::Key::RShift:
    // TRANSLATORS: a key, on a key cap (in a smaller font when long); fits 72 px in instructionsKeySmall.
    return Zeni::trc("key", "Shift");
  case Zeni::Key::LCtrl:
  case Zeni::Key::RCtrl:
    // TRANSLATORS: a key, on a key cap (in a smaller font when long); fits 72 px in instructionsKeySmall.
    return Zeni::trc("key", "Ctrl");
  case Zeni::Key::LAlt:
  case Zeni::Key::RAlt:
    return "Alt";
  case Zeni::Key::Up:
    return "\u2191";
  case Zeni::Key::Down:
    return "\u2193";
  case Zeni::Key::Left:
    return "\u2190";
  case Zeni::Key::Right:
    return "\u2192";
  default:
    return Zeni::key_name(sym);
  }
}

std::string actionKeyLabel(Play_Action action) {
  const int wanted = actionKey(action);
  const std::map<int, int> bound = bindings();
  // A key the player bound to it, else the key itself unless that is bound
  // to something else.
  for (const auto &[key, to] : bound)
    if (to == wanted) return keyCapLabel(key);
  return bound.count(wanted) ? "" : keyCapLabel(wanted);
}

std::string actionPadLabel(Play_Action action) {
  switch (action) {
  case Play_Action::WalkLeft:
  case Play_Action::WalkRight:
    // TRANSLATORS: gamepad controls that walk; {0} of the instructions' gamepad line.
    return Zeni::tr("stick or d-pad");
  case Play_Action::Jump:
    return "A";
  case Play_Action::Fire:
    return "X";
  case Play_Action::Latch:
    return "B";
  case Play_Action::Pause:
    // TRANSLATORS: a gamepad button, as printed on it.
    return Zeni::trc("gamepad button", "Start");
  case Play_Action::Leave:
    // TRANSLATORS: a gamepad button, as printed on it.
    return Zeni::trc("gamepad button", "Back");
  }
  return "";
}
