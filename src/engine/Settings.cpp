/*
 * Turns the XML settings text into a Settings and back. Reading starts from the defaults and
 * overwrites them value by value, while Reader checks the values and gathers complaints without
 * stopping, so a bad value does not cost the good ones. Only a file that cannot be read or parsed,
 * or has the wrong root, falls back to the defaults entirely. The <keys> element is applied before
 * <controls>, to the same Bindings and under one shared count, so their order matters. Writing
 * builds a new tree and passes its text to the file writers of Files.h.
 */
#include "engine/Settings.h"

#include "engine/Error.h"
#include "engine/Files.h"
#include "engine/Input.h"
#include "engine/Parse.h"
#include "engine/Translate.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zeni {

namespace {

// Its methods report through problems rather than by a return value or an exception; a caller that
// must know whether a read succeeded compares problems.size() before and after.
struct Reader {
  std::string path;
  std::vector<std::string> problems;

  void bad(const pugi::xml_node &node, const std::string &why) {
    problems.push_back("<" + std::string(node.name()) + "> at offset " + std::to_string(node.offset_debug()) +
                       ": " + why);
  }

  // An absent attribute is no problem and leaves out alone, so the default already in it stands.
  void read_bool(const pugi::xml_node &node, const char *name, bool &out) {
    const pugi::xml_attribute a = node.attribute(name);
    if (a && !parse_switch(a.value(), out)) bad(node, std::string(name) + " is not true or false");
  }

  // Absence is no problem here either. The bounds also go into the message: with 0 and 100, a
  // refused music attribute is reported as "music is not a whole number from 0 to 100".
  void read_int(const pugi::xml_node &node, const char *name, int low, int high, int &out) {
    const pugi::xml_attribute a = node.attribute(name);
    if (a && parse_whole(a.value(), out, low, high) != Parse_Status::ok)
      bad(node, std::string(name) + " is not a whole number from " + std::to_string(low) + " to " +
                    std::to_string(high));
  }

  // Binding elements beyond the bound are not read: a file of tens of
  // thousands must not cost their reading, and nothing written holds so many.
  template <typename Read> void each_binding(const pugi::xml_node &list, std::size_t &count, Read read) {
    for (const pugi::xml_node bind : list.children("bind")) {
      // The caller owns count, so the bound holds for <keys> and <controls> together: after 600
      // bindings in the first, the 401st in the second is number 1001 and ends the reading.
      // Bindings that turn out bad count too, as the count rises before read is called.
      if (++count > most_settings_bindings) {
        bad(bind, "more than " + std::to_string(most_settings_bindings) + " bindings; the rest is not read");
        return;
      }
      read(bind);
    }
  }

  // A misspelt name would otherwise be ignored without a word.
  void known(const pugi::xml_node &node, std::initializer_list<const char *> attributes) {
    // This only reports; the attributes that are known are still read by the caller. The list here
    // must therefore grow with any attribute the caller starts to read, or valid files draw a
    // complaint.
    for (const pugi::xml_attribute a : node.attributes()) {
      bool found = false;
      for (const char *name : attributes) found = found || std::strcmp(a.name(), name) == 0;
      if (!found) bad(node, "unknown attribute " + Zeni::quoted(a.name()));
    }
  }
  void known_children(const pugi::xml_node &node, std::initializer_list<const char *> elements) {
    for (const pugi::xml_node child : node.children()) {
      // Text between elements is a child node as well, and has no name to check.
      if (child.type() != pugi::node_element) continue;
      bool found = false;
      for (const char *name : elements) found = found || std::strcmp(child.name(), name) == 0;
      if (!found) bad(child, "unknown element in <" + std::string(node.name()) + ">");
    }
  }

  // A key for a binding; 0 (and a problem) when it cannot be one.
  int bindable_key(const pugi::xml_node &node, const char *attribute) {
    const std::string text = node.attribute(attribute).value();
    const int key = key_from_name(text);
    if (key <= 0) {
      bad(node, "unknown key " + Zeni::quoted(text));
      return 0;
    }
    // unbindable_key answers with the reason, so an empty string means that the key may be bound.
    if (const std::string why = unbindable_key(key); !why.empty()) {
      bad(node, Zeni::quoted(text) + " cannot be bound: " + why);
      return 0;
    }
    return key;
  }

