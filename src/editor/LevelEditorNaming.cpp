// The level's properties: its name, typed in a field over the view (Ctrl+R),
// and the name of a new level (Ctrl+N).
#include "editor/LevelEditor.h"

#include "engine/Color.h"
#include "engine/Databases.h"
#include "engine/Error.h"
#include "engine/Paths.h"
#include "engine/Timer.h"
#include "engine/Translate.h"
#include "engine/Video.h"
#include "play/LevelLibrary.h"

#include <exception>
#include <filesystem>
#include <string>

void LevelEditor::startNaming(Naming what) {
  if (what == Naming::None) return;
  releaseInput();
  naming_ = what;
  nameField_.set_text(what == Naming::Rename ? shownLevelName(levelName) : "");
  Zeni::start_text_input();
}

void LevelEditor::on_text_input(const std::string &text) {
  if (naming_ != Naming::None) nameField_.type(text);
}

bool LevelEditor::namingKey(const Zeni::Key_Event &event) {
  if (naming_ == Naming::None) {
    // The release of the key that ended the typing is the typing's: an
    // Escape that cancels does not also leave the editor.
    if (event.pressed || event.sym != namingEndKey_) return false;
    namingEndKey_ = 0;
    return true;
  }
  // Held modifiers are still tracked by the key handler.
  switch (event.sym) {
  case Zeni::Key::LCtrl:
  case Zeni::Key::RCtrl:
  case Zeni::Key::LShift:
  case Zeni::Key::RShift:
    return false;
  default:
    break;
  }
  switch (nameField_.on_key(event)) {
  case Zeni::Text_Field::Key_Result::Accepted:
    finishNaming();
    if (naming_ == Naming::None) namingEndKey_ = event.sym;
    break;
  case Zeni::Text_Field::Key_Result::Cancelled:
    naming_ = Naming::None;
    namingEndKey_ = event.sym;
    Zeni::stop_text_input();
    break;
  default:
    break;
  }
  // Every other key is part of the typing (its letter arrives as text).
  return true;
}

void LevelEditor::finishNaming() {
  const std::string inFile = levelNameForFile(nameField_.text());
  if (inFile.empty()) {
    // TRANSLATORS: the editor's notice when Return is pressed on an empty name.
    notify(Zeni::tr("A level needs a name."), true);
    return;
  }
  const Naming what = naming_;
  naming_ = Naming::None;
  Zeni::stop_text_input();
  if (what == Naming::NewLevel) {
    makeNewLevel(nameField_.text());
    return;
  }
  if (inFile == levelName) return;
  levelName = inFile;
  modified = true;
  // TRANSLATORS: the editor's notice after the level's name was changed; {0} is the new name.
  notify(Zeni::fill(Zeni::tr("The level is now called {0}."), {shownLevelName(levelName)}), false);
}

void LevelEditor::makeNewLevel(const std::string &name) {
  std::string folder;
  bool inPack = false;
  if (levelNumber_ == 0) {
    const std::string parent = std::filesystem::path(levelFile_).parent_path().string();
    inPack = isPackFolder(parent);
    if (inPack) folder = parent;
  }
  std::string why;
  try {
    if (folder.empty()) folder = Zeni::own_levels_dir().string();
  } catch (const std::exception &e) {
    why = e.what();
  }
  const std::string path = why.empty() ? createLevel(folder, name, inPack, why) : "";
  if (path.empty()) {
    // TRANSLATORS: {0} is the name typed, {1} why the level was not made.
    notify(Zeni::fill(Zeni::tr("Could not make the level {0}: {1}"), {Zeni::quoted(name), why}), true);
    return;
  }
  openFile(path);
  // TRANSLATORS: the editor's notice after Ctrl+N; {0} is the new level's file.
  notify(Zeni::fill(Zeni::tr("New level in {0}"), {Zeni::quoted(path)}), false);
}

void LevelEditor::renderNaming() const {
  if (naming_ == Naming::None) return;
  Zeni::Video &video = Zeni::get_Video();
  const Zeni::Font &font = Zeni::get_Fonts()["titleButton"];
  const Zeni::Font &small = Zeni::get_Fonts()["hudSmall"];
  const float left = 150.0f, right = 650.0f, top = 220.0f;
  video.render_rectangle(Zeni::Point2f(left, top), Zeni::Point2f(right, top + 130.0f),
                         Zeni::Color(0.85f, 0.0f, 0.0f, 0.1f));
  const std::string heading = naming_ == Naming::Rename
                                  // TRANSLATORS: over the name field (Ctrl+R); fits 480 px in titleButton.
                                  ? Zeni::tr("The level's name")
                                  // TRANSLATORS: over the name field (Ctrl+N); fits 480 px in titleButton.
                                  : Zeni::tr("Name of the new level");
  font.render_text(heading, Zeni::Point2f(400.0f, top + 12.0f), Zeni::Color(), Zeni::Justify::Center);
  nameField_.render("titleButton", Zeni::Point2f(left + 20.0f, top + 45.0f),
                    Zeni::Point2f(right - 20.0f, top + 85.0f), Zeni::get_Timer().get_time_ms());
  // TRANSLATORS: under the name field; fits 480 px in hudSmall.
  small.render_text(Zeni::tr("Return: take it    Escape: cancel"), Zeni::Point2f(400.0f, top + 100.0f),
                    Zeni::Color(), Zeni::Justify::Center);
}
