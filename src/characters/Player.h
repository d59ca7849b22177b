// The base of every character (the player's slug, civilians, agents, the
// boss): owns a body, an optional second body (the slug in a host, or an
// enemy's rider) and an optional weapon; turns seven control flags into
// motion. Pixels, y down; seconds. Owned by the play state or the editor.
#pragma once

#include "characters/SpriteObject.h"
#include "world/GameObject.h"
#include "world/HealthPack.h"
#include "world/Platform.h"
#include "world/Projectile.h"
#include "world/SpatialGrid.h"
#include "world/Vector2.h"
#include "world/WeakRef.h"
#include "world/Weapon.h"

#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

class alignas(64) Player {
public:
  // Kind codes.
  enum Kind : int { PlayerKind = 0, CivilianKind = 1, EnemyKind = 2, BossKind = 3 };
  // Indices of controls.
  enum Control : int { Left = 0, Right = 1, Up = 2, Down = 3, Jump = 4, Fire = 5, Latch = 6 };

  // What every frame reads of every character, asleep or not (its behaviour
  // step's timers, the stuck test, the control and activity flags), comes
  // first: with the pointer to the virtual functions it fills the object's
  // first cache line (hence alignas). On a level of thousands of characters
  // that line and the body's are what a sleeper costs.
  std::unique_ptr<SpriteObject> body;
  Vector2 lastPosition;
  float decisionInterval = 0.0f;
  float decisionTimer = 0.0f;
  float fireTimer = 0.0f;
  float hurtTimer = 0.0f;
  int kind = 0;
  std::array<bool, 7> controls{};
  bool active = true;
  bool toRemove = false;
  bool humanBody = false;

  std::unique_ptr<SpriteObject> storedBody;
  std::unique_ptr<Weapon> weapon;
  int colourIndex = 0;
  float jumpVelocity = 0.0f;
  float walkSpeed = 0.0f;
  // The civilian being leapt onto; resolves to null once it is destroyed.
  WeakRef<Player> leapTarget;
  float attackTimer = 0.0f;

  // The play state's agents filed by their bodies' centres, for an agent's
  // search for others close by; not owned, null outside a play state (the
  // search then goes through the whole list).
  const SpatialGrid *nearbyAgents = nullptr;

  // Lets projectiles and leaps refer to this character without dangling.
  LifeToken life;

  // The player's own character: a bare slug at position.
  explicit Player(const Vector2 &position);
  virtual ~Player();
  Player(const Player &) = delete;
  Player &operator=(const Player &) = delete;

  WeakRef<Player> ref() { return WeakRef<Player>(this, life); }

  // Characters of every kind are made one after another in one pool, so that
  // a level's list lies in memory in its own order.
  static void *operator new(std::size_t size, std::align_val_t alignment);
  static void operator delete(void *p, std::size_t size, std::align_val_t alignment) noexcept;

  virtual void touch(Player &other, float dt);
  virtual bool hitBy(Projectile &p);
  virtual bool takeHealthPack(HealthPack &pack);
  virtual void update(float dt);
  virtual void behave(const std::vector<std::unique_ptr<Platform>> &platforms,
                      const std::vector<std::unique_ptr<Player>> &characters, Player &player, float dt);
  virtual void possess(Player &target);

  // Common initialisation: draws the colour index (rand() % 7 / 2) and resets
  // the timers, the leap and the weapon.
  void init(const Vector2 &position);
  void setColour(int index);
  float distanceTo(const Player &other) const;
  bool jumpClears(const GameObject &obj) const;
  std::vector<std::unique_ptr<Projectile>> shoot();
  // Whether the body met the platform (and so may have moved).
  bool landOn(GameObject &platform, float dt);
  void draw() const;

  // Gives up the host body and hands it to the caller; the slug pops up.
  // Returns null when not in a host.
  std::unique_ptr<SpriteObject> leaveHost();
  Vector2 riderAnchor() const;
  Vector2 weaponPoint() const;
  void placeAttachments();

  // The colour database names of the colour indices 0..3.
  static const char *colourName(int index);
  // The weapon mark of colour index ("Uzi", "Laser", "Shuriken", "Rocket"); "" otherwise.
  static const char *markName(int index);

protected:
  // For the other kinds: no body yet, every field at its default.
  Player() = default;

private:
  // One frame of the leap onto target; possesses it on arrival.
  void leapStep(Player &target, float dt);
  // A leap step ran last frame, so a target that has since vanished or died
  // ends the leap in the air instead of handing the frame to the controls.
  bool leapUnderway_ = false;
  // Seconds the current leap has lasted.
  float leapTime_ = 0.0f;
};