  // <keys><bind key="q" to="a"/></keys>: Q does what A did. Read into the
  // action whose own key A is.
  void read_old_binding(const pugi::xml_node &bind, Bindings &bindings) {
    known(bind, {"key", "to"});
    // The result is not tested until "to" has been checked as well, so a binding wrong in both
    // names gets both problems.
    const int key = bindable_key(bind, "key");
    const std::string to_text = bind.attribute("to").value();
    const int to = key_from_name(to_text);
    if (to <= 0) {
      bad(bind, "unknown key " + Zeni::quoted(to_text));
      return;
    }
    // bindable_key has already reported why.
    if (key == 0) return;
    // "to" is matched with the key in the action table, not with the bindings read so far. After
    // key="q" to="a", a later to="a" still finds the same action, though that action has been
    // rebound.
    for (const Action_Info &info : all_actions())
      if (info.key == to) {
        bind_key(bindings, info.action, key);
        return;
      }
    bad(bind, Zeni::quoted(to_text) + " is no game action or menu move (only those can be bound)");
  }

  // <controls><bind action="walk-left" key="q" button="dpleft"/></controls>
  void read_binding(const pugi::xml_node &bind, Bindings &bindings) {
    known(bind, {"action", "key", "button"});
    const std::string id = bind.attribute("action").value();
    const std::optional<Action> action = action_from_id(id);
    if (!action) {
      bad(bind, "unknown action " + Zeni::quoted(id));
      return;
    }
    // Key and button are independent: a missing one keeps its present binding, and a bad key does
    // not stop the button from being read. A zero from bindable_key has been reported there.
    if (bind.attribute("key"))
      if (const int key = bindable_key(bind, "key")) bind_key(bindings, *action, key);
    if (const pugi::xml_attribute b = bind.attribute("button")) {
      const int button = button_from_name(b.value());
      // Pad::None stands for a name that button_from_name does not know, so it is sorted out
      // before unbindable_button is asked.
      const std::string why = button == Pad::None ? "unknown button" : unbindable_button(button);
      if (why.empty())
        bind_button(bindings, *action, button);
      else
        bad(bind, Zeni::quoted(b.value()) + ": " + why);
    }
  }
};

} // namespace

