/*
 * Moves a character by its control flags or by a leap, and swaps it between its own body and a
 * host's. update() gives a live leap target precedence over the controls, then moves the body; a
 * leap that arrives calls possess(), which parks the old body in storedBody, and leaveHost() puts
 * it back. landOn() supplies the ground without which update() refuses a jump. hurtTimer is shared
 * by hitBy() and touch(): harm needs it above 2.5. placeAttachments() reads the body's current
 * place, so it has to follow the movement or the rider and weapon trail behind.
 */
#include "characters/Player.h"

#include "characters/Boss.h"
#include "characters/BrainSlug.h"
#include "characters/Civilian.h"
#include "characters/Enemy.h"
#include "characters/Person.h"
#include "engine/Databases.h"
#include "engine/Video.h"
#include "world/Collision.h"
#include "world/SlotPool.h"

#include <algorithm>
#include <cstdlib>

namespace {
bool isBossAttackFrame(const std::string &frame) {
  return frame == "Boss1Jump" || frame == "Boss1Attack";
}

void drawBar(float left, float top, float right, float bottom, const char *colour) {
  Zeni::get_Video().render_image("HealthBar", Zeni::Point2f(left, top), Zeni::Point2f(right, bottom), 0.0f,
                                 1.0f, Zeni::Point2f(left, top), false, Zeni::get_Colors()[colour]);
}

// Never destroyed: a character may go with a static owner at exit.
SlotPool &characterPool() {
  // Slots take the largest of the three derived classes, which also covers a plain Player, since a
  // base is no larger than what derives from it.
  static SlotPool &pool =
      *std::make_unique<SlotPool>(std::max({sizeof(Civilian), sizeof(Enemy), sizeof(Boss)})).release();
  return pool;
}
} // namespace

void *Player::operator new(std::size_t size, std::align_val_t alignment) {
  return characterPool().allocate(size, alignment);
}

void Player::operator delete(void *p, std::size_t size, std::align_val_t alignment) noexcept {
  characterPool().release(p, size, alignment);
}

const char *Player::colourName(int index) {
  static const char *const names[] = {"red", "yellow", "black", "orange"};
  return index >= 0 && index < 4 ? names[index] : "";
}

const char *Player::markName(int index) {
  static const char *const names[] = {"Uzi", "Laser", "Shuriken", "Rocket"};
  return index >= 0 && index < 4 ? names[index] : "";
}

Player::Player(const Vector2 &position) {
  kind = 0;
  body = std::make_unique<BrainSlug>(position);
  storedBody = nullptr;
  humanBody = false;
  // humanBody is already false here, so the colour drawn by init() is only stored and the slug's
  // layers stay untouched.
  init(position);
  jumpVelocity = -550.0f;
  walkSpeed = 300.0f;
  active = true;
}

Player::~Player() = default;

void Player::init(const Vector2 &position) {
  // The integer division makes the draw uneven: 0 and 1 give 0, 2 and 3 give 1, 4 and 5 give 2,
  // but 6 alone gives 3, so the last colour comes half as often.
  setColour((std::rand() % 7) / 2);
  decisionInterval = 0.0f;
  decisionTimer = 0.0f;
  fireTimer = 2.0f;
  hurtTimer = 0.0f;
  lastPosition = position;
  leapTarget.reset();
  weapon.reset();
  toRemove = false;
  attackTimer = 0.0f;
  controls.fill(false);
}

void Player::setColour(int index) {
  colourIndex = index;
  // Agents and the boss keep their own look and only store the index. Kind, humanBody and body
  // must be set before the call, or the shirt is not tinted.
  if (humanBody && kind != EnemyKind && kind != BossKind && index >= 0 && index <= 3 && body) {
    body->setLayerColour(0, colourName(index));
    body->mark = markName(index);
    body->showMark();
  }
}

float Player::distanceTo(const Player &other) const {
  return body->distanceTo(*other.body);
}

bool Player::jumpClears(const GameObject &obj) const {
  const float g = body->acceleration.y;
  // Time to the top of the jump, where the speed reaches zero. With -600 and an acceleration of
  // 500 it is 1.2 s, and the apex lies 360 - 720 = -360, so 360 pixels higher. The test then asks
  // whether the feet at the apex are above the object's top edge. It needs a downward acceleration
  // other than zero.
  const float t = -jumpVelocity / g;
  const float apexY = g * (t * t) / 2.0f + jumpVelocity * t + body->position.y;
  return obj.position.y - obj.size.y / 2.0f > apexY + body->size.y / 2.0f;
}

