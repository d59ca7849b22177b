/*
 * Builds an armed agent with a slug stored inside and steers it through control flags. Each step,
 * pursue first keeps agents apart, then considers an attack, and only then, once the current
 * interval has run out, picks a new movement. An earlier stage can end the step, so the order sets
 * the priority. Boss shares this path with its own Tactics.
 */
#include "characters/Enemy.h"

#include "characters/BrainSlug.h"
#include "characters/Person.h"
#include "world/Collision.h"

#include <cstdlib>

Enemy::Enemy(const Vector2 &position) {
  kind = EnemyKind;
  controls.fill(false);
  body = std::make_unique<Person>(position);
  storedBody = std::make_unique<BrainSlug>(position);
  storedBody->setLayerColour(0, "red");
  humanBody = true;
  body->textureNames[0] = "";
  body->textureNames[1] = "AgentStill";
  body->baseName = "Agent";
  jumpVelocity = -400.0f;
  walkSpeed = 200.0f;
  init(position);
  weapon = std::make_unique<Weapon>(colourIndex, ref(), kind);
  placeAttachments();
  decisionTimer = 0.0f;
}

void Enemy::behave(const std::vector<std::unique_ptr<Platform>> &,
                   const std::vector<std::unique_ptr<Player>> &characters, Player &player, float dt) {
  pursue(characters, player, dt, Tactics{1.0f, 20.0f, false});
}

void Enemy::pursue(const std::vector<std::unique_ptr<Player>> &characters, Player &player, float dt,
                   const Tactics &tactics) {
  decisionTimer += dt;
  fireTimer += dt;
  active = player.distanceTo(*this) < 1000.0f;
  if (!active) return;

  if ((controls[Left] || controls[Right]) && lastPosition == body->position) controls[Jump] = true;

  const float x = body->position.x;
  const float y = body->position.y;
  const float w = body->size.x;
  const float g = body->acceleration.y;

  // The first agent in list order closer than a body's width; the play
  // state's index offers only those near enough, in list order.
  const auto tooClose = [&](const Player *other) {
    if (!other || other == this || other->kind != EnemyKind) return false;
    return other->body->health > 0 && other->distanceTo(*this) < w;
  };
  const Player *close = nullptr;
  // The query returns positions in the character list, so the index is used only when the sizes
  // agree; otherwise the whole list is searched.
  if (nearbyAgents && nearbyAgents->size() == characters.size()) {
    thread_local std::vector<std::size_t> near;
    nearbyAgents->query(Box::at(body->position).grown(w), near);
    for (std::size_t i : near) {
      if (!tooClose(characters[i].get())) continue;
      close = characters[i].get();
      break;
    }
  } else {
    for (const auto &other : characters) {
      if (!tooClose(other.get())) continue;
      close = other.get();
      break;
    }
  }
  if (close) {
    const bool otherOnLeft = close->body->position.x < x;
    controls[Right] = otherOnLeft;
    controls[Left] = !otherOnLeft;
    return;
  }

  const Vector2 target = player.body->position;
  // An attack needs the delay to have passed, the player's height within levelRange, and no
  // overlap between the two bodies.
  if (fireTimer > tactics.fireDelay && target.y - tactics.levelRange < y &&
      target.y + tactics.levelRange > y && !Collision(*player.body, *body, 0.0f).collided) {
    fireTimer = 0.0f;
    const bool faceLeft = target.x <= x;
    body->flipped = faceLeft;
    if (weapon) weapon->flipped = faceLeft;
    controls[Fire] = true;
    // Restarting the timer with a one-second interval makes the check below return, so Fire and
    // the chosen direction stay set until the next decision.
    decisionTimer = 0.0f;
    decisionInterval = 1.0f;
    bool goLeft;
    if (tactics.chargeAtPlayer)
      goLeft = !(target.x > x);
    else
      goLeft = std::rand() % 2 == 0;
    controls[Left] = goLeft;
    controls[Right] = !goLeft;
  }

  if (!(decisionInterval < decisionTimer)) return;
  controls[Left] = controls[Right] = controls[Up] = controls[Down] = controls[Fire] = false;
  decisionTimer = 0.0f;

  const auto moveTowardsPlayer = [&] {
    const bool goRight = target.x > x;
    controls[Right] = goRight;
    controls[Left] = !goRight;
  };

  if (target.y < y && player.body->ground != nullptr) {
    const GameObject &p = *player.body->ground;
    // When the platform cannot be reached by jumping, the agent stands still, because the movement
    // controls were just cleared.
    if (!jumpClears(p)) return;
    // The edges are widened by half the agent's width so that its whole body clears the platform.
    // A platform at 500, 100 wide, and an agent 50 wide give 425 and 575.
    const float left = p.position.x - p.size.x / 2.0f - w / 2.0f;
    const float right = p.position.x + p.size.x / 2.0f + w / 2.0f;
    if (p.position.x > x && left < x) {
      // From x = 450 the way out to 425 is 25 pixels, 0.125 seconds at speed 200.
      decisionInterval = (x - left) / walkSpeed;
      controls[Left] = true;
    } else if (p.position.x <= x && right > x) {
      decisionInterval = (right - x) / walkSpeed;
      controls[Right] = true;
    } else if ((left >= x && left - 10.0f < x) || (right <= x && right + 10.0f > x)) {
      // Speed over gravity is the time to the top of the jump: 400 upwards against 800 gives half
      // a second. This case covers the ten pixels just outside either edge.
      decisionInterval = -jumpVelocity / g;
      controls[Jump] = true;
    } else if (left > x) {
      decisionInterval = (left - x) / walkSpeed;
      controls[Right] = true;
    } else if (right < x) {
      decisionInterval = (x - right) / walkSpeed;
      controls[Left] = true;
    }
  } else if (target.y < y) {
    decisionInterval = 1.0f;
    // With the player airborne there is no platform to aim for, so the agent jumps if it can and
    // heads straight for the player.
    if (body->ground != nullptr) controls[Jump] = true;
    moveTowardsPlayer();
  } else {
    decisionInterval = 1.0f;
    moveTowardsPlayer();
  }
}
