#include "engine/Translate.h"

#include "engine/Paths.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <libintl.h>

namespace fs = std::filesystem;

namespace Zeni {

namespace {

constexpr const char *domain = "velquor";

struct Translation_State {
  bool english = true;
  std::string first; // the first language looked up
};

Translation_State &state() {
  static Translation_State s;
  return s;
}

std::string env(const char *name) {
  const char *value = std::getenv(name);
  return value ? value : "";
}

bool is_c_locale(std::string_view locale) {
  return locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0;
}

bool means_english(std::string_view entry) {
  return is_c_locale(entry) || entry == "en" || entry.rfind("en_", 0) == 0 || entry.rfind("en.", 0) == 0 ||
         entry.rfind("en@", 0) == 0;
}

// gettext tries every entry of LANGUAGE in turn and takes the first that has a
// catalogue; English has none, so "en:de" would show German. English ends
// the list.
std::string up_to_english(std::string_view list) {
  std::string kept;
  std::size_t from = 0;
  while (from <= list.size()) {
    std::size_t to = list.find(':', from);
    if (to == std::string_view::npos) to = list.size();
    const std::string_view entry = list.substr(from, to - from);
    if (means_english(entry)) break;
    if (!entry.empty()) {
      if (!kept.empty()) kept += ':';
      kept += entry;
    }
    from = to + 1;
  }
  return kept;
}

bool is_folder(const fs::path &path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

} // namespace

std::string tr(const char *text) {
  // The empty message id stands for the catalogue's header.
  if (state().english || !text || !*text) return text ? text : "";
  return dgettext(domain, text);
}

std::string trn(const char *singular, const char *plural, unsigned long n) {
  if (state().english) return n == 1 ? singular : plural;
  return dngettext(domain, singular, plural, n);
}

std::string trc(const char *context, const char *text) {
  if (state().english || !*text) return text;
  // gettext's own form of a message with a context.
  const std::string key = std::string(context) + '\004' + text;
  const char *found = dgettext(domain, key.c_str());
  return found == key.c_str() ? text : found;
}

std::string fill(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
      out += '{';
      ++i;
      continue;
    }
    if (c == '{') {
      std::size_t j = i + 1;
      std::size_t index = 0;
      while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9' && j - i <= 3)
        index = index * 10 + static_cast<std::size_t>(pattern[j++] - '0');
      if (j > i + 1 && j < pattern.size() && pattern[j] == '}' && index < args.size()) {
        out += *(args.begin() + index);
        i = j;
        continue;
      }
    }
    out += c;
  }
  return out;
}

std::string choose_language(const Language_Inputs &in) {
  if (!in.setting.empty()) return up_to_english(in.setting);
  const std::string &locale = !in.lc_all.empty()        ? in.lc_all
                              : !in.lc_messages.empty() ? in.lc_messages
                                                        : in.lang;
  // As gettext: the plain C locale asks for the untranslated texts (scripts
  // run LC_ALL=C), whatever LANGUAGE says; C.UTF-8, many systems' default,
  // does not.
  if (locale == "C" || locale == "POSIX") return "";
  if (!in.language.empty()) return up_to_english(in.language);
  return up_to_english(locale);
}

fs::path choose_catalogue_dir(const fs::path &executable_dir, const fs::path &data_dir) {
  if (!executable_dir.empty() && is_folder(executable_dir / "locale")) return executable_dir / "locale";
  if (!data_dir.empty()) {
    const fs::path beside_data = (fs::absolute(data_dir) / ".." / ".." / "locale").lexically_normal();
    if (is_folder(beside_data)) return beside_data;
  }
  if (executable_dir.empty()) return {};
  return (executable_dir / ".." / "share" / "locale").lexically_normal();
}

void set_language(const std::string &languages, const fs::path &catalogue_dir) {
  Translation_State &s = state();
  s.english = languages.empty() || catalogue_dir.empty();
  s.first = s.english ? "" : languages.substr(0, languages.find(':'));
  if (s.english) return;
  // gettext ignores LANGUAGE under the C locale; C.UTF-8 is always there
  // and changes nothing else. Only messages: numbers keep the C locale's
  // form that the level and settings files use.
  const char *messages = std::setlocale(LC_MESSAGES, "");
  if (!messages || is_c_locale(messages) || std::strcmp(messages, "POSIX") == 0)
    std::setlocale(LC_MESSAGES, "C.UTF-8");
  setenv("LANGUAGE", languages.c_str(), 1);
  // Binding again also drops what gettext has cached of the last language.
  bindtextdomain(domain, catalogue_dir.c_str());
  bind_textdomain_codeset(domain, "UTF-8");
}

void start_translation(const std::string &setting) {
  const std::string languages =
      choose_language({setting, env("LANGUAGE"), env("LC_ALL"), env("LC_MESSAGES"), env("LANG")});
  // A checkout's data/ says nothing of where catalogues are.
  const fs::path data = data_source() == Data_Source::Checkout ? fs::path() : data_dir();
  set_language(languages, choose_catalogue_dir(executable_dir(), data));
}

std::string current_language() {
  return state().first;
}

} // namespace Zeni
