/*
 * Turns the agent built by Enemy into a larger one and leaves its steering to the shared pursuit,
 * while a charge changes speed, frame and shape together until update reverses all three.
 */
#include "characters/Boss.h"

#include "characters/Person.h"

Boss::Boss(const Vector2 &position) : Enemy(position) {
  weapon.reset();
  body->textureNames[0] = "";
  body->textureNames[1] = "Boss1Still";
  body->baseName = "Boss1";
  jumpVelocity = -300.0f;
  walkSpeed = 350.0f;
  storedBody->setLayerColour(0, "yellow");
  kind = BossKind;
  body->resize(Vector2(100.0f, 200.0f));
  body->health = body->maxHealth = 300;
}

void Boss::update(float dt) {
  Player::update(dt);
  if (body->frame() == "Boss1Attack") {
    attackTimer += dt;
    if (attackTimer > 0.65f) {
      attackTimer = 0.0f;
      body->setFrame("Boss1Still");
      // Undoes the factor from startCharge, 350 to 525 and back to 350, so the two must stay
      // paired or the walking speed would drift.
      walkSpeed /= 1.5f;
      body->resize(Vector2(100.0f, 200.0f));
    }
  }
  if (body->health <= 0) body->resize(Vector2(100.0f, 200.0f));
}

void Boss::behave(const std::vector<std::unique_ptr<Platform>> &,
                  const std::vector<std::unique_ptr<Player>> &characters, Player &player, float dt) {
  pursue(characters, player, dt, Tactics{1.5f, 50.0f, true});
}

void Boss::startCharge() {
  if (body->frame() == "Boss1Jump") {
    body->rotateTo(0.0f);
    body->angularVelocity = 0.0f;
  }
  body->setFrame("Boss1Attack");
  walkSpeed *= 1.5f;
  body->resize(Vector2(150.0f, 150.0f));
}
