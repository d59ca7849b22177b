#include "play/GameOver.h"

#include "engine/Styled_Text.h"
#include "engine/Translate.h"
#include "engine/Video.h"
#include "engine/Widget.h"
#include "play/ResultsPanel.h"

GameOver::GameOver(std::string textureName_) : textureName(std::move(textureName_)) {
  if (textureName == "Lose")
    cue.set_buffer("GameLost");
  else
    cue.set_buffer("LevelWon");
  cue.play();
}

GameOver::~GameOver() = default;

namespace {

struct Words {
  std::string headline, line;
  Zeni::Color colour;
};

// The words of each picture, laid over it in the places the picture had them.
Words wordsOf(const std::string &picture) {
  if (picture == "Lose")
    // TRANSLATORS: the headline of the defeat picture, in capitals; fits 740 px in endHeadline.
    return {Zeni::tr("YOU DIED"),
            // TRANSLATORS: under the defeat picture's headline; fits 740 px in endLine.
            Zeni::tr("The agents have caught the slug."), Zeni::Color(1.0f, 1.0f, 0.29f, 0.29f)};
  if (picture == "LevelComplete")
    // TRANSLATORS: the headline of the picture between levels, in capitals; fits 760 px in endHeadline.
    return {Zeni::tr("LEVEL COMPLETE"),
            // TRANSLATORS: under the headline between levels; fits 740 px in endLine.
            Zeni::tr("The boss is down. The city lies ahead."), Zeni::Color(1.0f, 0.714f, 1.0f, 0.416f)};
  if (picture == "YouWin")
    // TRANSLATORS: the headline of the victory picture, in capitals; fits 740 px in endHeadline.
    return {Zeni::tr("YOU WIN!"),
            // TRANSLATORS: under the victory picture's headline; fits 740 px in endLine.
            Zeni::tr("The city belongs to the slugs now."), Zeni::Color(1.0f, 1.0f, 0.882f, 0.29f)};
  return {};
}

} // namespace

void GameOver::render() {
  Zeni::get_Video().render_image(textureName, Zeni::Point2f(0.0f, 0.0f), Zeni::Point2f(800.0f, 600.0f), 0.0f,
                                 1.0f, Zeni::Point2f(0.0f, 0.0f), false, Zeni::Color());
  const Words words = wordsOf(textureName);
  // The run's figures, in the band between the words and the scene.
  if (run && textureName == "LevelComplete")
    drawLevelResults(*run, saveProblem);
  else if (run)
    drawRunTotals(*run, textureName == "YouWin");
  if (words.headline.empty()) return;
  Zeni::Text_Style headline;
  headline.font = "endHeadline";
  headline.color = words.colour;
  headline.outline_width = 1.5f;
  headline.outline = Zeni::Color(1.0f, 0.0f, 0.0f, 0.0f);
  headline.shadow = Zeni::Point2f(4.0f, 4.0f);
  Zeni::draw_styled_text(words.headline, Zeni::Point2f(400.0f, 120.0f), Zeni::Justify::Center, headline);
  Zeni::Text_Style line;
  line.font = "endLine";
  line.color = Zeni::Color(1.0f, 0.941f, 0.941f, 0.941f);
  Zeni::draw_styled_text(words.line, Zeni::Point2f(400.0f, 168.0f), Zeni::Justify::Center, line);
  Zeni::Text_Style prompt;
  prompt.font = "endContinue";
  // TRANSLATORS: at the foot of the defeat, level-complete and victory pictures; fits 760 px in endContinue.
  Zeni::draw_styled_text(Zeni::tr("Press Return to continue"), Zeni::Point2f(400.0f, 588.0f),
                         Zeni::Justify::Center, prompt);
}

// Press and release are not told apart: whichever comes first removes the
// picture.
void GameOver::on_key(const Zeni::Key_Event &event) {
  if (event.sym == Zeni::Key::Return) Zeni::get_Game().pop_state();
}
