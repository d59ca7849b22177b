#include "game/TitleState.h"

#include "editor/EditorHistories.h"
#include "editor/EditorNotices.h"
#include "editor/FrameClock.h"
#include "editor/LevelEditor.h"
#include "engine/Databases.h"
#include "engine/Error.h"
#include "engine/Sound.h"
#include "engine/Styled_Text.h"
#include "engine/Timer.h"
#include "engine/Translate.h"
#include "engine/Video.h"
#include "game/Instructions.h"
#include "game/LevelBrowser.h"
#include "game/RecordsScreen.h"
#include "play/CampaignRun.h"
#include "play/OptionsState.h"
#include "play/PlayClock.h"
#include "play/PlayState.h"
#include "play/Progress.h"

#include <initializer_list>
#include <iostream>
#include <memory>
#include <vector>

using Zeni::Point2f;

// Color takes its alpha first, so 1, 0, 0, 0 is the opaque black of the label; the default Color()
// is the white background.
TitleState::Menu_Button::Menu_Button(const Point2f &upper_left, const Point2f &lower_right,
                                     const std::string &label)
    : Zeni::Text_Button(upper_left, lower_right, Zeni::Color(), "titleButton", label,
                        Zeni::Color(1.0f, 0.0f, 0.0f, 0.0f)) {}

// Runs only while the button is not held; likewise, dragging the pointer off a held button does
// not call on_unhover.
void TitleState::Menu_Button::on_hover() {
  set_bg_color(Zeni::get_Colors()["red"]);
}
void TitleState::Menu_Button::on_unhover() {
  set_bg_color(Zeni::get_Colors()["white"]);
}
void TitleState::Menu_Button::on_press() {
  Zeni::Text_Button::on_press();
  clickSound.set_buffer("Click");
  clickSound.play();
}

TitleState::Play_Button::Play_Button()
    : Menu_Button(Point2f(50.0f, 330.0f), Point2f(200.0f, 380.0f),
                  // TRANSLATORS: title menu button; fits 144 px in titleButton.
                  Zeni::tr("Play")) {}

void TitleState::Play_Button::on_accept() {
  Zeni::get_Game().push_state(std::make_shared<PlayState>(1, 0));
}

TitleState::Instructions_Button::Instructions_Button()
    : Menu_Button(Point2f(50.0f, 400.0f), Point2f(200.0f, 450.0f),
                  // TRANSLATORS: title menu button; fits 144 px in titleButton.
                  Zeni::tr("Instructions")) {}

void TitleState::Instructions_Button::on_accept() {
  Zeni::get_Game().push_state(std::make_shared<Instructions>());
}

TitleState::Editor_Button::Editor_Button()
    : Menu_Button(Point2f(50.0f, 470.0f), Point2f(200.0f, 520.0f),
                  // TRANSLATORS: title menu button; fits 144 px in titleButton.
                  Zeni::tr("Level Editor")) {}

void TitleState::Editor_Button::on_accept() {
  Zeni::get_Game().push_state(std::make_shared<LevelEditor>(1));
}

TitleState::Quit_Button::Quit_Button()
    : Menu_Button(Point2f(50.0f, 540.0f), Point2f(200.0f, 590.0f),
                  // TRANSLATORS: title menu button; fits 144 px in titleButton.
                  Zeni::tr("Quit")) {}

// The same path as the window's close request.
void TitleState::Quit_Button::on_accept() {
  // When this is thrown from on_mouse_button no other button misses the release, as Quit is served
  // last.
  throw Zeni::Quit_Event();
}

TitleState::Continue_Button::Continue_Button()
    // TRANSLATORS: a title button above Play: the highest level reached; fits 140 px in titleButton.
    : Menu_Button(Point2f(50.0f, 260.0f), Point2f(200.0f, 310.0f), Zeni::tr("Continue")) {}

void TitleState::Continue_Button::on_accept() {
  auto play = std::make_shared<PlayState>(level, 0);
  play->run = std::make_shared<CampaignRun>(level);
  Zeni::get_Game().push_state(play);
}