Settings_Read read_settings(const std::string &path) {
  Settings_Read result;
  // For failures that leave no usable tree. Problems found after the root is known go to the
  // Reader instead, and keep what could be read.
  const auto broken = [&](const std::string &why) {
    result.settings = Settings();
    // TRANSLATORS: {0} is the settings file, {1} what is wrong with it.
    result.problem =
        fill(tr("Settings {0} are unreadable ({1}); using the defaults"), {Zeni::quoted(path), why});
    return result;
  };
  // Only a regular file (through links), opened so that a FIFO or device
  // cannot block. Nothing there is the one case that is not broken: a link
  // loop or an unreadable folder is.
  std::string text;
  Open_Failure failure;
  if (!read_regular_file(path, largest_settings_file, text, failure)) {
    if (failure.missing) {
      result.missing = true;
      return result;
    }
    return broken(failure.why);
  }
  pugi::xml_document doc;
  // load_buffer parses a copy of its own, so text is not changed and the nodes do not point into
  // it.
  const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
  if (!parsed)
    return broken(std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset));
  // Without this test a well-formed file with another root would give the defaults and no problem,
  // because pugixml answers lookups on a null node with further null nodes.
  const pugi::xml_node root = doc.child("settings");
  if (!root) return broken("no <settings> element");

  Reader reader{path, {}};
  // Still holds the defaults here; whatever is absent below keeps them.
  Settings &s = result.settings;
  reader.known(root, {});
  // Checks names, not repeats: root.child() below takes the first element of a name, so a second
  // <sound> is neither read nor reported.
  reader.known_children(root, {"video", "sound", "language", "keys", "controls", "assists"});
  if (const pugi::xml_node video = root.child("video")) {
    reader.known(video, {"fullscreen", "scaling", "width", "height"});
    if (video.attribute("fullscreen")) {
      bool fullscreen = false;
      // fullscreen is optional, and unset differs from false, so it may be set only after a good
      // read. The number of problems tells: fullscreen="maybe" adds one, and the engine
      // configuration goes on deciding.
      const std::size_t before = reader.problems.size();
      reader.read_bool(video, "fullscreen", fullscreen);
      if (reader.problems.size() == before) s.fullscreen = fullscreen;
    }
    if (const pugi::xml_attribute scaling = video.attribute("scaling")) {
      const std::string v = scaling.value();
      if (v == "smooth" || v == "integer")
        s.integer_scaling = v == "integer";
      else
        reader.bad(video, "scaling is not smooth or integer");
    }
    // Read into locals because the size counts only as a pair. 800 by 600 is taken, and so is 0 by
    // 0, the default size; a width of 800 with no height gives 800 and 0, and neither is stored.
    int width = s.window_width, height = s.window_height;
    reader.read_int(video, "width", 0, 16384, width);
    reader.read_int(video, "height", 0, 16384, height);
    if ((width == 0) == (height == 0)) {
      s.window_width = width;
      s.window_height = height;
    }
  }
  if (const pugi::xml_node sound = root.child("sound")) {
    reader.known(sound, {"music", "effects", "mute"});
    reader.read_int(sound, "music", 0, 100, s.music_volume);
    reader.read_int(sound, "effects", 0, 100, s.effects_volume);
    reader.read_bool(sound, "mute", s.muted);
  }
  if (const pugi::xml_node language = root.child("language")) {
    reader.known(language, {"code"});
    const std::string code = language.attribute("code").value();
    // A language list as LANGUAGE takes it: de, pt_BR, sr@latin, fr:de.
    const bool fits = code.size() <= 64 && code.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                                                                  "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                                  "0123456789_@.:-") == std::string::npos;
    // Only the length and the characters are tested, not whether such a language exists: "fr:de"
    // fits, "pt BR" does not because of its space.
    if (fits)
      s.language = code;
    else
      reader.bad(language, "code is not a language such as de or fr");
  }
  // Declared outside both blocks so that the second list continues the count of the first.
  std::size_t bindings_read = 0;
  // The older form. format_settings writes only <controls>, so these bindings move there the next
  // time the settings are written.
  if (const pugi::xml_node keys = root.child("keys")) {
    reader.known(keys, {});
    reader.known_children(keys, {"bind"});
    reader.each_binding(keys, bindings_read,
                        [&](const pugi::xml_node &bind) { reader.read_old_binding(bind, s.bindings); });
  }
  if (const pugi::xml_node controls = root.child("controls")) {
    reader.known(controls, {});
    reader.known_children(controls, {"bind"});
    reader.each_binding(controls, bindings_read,
                        [&](const pugi::xml_node &bind) { reader.read_binding(bind, s.bindings); });
  }
  if (const pugi::xml_node assists = root.child("assists")) {
    reader.known(assists, {"speed", "invulnerable", "leap"});
    // Goes through a local because the range 1 to 100 is wider than the list of speeds: 60 is a
    // whole number in range, but is not in Assists::speeds, so it is reported and the default
    // stays. An absent attribute leaves 100, which the list holds.
    int speed = s.assists.game_speed;
    reader.read_int(assists, "speed", 1, 100, speed);
    if (std::find(std::begin(Assists::speeds), std::end(Assists::speeds), speed) != std::end(Assists::speeds))
      s.assists.game_speed = speed;
    else
      reader.bad(assists, "speed is not 50, 75 or 100");
    reader.read_bool(assists, "invulnerable", s.assists.invulnerable);
    if (const pugi::xml_attribute leap = assists.attribute("leap")) {
      const std::string v = leap.value();
      if (v == "normal" || v == "wide")
        s.assists.wide_leap = v == "wide";
      else
        reader.bad(assists, "leap is not normal or wide");
    }
  }
  if (!reader.problems.empty()) {
    // One line has to do for the whole file, so the first problem found is quoted and the others
    // are counted: three problems give "and 2 more". First means first in the order of the checks
    // above, not in the file.
    const std::string more = std::to_string(reader.problems.size() - 1);
    result.problem = reader.problems.size() > 1
                         // TRANSLATORS: {0} is the settings file, {1} the first thing wrong in it, {2} how
                         // many more there are (1 or more).
                         ? fill(trn("Settings {0}: {1} (and {2} more); the default is used there",
                                    "Settings {0}: {1} (and {2} more); the default is used there",
                                    reader.problems.size() - 1),
                                {Zeni::quoted(path), reader.problems.front(), more})
                         // TRANSLATORS: {0} is the settings file, {1} what is wrong in it.
                         : fill(tr("Settings {0}: {1}; the default is used there"),
                                {Zeni::quoted(path), reader.problems.front()});
  }
  return result;
}