std::vector<std::unique_ptr<Projectile>> Player::shoot() {
  if (!weapon) return {};
  return weapon->fire();
}

bool Player::landOn(GameObject &platform, float dt) {
  Collision c(*body, platform, dt);
  if (!c.collided) return false;
  // Taken before resolve(), which may change the velocity the landing test needs.
  const Vector2 before = body->velocity;
  c.resolve();
  // Only a falling body on a surface facing mostly upwards gains ground; a wall or a ceiling gives
  // none, so neither can be jumped from.
  if (before.y > 0.0f && c.normal.y < -Sqrt2 / 2.0f) body->ground = &platform;
  return true;
}

void Player::update(float dt) {
  if (!active) return;
  lastPosition = body->position;
  Player *target = leapTarget.get();
  if (target != nullptr && (!target->body || target->body->health <= 0)) target = nullptr;
  if (target != nullptr) {
    leapStep(*target, dt);
  } else if (leapUnderway_) {
    // The target is gone (or dead): the slug carries on through the air as a
    // bare slug and takes its controls again from the next frame.
    leapUnderway_ = false;
    leapTarget.reset();
  } else {
    leapTarget.reset();
    Vector2 v = body->velocity;
    const bool left = controls[Left];
    const bool right = controls[Right];
    if (left && !right) {
      v.x = -walkSpeed;
      body->moving = true;
      body->flipped = true;
    } else if (right && !left) {
      v.x = walkSpeed;
      body->moving = true;
      body->flipped = false;
    } else {
      // No key or both keys stop the sideways motion at once, in the air as well; v.y is kept, so
      // a fall goes on.
      v.x = 0.0f;
      body->moving = false;
    }
    if (controls[Jump]) {
      // The request is used up even in the air, so a press made while falling does not fire on
      // landing.
      controls[Jump] = false;
      if (body->ground != nullptr) {
        body->ground = nullptr;
        body->moving = true;
        // Kept in the field because jumpClears() predicts from it.
        jumpVelocity = humanBody ? -600.0f : -750.0f;
        v.y = jumpVelocity;
      }
    }
    body->velocity = v;
  }
  body->update(dt);
  // A dead character loses its weapon before the weapon's own step below.
  if (body->health <= 0) weapon.reset();
  if (body->expired) toRemove = true;
  if (weapon) weapon->update(dt);
  // Checked after the move, so stepping off an edge clears the ground before the next frame's jump
  // test.
  body->checkGround();
}

void Player::leapStep(Player &target, float dt) {
  // A leap normally lands well within half a second. At long frame times the
  // re-aimed slug can step past the anchor on every frame and circle it for
  // ever, and a platform can stop it short; the player must never be left
  // without control, so a long leap lands once the anchor is within one step,
  // and a leap that still has not landed is dropped.
  constexpr float SettleTime = 2.0f;
  constexpr float GiveUpTime = 5.0f;
  if (!leapUnderway_) leapTime_ = 0.0f;
  leapTime_ += dt;
  const Vector2 anchor = target.riderAnchor();
  const Vector2 d = anchor - body->position;
  const float speed = 2.0f * walkSpeed;
  // Left squared: the arrival test sets it against the plain radius, so a radius of 36 needs the
  // anchor within 6 pixels.
  const float squaredDistance = d.x * d.x + d.y * d.y;
  const float step = speed * dt;
  // At a walk speed of 300 the leap flies at 600, so a 0.05 s frame accepts an anchor up to 30
  // pixels away once the settling time is over.
  const bool withinOneStep = leapTime_ > SettleTime && squaredDistance <= step * step;
  // Squared distance against a radius, as the arrival test has always been.
  if (body->boundingRadius() > squaredDistance || withinOneStep) {
    leapUnderway_ = false;
    // Only marks the target; possess() still reads its body and colour.
    target.toRemove = true;
    possess(target);
    leapTarget.reset();
    return;
  }
  if (leapTime_ > GiveUpTime) {
    leapUnderway_ = false;
    leapTarget.reset();
    return;
  }
  leapUnderway_ = true;
  // Aimed afresh each frame, which follows a moving target and discards the fall gathered since
  // the last step.
  body->velocity = d.normalized() * speed;
}

