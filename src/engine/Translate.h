// Translation of every text the game shows: gettext with the text domain
// "velquor", catalogues in po/ compiled to <locale>/<lang>/LC_MESSAGES/
// velquor.mo. The English text is the message id: with no language chosen, or
// no translation of a text, the text itself is shown.
//
// The language is the one in settings.xml when set there, else the
// environment's (LANGUAGE, then LC_ALL, LC_MESSAGES, LANG). A locale that is
// explicitly C or POSIX means English; LANGUAGE alone is enough (the system
// need not have the locale installed).
//
// Every text shown on screen or written to the terminal goes through tr(),
// trn() or trc(); a table of texts marks each entry with tr_noop() and calls
// tr() where it is shown. A comment "TRANSLATORS: ..." just above the call
// reaches the translators; one holding "fits N px in FONT" is checked by the
// tests for every translation. After adding a text, run scripts/update-po and
// translate it in po/de.po and po/fr.po.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Zeni {

std::string tr(const char *text);
// The singular for n == 1 in English; other languages choose by their own rule.
std::string trn(const char *singular, const char *plural, unsigned long n);
// A text whose translation depends on where it is used ("Platform" the tool
// against "Platform" the object); context is never shown.
std::string trc(const char *context, const char *text);
// Marks a text for the template without translating it.
constexpr const char *tr_noop(const char *text) {
  return text;
}

// pattern with {0}, {1}, ... replaced by the arguments, so that a translation
// may put them in its own order. "{{" gives "{"; a number without an argument
// stays as it is.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> args);

// What the language depends on, gathered so that the rules can be tested
// without touching the process's environment.
struct Language_Inputs {
  std::string setting;     // settings.xml's language ("" when unset)
  std::string language;    // LANGUAGE
  std::string lc_all;      // LC_ALL
  std::string lc_messages; // LC_MESSAGES
  std::string lang;        // LANG
};

// The languages to look up in order, in LANGUAGE's form ("de", "fr_CA:fr"),
// or "" for English.
std::string choose_language(const Language_Inputs &inputs);

// The folder holding <lang>/LC_MESSAGES/velquor.mo: locale/ beside the
// executable (a build tree), else share/locale of the prefix the data lies in
// (data/../../locale) or the executable's prefix (../share/locale).
std::filesystem::path choose_catalogue_dir(const std::filesystem::path &executable_dir,
                                           const std::filesystem::path &data_dir);

// Switches the language ("" for English) and the catalogue folder.
void set_language(const std::string &languages, const std::filesystem::path &catalogue_dir);
// Chooses the language from the environment and setting, and the catalogues
// from where the executable and the data are (the paths must be configured).
void start_translation(const std::string &setting = "");
// The first language in use ("de"), or "" for English.
std::string current_language();

} // namespace Zeni