TitleState::Levels_Button::Levels_Button()
    // TRANSLATORS: a title button: the level choice; fits 110 px in titleButton.
    : Menu_Button(Point2f(404.0f, 12.0f), Point2f(524.0f, 52.0f), Zeni::tr("Levels")) {}

void TitleState::Levels_Button::on_accept() {
  Zeni::get_Game().push_state(std::make_shared<LevelBrowser>());
}

TitleState::Records_Button::Records_Button()
    // TRANSLATORS: a title button: the best runs; fits 110 px in titleButton.
    : Menu_Button(Point2f(532.0f, 12.0f), Point2f(652.0f, 52.0f), Zeni::tr("Records")) {}

void TitleState::Records_Button::on_accept() {
  Zeni::get_Game().push_state(std::make_shared<RecordsScreen>());
}

TitleState::Options_Button::Options_Button()
    // TRANSLATORS: a title button; fits 110 px in titleButton.
    : Menu_Button(Point2f(660.0f, 12.0f), Point2f(780.0f, 52.0f), Zeni::tr("Options")) {}

void TitleState::Options_Button::on_accept() {
  Zeni::get_Game().push_state(std::make_shared<OptionsState>());
}

TitleState::TitleState()
    : playClock_(std::make_shared<PlayClock>()), editorClock_(std::make_shared<FrameClock>()),
      editorLeft_(std::make_shared<EditorNotices>()), editorHistories_(std::make_shared<EditorHistories>()) {
  Zeni::Sound &sound = Zeni::get_Sound();
  sound.set_BGM_looping(true);
  sound.set_BGM("sounds/BackgroundMusic.ogg");
  sound.play_BGM();
  refreshProgress();
  const ProgressRead progress = readProgress();
  if (!progress.problem.empty()) std::cerr << progress.problem << '\n';
}

void TitleState::refreshProgress() {
  continueButton.level = readProgress().reached;
  continueShown_ = continueButton.level > 1;
  std::vector<Zeni::Widget_Button *> items;
  if (continueShown_) items.push_back(&continueButton);
  for (Zeni::Widget_Button *b : std::initializer_list<Zeni::Widget_Button *>{
           &playButton, &instructionsButton, &editorButton, &quitButton, &levelsButton, &recordsButton,
           &optionsButton})
    items.push_back(b);
  // The focus starts on Continue when there is one.
  focus.set_items(items, 0);
}

void TitleState::on_uncovered() {
  refreshProgress();
}

// The music keeps playing; it belongs to the engine.
TitleState::~TitleState() = default;

void TitleState::perform_logic() {
  Zeni::Sound &sound = Zeni::get_Sound();
  // Without this return the track would be set and played anew at every step.
  if (sound.BGM_path() == "sounds/BackgroundMusic.ogg") return;
  sound.set_BGM_looping(true);
  sound.set_BGM("sounds/BackgroundMusic.ogg");
  sound.play_BGM();
}

void TitleState::renderContinueBacking() const {
  // The picture's dark panel behind the four (x 30 to 220) fades in from
  // nothing at y 312 to 0.45 black at y 355; the backing continues it upward,
  // so that Continue stands on the same panel. In its fade the backing
  // gives what the fade lacks.
  constexpr float left = 30.0f, right = 220.0f, top = 245.0f, fadeTop = 312.0f, fadeBottom = 355.0f;
  constexpr float opacity = 0.45f;
  Zeni::Video &video = Zeni::get_Video();
  video.render_rectangle(Point2f(left, top), Point2f(right, fadeTop), Zeni::Color(opacity, 0.0f, 0.0f, 0.0f));
  constexpr int strips = 9;
  for (int i = 0; i < strips; ++i) {
    const float y0 = fadeTop + (fadeBottom - fadeTop) * static_cast<float>(i) / strips;
    const float y1 = fadeTop + (fadeBottom - fadeTop) * static_cast<float>(i + 1) / strips;
    const float picture = opacity * (static_cast<float>(i) + 0.5f) / strips;
    const float alpha = 1.0f - (1.0f - opacity) / (1.0f - picture);
    video.render_rectangle(Point2f(left, y0), Point2f(right, y1), Zeni::Color(alpha, 0.0f, 0.0f, 0.0f));
  }
}