bool Player::hitBy(Projectile &p) {
  if (p.owner.refersTo(this)) return false;
  if (!Collision(*body, p, 0.0f).collided) return false;
  // Shots of kinds other than 1 leave the timer alone, so several can harm in a row.
  if (hurtTimer > 2.5f) {
    if (kind == PlayerKind) {
      // The host takes the whole hit while it has health, with nothing carried over: 5 health and
      // 20 damage leave -15 and an unhurt slug. Later hits go to the slug.
      if (body->health > 0)
        body->health -= p.damage;
      else if (storedBody)
        storedBody->health -= p.damage;
      else
        body->health -= p.damage;
    } else {
      body->health -= p.ownerKind == PlayerKind ? 2 * p.damage : p.damage;
    }
  }
  if (p.kind != 1) return true;
  // The laser passes through characters and harms each at most every 0.25 s.
  if (hurtTimer > 2.5f) {
    hurtTimer = 2.25f;
    return true;
  }
  return false;
}

void Player::touch(Player &other, float dt) {
  if (!Collision(*body, *other.body, dt).collided) return;
  if (kind == PlayerKind && other.kind == BossKind && hurtTimer > 2.5f) {
    const std::string &bossFrame = other.body->frame();
    if (bossFrame == "Boss1Attack") {
      body->health -= 20;
      hurtTimer = 0.0f;
      return;
    }
    if (bossFrame == "Boss1Jump") {
      body->health -= 10;
      hurtTimer = 0.0f;
      return;
    }
  }
  const SpriteObject &above = *other.body;
  // With y down, this means the other's centre is over a quarter of its height above the slug's:
  // more than 37.5 pixels for a height of 150. It must also be standing on something.
  if (above.position.y + above.size.y / 4.0f < body->position.y && above.ground != nullptr && !humanBody &&
      kind == PlayerKind && hurtTimer > 2.5f) {
    body->health -= other.kind == BossKind ? 20 : 10;
    hurtTimer = 0.0f;
  }
}

bool Player::takeHealthPack(HealthPack &pack) {
  if (kind != PlayerKind) return false;
  if (!Collision(*body, pack, 0.0f).collided) return false;
  if (humanBody && storedBody) {
    SpriteObject &slug = *storedBody;
    // Returning false when both bodies are full leaves the pack unused.
    if (slug.health >= slug.maxHealth && body->health >= body->maxHealth) return false;
    slug.health += pack.healAmount;
    if (slug.health > slug.maxHealth) {
      // The slug heals first and the host gets the rest: a slug at 70 of 80 given 25 keeps 10 and
      // passes on 15.
      const int excess = slug.health - slug.maxHealth;
      slug.health = slug.maxHealth;
      body->health += excess;
      if (body->health > body->maxHealth) body->health = body->maxHealth;
    }
    return true;
  }
  if (body->health >= body->maxHealth) return false;
  body->health += pack.healAmount;
  if (body->health > body->maxHealth) body->health = body->maxHealth;
  return true;
}

void Player::behave(const std::vector<std::unique_ptr<Platform>> &,
                    const std::vector<std::unique_ptr<Player>> &, Player &, float) {}

void Player::possess(Player &target) {
  storedBody = std::move(body);
  storedBody->textureNames[0] = "BrainSlug1";
  // The host is a fresh body built from the target's place and health; the target keeps its own
  // until it is destroyed.
  auto host = std::make_unique<Person>(target.body->position);
  host->health = target.body->health;
  host->maxHealth = target.body->maxHealth;
  body = std::move(host);
  humanBody = true;
  if (kind == PlayerKind) {
    body->textureNames[0] = "PersonWeaponStillShirt";
    body->textureNames[1] = "PersonWeaponStill";
    body->baseName = "PersonWeapon";
  }
  // Follows the body, humanBody and texture changes, because the tint and the mark's picture
  // depend on them; the weapon then takes its type from the index set here.
  setColour(target.colourIndex);
  weapon = std::make_unique<Weapon>(colourIndex, ref(), kind);
}

