#include "engine/Settings.h"

#include "engine/Error.h"
#include "engine/Files.h"
#include "engine/Input.h"

#include <pugixml.hpp>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zeni {

namespace {

constexpr std::uintmax_t largest_file = 1 << 20;

struct Reader {
  std::string path;
  std::vector<std::string> problems;

  void bad(const pugi::xml_node &node, const std::string &why) {
    problems.push_back("<" + std::string(node.name()) + "> at offset " + std::to_string(node.offset_debug()) +
                       ": " + why);
  }

  void read_bool(const pugi::xml_node &node, const char *name, bool &out) {
    const pugi::xml_attribute a = node.attribute(name);
    if (!a) return;
    const std::string v = a.value();
    if (v == "true" || v == "1")
      out = true;
    else if (v == "false" || v == "0")
      out = false;
    else
      bad(node, std::string(name) + " is not true or false");
  }

  void read_int(const pugi::xml_node &node, const char *name, int low, int high, int &out) {
    const pugi::xml_attribute a = node.attribute(name);
    if (!a) return;
    const std::string v = a.value();
    int value = 0;
    const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    if (v.empty() || ec != std::errc() || ptr != v.data() + v.size() || value < low || value > high)
      bad(node, std::string(name) + " is not a whole number from " + std::to_string(low) + " to " +
                    std::to_string(high));
    else
      out = value;
  }
};

} // namespace

Settings_Read read_settings(const std::string &path) {
  Settings_Read result;
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || status.type() == std::filesystem::file_type::not_found) {
    result.missing = true;
    return result;
  }
  const auto broken = [&](const std::string &why) {
    result.settings = Settings();
    result.problem = "Settings " + Zeni::quoted(path) + " are unreadable (" + why + "); using the defaults";
    return result;
  };
  // Only a regular file, opened so that a FIFO or device cannot block.
  Open_Failure failure;
  File_Descriptor fd = open_regular_file(path, failure);
  if (!fd) return broken(failure.why);
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return broken(ec.message());
  if (size > largest_file) return broken("larger than a megabyte");
  const std::unique_ptr<std::istream> in = descriptor_stream(std::move(fd));
  std::string text;
  text.resize(static_cast<std::size_t>(size));
  in->read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in->gcount()));
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
  if (!parsed)
    return broken(std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset));
  const pugi::xml_node root = doc.child("settings");
  if (!root) return broken("no <settings> element");

  Reader reader{path, {}};
  Settings &s = result.settings;
  if (const pugi::xml_node video = root.child("video")) {
    if (video.attribute("fullscreen")) {
      bool fullscreen = false;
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
    int width = s.window_width, height = s.window_height;
    reader.read_int(video, "width", 0, 16384, width);
    reader.read_int(video, "height", 0, 16384, height);
    if ((width == 0) == (height == 0)) {
      s.window_width = width;
      s.window_height = height;
    }
  }
  if (const pugi::xml_node sound = root.child("sound")) {
    reader.read_int(sound, "music", 0, 100, s.music_volume);
    reader.read_int(sound, "effects", 0, 100, s.effects_volume);
    reader.read_bool(sound, "mute", s.muted);
  }
  if (const pugi::xml_node language = root.child("language")) {
    const std::string code = language.attribute("code").value();
    // A language list as LANGUAGE takes it: de, pt_BR, sr@latin, fr:de.
    const bool fits = code.size() <= 64 && code.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                                                                  "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                                  "0123456789_@.:-") == std::string::npos;
    if (fits)
      s.language = code;
    else
      reader.bad(language, "code is not a language such as de or fr");
  }
  for (const pugi::xml_node bind : root.child("keys").children("bind")) {
    const int key = key_from_name(bind.attribute("key").value());
    const int to = key_from_name(bind.attribute("to").value());
    if (key <= 0 || to <= 0)
      reader.bad(bind, "unknown key " + Zeni::quoted(key <= 0 ? bind.attribute("key").value()
                                                              : bind.attribute("to").value()));
    else
      s.bindings[key] = to;
  }
  if (!reader.problems.empty()) {
    result.problem = "Settings " + Zeni::quoted(path) + ": " + reader.problems.front();
    if (reader.problems.size() > 1)
      result.problem += " (and " + std::to_string(reader.problems.size() - 1) + " more)";
    result.problem += "; the default is used there";
  }
  return result;
}

std::string format_settings(const Settings &s) {
  pugi::xml_document doc;
  doc.append_child(pugi::node_comment)
      .set_value(" Velquor's settings. The game rewrites this file when a setting changes.\n"
                 "     <bind key=\"q\" to=\"a\"/> makes the Q key act as A on every screen. ");
  pugi::xml_node root = doc.append_child("settings");
  pugi::xml_node video = root.append_child("video");
  if (s.fullscreen) video.append_attribute("fullscreen") = *s.fullscreen ? "true" : "false";
  video.append_attribute("scaling") = s.integer_scaling ? "integer" : "smooth";
  if (s.window_width > 0 && s.window_height > 0) {
    video.append_attribute("width") = s.window_width;
    video.append_attribute("height") = s.window_height;
  }
  pugi::xml_node sound = root.append_child("sound");
  sound.append_attribute("music") = s.music_volume;
  sound.append_attribute("effects") = s.effects_volume;
  sound.append_attribute("mute") = s.muted ? "true" : "false";
  if (!s.language.empty()) root.append_child("language").append_attribute("code") = s.language.c_str();
  pugi::xml_node keys = root.append_child("keys");
  for (const auto &[key, to] : s.bindings) {
    pugi::xml_node bind = keys.append_child("bind");
    bind.append_attribute("key") = key_name(key).c_str();
    bind.append_attribute("to") = key_name(to).c_str();
  }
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
  const Write_Result written = write_file_safely(path, format_settings(settings));
  return written.ok ? std::string() : written.error;
}

} // namespace Zeni