void TitleState::render() {
  Zeni::get_Video().render_image("TitleScreen", Point2f(0.0f, 0.0f), Point2f(800.0f, 600.0f), 0.0f, 1.0f,
                                 Point2f(0.0f, 0.0f), false, Zeni::Color());
  Zeni::Text_Style tagline;
  tagline.font = "titleTagline";
  tagline.color = Zeni::Color(0.9f, 0.957f, 0.91f, 1.0f);
  tagline.letter_spacing = 5.0f;
  // TRANSLATORS: the tag line under the game's name on the title picture, in capitals; fits 600 px in
  // titleTagline with 5 px between letters.
  Zeni::draw_styled_text(Zeni::tr("A BRAIN SLUG'S REVENGE"), Point2f(470.0f, 196.0f), Zeni::Justify::Center,
                         tagline);
  if (continueShown_) renderContinueBacking();
  playButton.render();
  instructionsButton.render();
  editorButton.render();
  quitButton.render();
  if (continueShown_) continueButton.render();
  levelsButton.render();
  recordsButton.render();
  optionsButton.render();
  focus.render();
  editorLeft_->render(Zeni::get_Timer().get_time_ms(), 10.0f, 800.0f);
}

void TitleState::on_covered() {
  lendTo(Zeni::get_Game().top_state());
}

void TitleState::lendTo(const Zeni::Gamestate &cover) {
  // The menu stays for the whole run: what must last as long is kept here.
  if (auto *play = dynamic_cast<PlayState *>(cover.get())) play->playClock = playClock_;
  if (const auto editor = std::dynamic_pointer_cast<LevelEditor>(cover)) {
    editor->editorClock = editorClock_;
    editor->leavingNotices = editorLeft_;
    editor->shareHistories(editorHistories_);
    const std::weak_ptr<LevelEditor> weak = editor;
    editor->browseLevels = [weak] { Zeni::get_Game().push_state(std::make_shared<LevelBrowser>(weak)); };
  }
}

void TitleState::on_drop_file(const std::string &path) {
  auto browser = std::make_shared<LevelBrowser>();
  Zeni::get_Game().push_state(browser);
  browser->showDropped(path);
}

void TitleState::on_key(const Zeni::Key_Event &event) {
  playButton.on_key(event.sym, event.pressed);
  instructionsButton.on_key(event.sym, event.pressed);
  editorButton.on_key(event.sym, event.pressed);
  quitButton.on_key(event.sym, event.pressed);
  if (continueShown_) continueButton.on_key(event.sym, event.pressed);
  levelsButton.on_key(event.sym, event.pressed);
  recordsButton.on_key(event.sym, event.pressed);
  optionsButton.on_key(event.sym, event.pressed);
  focus.on_key(event);
}

void TitleState::on_mouse_motion(const Zeni::Mouse_Motion_Event &event) {
  const Zeni::Point2i pos(event.x, event.y);
  playButton.on_mouse_motion(pos);
  instructionsButton.on_mouse_motion(pos);
  editorButton.on_mouse_motion(pos);
  quitButton.on_mouse_motion(pos);
  if (continueShown_) continueButton.on_mouse_motion(pos);
  levelsButton.on_mouse_motion(pos);
  recordsButton.on_mouse_motion(pos);
  optionsButton.on_mouse_motion(pos);
  focus.on_mouse_motion(pos);
}

void TitleState::on_mouse_button(const Zeni::Mouse_Button_Event &event) {
  const Zeni::Point2i pos(event.x, event.y);
  playButton.on_mouse_button(pos, event.pressed, event.button);
  instructionsButton.on_mouse_button(pos, event.pressed, event.button);
  editorButton.on_mouse_button(pos, event.pressed, event.button);
  quitButton.on_mouse_button(pos, event.pressed, event.button);
  if (continueShown_) continueButton.on_mouse_button(pos, event.pressed, event.button);
  levelsButton.on_mouse_button(pos, event.pressed, event.button);
  recordsButton.on_mouse_button(pos, event.pressed, event.button);
  optionsButton.on_mouse_button(pos, event.pressed, event.button);
}