std::unique_ptr<SpriteObject> Player::leaveHost() {
  if (!humanBody || !storedBody) return nullptr;
  std::unique_ptr<SpriteObject> host = std::move(body);
  body = std::move(storedBody);
  body->velocity = Vector2(0.0f, -350.0f);
  body->rotateTo(0.0f);
  body->ground = nullptr;
  host->textureNames[0] = "PersonStillShirt";
  host->textureNames[1] = "PersonStill";
  host->baseName = "Person";
  // The mark's picture is named after the frame, so it is renewed after the textures change.
  host->showMark();
  humanBody = false;
  weapon.reset();
  return host;
}

Vector2 Player::riderAnchor() const {
  const SpriteObject &b = *body;
  const float r = b.boundingRadius();
  // Set for an upright body, 12 pixels behind the way it faces, then turned with the body's angle
  // below.
  Vector2 v = b.flipped ? Vector2(12.0f, -(r - 7.0f)) : Vector2(-12.0f, -(r - 7.0f));
  if (b.frameIndex == 1 || b.frameIndex == 3) v += b.flipped ? Vector2(-0.5f, 0.5f) : Vector2(0.5f, 0.5f);
  if (isBossAttackFrame(b.frame()))
    v = b.flipped ? v.rotated(-b.angle - Pi / 4.0f) : v.rotated(-b.angle + Pi / 4.0f);
  else
    v = v.rotated(-b.angle);
  return b.position + v;
}

Vector2 Player::weaponPoint() const {
  const float left = body->shape.vertices[0].x;
  const float right = body->shape.vertices[1].x;
  const float y = body->position.y;
  const bool facingLeft = body->flipped;
  Vector2 point;
  switch (colourIndex) {
  case 1:
    point = Vector2(facingLeft ? left - 25.0f : right + 23.0f, y - 21.0f);
    break;
  case 3:
    point = Vector2(facingLeft ? left - 10.0f : right + 8.0f, y - 36.0f);
    break;
  default:
    point = Vector2(facingLeft ? left - 19.0f : right + 17.0f, y - 22.0f);
    break;
  }
  // Draws an agent's weapon in towards its body: facing left, the default 19 pixels beyond the
  // edge become 15.
  if (kind == EnemyKind) point += facingLeft ? Vector2(4.0f, 1.0f) : Vector2(-5.0f, 1.0f);
  return point;
}

void Player::placeAttachments() {
  if (storedBody) {
    storedBody->moveTo(riderAnchor());
    if (isBossAttackFrame(body->frame()))
      storedBody->rotateTo(body->angle);
    else
      storedBody->rotateTo(body->flipped ? body->angle - Pi / 4.0f : body->angle + Pi / 4.0f);
  }
  if (weapon) {
    weapon->moveTo(weaponPoint());
    weapon->flipped = body->flipped;
  }
}

void Player::draw() const {
  body->render();
  if (weapon) weapon->render();
  body->drawExtras();

  const std::vector<Vector2> &v = body->shape.vertices;
  float x = v[0].x;
  float top = v[0].y - 7.0f;
  float width = v[1].x - x;
  const std::string &frame = body->frame();
  if (frame == "Boss1Attack") {
    x += 12.5f;
    width -= 25.0f;
  } else if (frame == "Boss1Jump") {
    // The bar uses a fixed box around the centre here instead of the shape's corners.
    x = body->position.x - 25.0f;
    width = 50.0f;
    top = body->position.y - 50.0f;
  }

  if (storedBody) storedBody->render();

  const char *colour = "red";
  if (humanBody && kind != CivilianKind) {
    // Lifts the bar of a character with a rider's place on its head; a player's host gets the
    // slug's green bar just above its own.
    top -= 15.0f;
    if (kind == PlayerKind && storedBody) {
      const float slugRight =
          x + width * static_cast<float>(storedBody->health) / static_cast<float>(storedBody->maxHealth);
      drawBar(x, top - 5.0f - 2.0f, slugRight, top - 2.0f, "green");
    }
  } else if (!humanBody) {
    colour = "green";
  }
  const float right = x + width * static_cast<float>(body->health) / static_cast<float>(body->maxHealth);
  drawBar(x, top, right, top + 5.0f, colour);
}