// What is written here must stay within what read_settings accepts: a new element or attribute
// needs its name in the known lists there, or the game complains about its own file.
std::string format_settings(const Settings &s) {
  pugi::xml_document doc;
  doc.append_child(pugi::node_comment)
      .set_value(
          " Velquor's settings. The game rewrites this file when a setting changes.\n"
          "     <bind action=\"walk-left\" key=\"q\" button=\"leftshoulder\"/> walks left on Q and the\n"
          "     left shoulder button. Actions: walk-left walk-right jump fire leap pause options\n"
          "     menu-up menu-down menu-left menu-right menu-choose menu-back. ");
  pugi::xml_node root = doc.append_child("settings");
  pugi::xml_node video = root.append_child("video");
  // Left out while unset, so that a write and a read do not turn "the engine configuration
  // decides" into a fixed choice.
  if (s.fullscreen) video.append_attribute("fullscreen") = *s.fullscreen ? "true" : "false";
  video.append_attribute("scaling") = s.integer_scaling ? "integer" : "smooth";
  // Written as a pair or not at all, as the reader takes it.
  if (s.window_width > 0 && s.window_height > 0) {
    video.append_attribute("width") = s.window_width;
    video.append_attribute("height") = s.window_height;
  }
  pugi::xml_node sound = root.append_child("sound");
  sound.append_attribute("music") = s.music_volume;
  sound.append_attribute("effects") = s.effects_volume;
  sound.append_attribute("mute") = s.muted ? "true" : "false";
  if (!s.language.empty()) root.append_child("language").append_attribute("code") = s.language.c_str();
  pugi::xml_node controls = root.append_child("controls");
  const Bindings defaults = default_bindings();
  for (const Action_Info &info : all_actions()) {
    // Only differences from the defaults are written, by halves: walk-left moved to Q with its
    // button unchanged gives action and key but no button, and the reader then leaves the default
    // button in place. An action without an entry takes whatever the default is at the next read.
    const Binding &b = binding_of(s.bindings, info.action), &d = binding_of(defaults, info.action);
    if (b == d) continue;
    pugi::xml_node bind = controls.append_child("bind");
    bind.append_attribute("action") = info.id;
    // pugixml copies the value, so the string behind c_str() need not outlive the statement.
    if (b.key != d.key) bind.append_attribute("key") = key_name(b.key).c_str();
    if (b.button != d.button) bind.append_attribute("button") = button_name(b.button).c_str();
  }
  pugi::xml_node assists = root.append_child("assists");
  assists.append_attribute("speed") = s.assists.game_speed;
  assists.append_attribute("invulnerable") = s.assists.invulnerable ? "true" : "false";
  assists.append_attribute("leap") = s.assists.wide_leap ? "wide" : "normal";
  // pugixml hands the output over in pieces, so write appends and may run several times during one
  // save.
  struct Collect : pugi::xml_writer {
    std::string text;
    void write(const void *data, std::size_t size) override {
      text.append(static_cast<const char *>(data), size);
    }
  } out;
  doc.save(out, "  ");
  return out.text;
}

std::string write_settings(const std::string &path, const Settings &settings) {
  // Formatted in full before the file is touched, so the size can be checked while the old
  // settings are still in place.
  const std::string text = format_settings(settings);
  // What the reader would refuse is not written: the next start would lose
  // every setting.
  if (text.size() > largest_settings_file) return "the settings would be larger than the game reads";
  const Write_Result written = write_file_safely(path, text);
  return written.ok ? std::string() : written.error;
}

// The backup comes first, and a failed one ends the save with error set and nothing written. Both
// fields can be filled: the copy was made, and then the write failed.
Settings_Write save_settings(const std::string &path, const Settings &settings, bool keep_old) {
  const Kept_Write written = write_keeping_old(path, format_settings(settings), keep_old);
  return Settings_Write{written.error, written.backup};
}

} // namespace Zeni
