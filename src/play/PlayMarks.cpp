/*
 * Draws the cues for finding the bare slug and its next host. PlayState::render passes a target to
 * the arrow only when one is found, and draws the ring before the player, so the slug covers it.
 */
#include "play/PlayMarks.h"

#include "engine/Color.h"
#include "engine/Video.h"
#include "play/LatchReach.h"
#include "play/PlayState.h"

#include <cmath>

namespace {

using Zeni::Point2f;

// Faint: the slug is found, and still plainly blinking.
constexpr float outlineAlpha = 0.7f;

} // namespace

const Player *markedLeapTarget(const PlayState &state) {
  const Player &player = *state.player;
  // PlayState::latchStep also stops for a host or a leap under way and makes the same latchTarget
  // call; change both together, or the arrow and the key disagree.
  if (player.humanBody || player.leapTarget || player.body->health <= 0) return nullptr;
  return latchTarget(player, state.characters);
}

void drawLeapTargetMark(const Player &target, float time) {
  const SpriteObject &body = *target.body;
  const float bob = 4.0f * std::sin(time * 6.0f);
  const float x = body.position.x;
  // With bob between -4 and 4, the arrow's lower edge floats 2 to 10 pixels above the body's top.
  const float bottom = body.position.y - body.size.y / 2.0f - 6.0f + bob;
  Zeni::get_Video().render_image("LeapMarker", Point2f(x - 15.0f, bottom - 29.0f), Point2f(x + 15.0f, bottom),
                                 0.0f, 1.0f, Point2f(x, bottom), false, Zeni::Color());
}

void drawSlugFinder(const Player &player, bool shown) {
  if (player.humanBody) return;
  const SpriteObject &body = *player.body;
  Zeni::Video &video = Zeni::get_Video();
  const Point2f feet(body.position.x, body.position.y + body.size.y / 2.0f);
  video.render_image("SlugMarker", Point2f(feet.x - 22.0f, feet.y - 7.0f),
                     Point2f(feet.x + 22.0f, feet.y + 6.0f), 0.0f, 1.0f, feet, false, Zeni::Color());
  // The ring stays through the blink; at a hurtTimer of 0.6, say, playerShown is false and the
  // outline follows.
  if (shown) return;
  const Point2f upperLeft(body.position.x - body.size.x / 2.0f, body.position.y - body.size.y / 2.0f);
  const Point2f lowerRight(body.position.x + body.size.x / 2.0f, body.position.y + body.size.y / 2.0f);
  video.render_image("SlugOutline", upperLeft, lowerRight, body.angle, 1.0f,
                     Point2f(body.position.x, body.position.y), body.flipped,
                     Zeni::Color(outlineAlpha, 1.0f, 1.0f, 1.0f));
}
