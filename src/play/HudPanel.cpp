#include "play/HudPanel.h"

#include "engine/Color.h"
#include "engine/Databases.h"
#include "engine/Translate.h"
#include "engine/Video.h"
#include "play/PlayState.h"
#include "world/WeaponKind.h"

#include <algorithm>
#include <string>

namespace {

using Zeni::Color;
using Zeni::Point2f;

constexpr float panelLeft = 8.0f;
constexpr float panelTop = 8.0f;
constexpr float panelWidth = 244.0f;
constexpr float barLeft = panelLeft + 84.0f;
constexpr float barWidth = 100.0f;
constexpr float barHeight = 9.0f;

const Color panelShade(0.55f, 0.02f, 0.02f, 0.06f);
const Color barTrack(0.8f, 0.12f, 0.12f, 0.14f);
const Color hostRed(1.0f, 0.93f, 0.22f, 0.2f);
const Color slugGreen(1.0f, 0.36f, 0.86f, 0.32f);
const Color dimText(1.0f, 0.7f, 0.7f, 0.72f);
const Color bossGold(1.0f, 1.0f, 0.78f, 0.16f);

float fraction(int health, int maximum) {
  if (maximum <= 0) return 0.0f;
  return std::clamp(static_cast<float>(health) / static_cast<float>(maximum), 0.0f, 1.0f);
}

// One labelled bar: "Host" [=====   ] 60/80.
void healthRow(const Zeni::Font &font, float top, const std::string &label, int health, int maximum,
               const Color &colour) {
  Zeni::Video &video = Zeni::get_Video();
  const float h = font.get_text_height();
  font.render_text(label, Point2f(panelLeft + 8.0f, top), Color());
  const float barTop = top + (h - barHeight) / 2.0f;
  video.render_rectangle(Point2f(barLeft, barTop), Point2f(barLeft + barWidth, barTop + barHeight), barTrack);
  const float filled = barWidth * fraction(health, maximum);
  if (filled > 0.0f)
    video.render_image("HealthBar", Point2f(barLeft, barTop), Point2f(barLeft + filled, barTop + barHeight),
                       0.0f, 1.0f, Point2f(barLeft, barTop), false, colour);
  font.render_text(std::to_string(std::max(health, 0)) + "/" + std::to_string(maximum),
                   Point2f(barLeft + barWidth + 6.0f, top), Color());
}

// The weapon's picture fitted into a box of the given size, its shape kept.
void weaponPicture(int kind, float left, float top, float width, float height) {
  const bool wide = kind == WeaponKind::BigGun; // 80 x 40; the others are square
  const float aspect = wide ? 2.0f : 1.0f;
  float w = width;
  float h = w / aspect;
  if (h > height) {
    h = height;
    w = h * aspect;
  }
  const float x = left + (width - w) / 2.0f;
  const float y = top + (height - h) / 2.0f;
  Zeni::get_Video().render_image(WeaponKind::name(kind), Point2f(x, y), Point2f(x + w, y + h), 0.0f, 1.0f,
                                 Point2f(x, y), false, Color());
}

std::string slugLabel() {
  // TRANSLATORS: the HUD panel, before the slug's own health bar; fits 76 px in hudSmall.
  return Zeni::tr("Slug");
}

void bossBar(const Player &boss) {
  Zeni::Video &video = Zeni::get_Video();
  const Zeni::Font &font = Zeni::get_Fonts()["hudSmall"];
  // Between the panel and the "Points:" line, clear of the ground and of
  // the fight itself.
  const float width = 320.0f;
  const float left = 268.0f;
  const float height = 12.0f;
  const float h = font.get_text_height();
  const float top = panelTop + 8.0f + h + 3.0f;
  video.render_rectangle(Point2f(left - 8.0f, panelTop), Point2f(left + width + 8.0f, top + height + 7.0f),
                         panelShade);
  // TRANSLATORS: over the boss's health bar; fits 250 px in hudSmall.
  font.render_text(Zeni::tr("Boss"), Point2f(left, top - h - 3.0f), Color());
  const SpriteObject &body = *boss.body;
  font.render_text(std::to_string(std::max(body.health, 0)) + "/" + std::to_string(body.maxHealth),
                   Point2f(left + width, top - h - 3.0f), Color(), Zeni::Justify::Right);
  video.render_rectangle(Point2f(left, top), Point2f(left + width, top + height), barTrack);
  const float filled = width * fraction(body.health, body.maxHealth);
  if (filled > 0.0f)
    video.render_image("HealthBar", Point2f(left, top), Point2f(left + filled, top + height), 0.0f, 1.0f,
                       Point2f(left, top), false, bossGold);
}

} // namespace

const Player *awakeBoss(const PlayState &state) {
  for (const Player *boss : state.bosses())
    if (boss->body->health > 0 && state.player->distanceTo(*boss) < bossWakeDistance) return boss;
  return nullptr;
}

std::string weaponDisplayName(int kind) {
  switch (kind) {
  // TRANSLATORS: a weapon's name in the HUD panel; fits 150 px in hudSmall.
  case WeaponKind::Uzi:
    return Zeni::tr("Uzi");
  // TRANSLATORS: a weapon's name in the HUD panel; fits 150 px in hudSmall.
  case WeaponKind::LaserGun:
    return Zeni::tr("Laser gun");
  // TRANSLATORS: a weapon's name in the HUD panel; fits 150 px in hudSmall.
  case WeaponKind::Shuriken:
    return Zeni::tr("Shuriken");
  // TRANSLATORS: a weapon's name in the HUD panel; fits 150 px in hudSmall.
  case WeaponKind::BigGun:
    return Zeni::tr("Big gun");
  default:
    return "";
  }
}

void drawHudPanel(const Player &player, const Player *boss) {
  Zeni::Video &video = Zeni::get_Video();
  const Zeni::Font &font = Zeni::get_Fonts()["hudSmall"];
  const float h = font.get_text_height();
  const float rowGap = h + 4.0f;
  const float weaponRow = 34.0f;
  const bool inHost = player.humanBody && player.storedBody;
  const int rows = inHost ? 2 : 1;
  const float bottom = panelTop + 6.0f + weaponRow + 4.0f + rows * rowGap + 2.0f;
  video.render_rectangle(Point2f(panelLeft, panelTop), Point2f(panelLeft + panelWidth, bottom), panelShade);

  const float top = panelTop + 6.0f;
  if (player.weapon) {
    weaponPicture(player.weapon->kind, panelLeft + 6.0f, top, 48.0f, weaponRow);
    font.render_text(weaponDisplayName(player.weapon->kind), Point2f(barLeft, top + (weaponRow - h) / 2.0f),
                     Color());
  } else {
    // TRANSLATORS: the HUD panel of a player without a weapon; fits 204 px in hudSmall.
    const std::string none = inHost ? Zeni::tr("No weapon") : Zeni::tr("No weapon: take a host");
    font.render_text(none, Point2f(panelLeft + 8.0f, top + (weaponRow - h) / 2.0f), dimText);
  }

  float row = top + weaponRow + 4.0f;
  if (inHost) {
    // TRANSLATORS: the HUD panel, before the host body's health bar; fits 76 px in hudSmall.
    healthRow(font, row, Zeni::tr("Host"), player.body->health, player.body->maxHealth, hostRed);
    row += rowGap;
    healthRow(font, row, slugLabel(), player.storedBody->health, player.storedBody->maxHealth, slugGreen);
  } else {
    healthRow(font, row, slugLabel(), player.body->health, player.body->maxHealth, slugGreen);
  }

  if (boss) bossBar(*boss);
}
