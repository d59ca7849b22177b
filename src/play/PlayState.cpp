#include "play/PlayState.h"

#include "characters/Boss.h"
#include "characters/Civilian.h"
#include "engine/Color.h"
#include "engine/Databases.h"
#include "engine/Paths.h"
#include "engine/Preferences.h"
#include "engine/Quadrilateral.h"
#include "engine/Timer.h"
#include "engine/Translate.h"
#include "engine/Video.h"
#include "play/GameOver.h"
#include "play/HudPanel.h"
#include "play/LatchReach.h"
#include "play/LevelCheck.h"
#include "play/LevelExtents.h"
#include "play/LevelFile.h"
#include "play/LevelLibrary.h"
#include "play/LevelObjects.h"
#include "play/LevelTitle.h"
#include "play/OptionsState.h"
#include "play/PlayMarks.h"
#include "play/Progress.h"
#include "play/SignDrawing.h"
#include "world/BloodEffect.h"
#include "world/Collision.h"
#include "world/ExplosionEffect.h"
#include "world/WeaponKind.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>

namespace {

using Zeni::Point2f;
using Zeni::Quadrilateral;
using Zeni::Vertex2f_Texture;

// Level files are edited by hand too. Far-out numbers would overflow the world
// extents, and objects beyond the walls' reach (y within +-60000) would let
// shots fly for ever. Sideways the walls always enclose the level, so only
// overflow matters there and wide editor-made levels keep their width.
constexpr float horizontalLimit = levelHorizontalLimit;
constexpr float verticalLimit = levelVerticalLimit;
constexpr float heightLimit = 20000.0f;

float clampedFinite(float v, float limit) {
  // NaN has to be caught first: its comparisons are all false, so std::clamp would hand it back
  // unchanged. Infinities need no such test, as they clamp to plus or minus limit.
  if (std::isnan(v)) return 0.0f;
  return std::clamp(v, -limit, limit);
}

// A negative size is the same rectangle drawn the other way round.
float saneSize(float v, float limit) {
  // std::min would return a NaN given as its first argument, so it is replaced by 0 here. A size
  // of -200 becomes 200.
  if (std::isnan(v)) return 0.0f;
  return std::min(std::fabs(v), limit);
}

Vector2 sanePosition(const Vector2 &v) {
  return Vector2(clampedFinite(v.x, horizontalLimit), clampedFinite(v.y, verticalLimit));
}

// Builds one textured rectangle, corners in order around its edge. The material is plain white, so
// the texture keeps its own colours. The result is handed over to a vertex buffer.
std::unique_ptr<Quadrilateral<Vertex2f_Texture>>
texturedQuad(const std::string &texture, const Vertex2f_Texture &a, const Vertex2f_Texture &b,
             const Vertex2f_Texture &c, const Vertex2f_Texture &d) {
  auto quad = std::make_unique<Quadrilateral<Vertex2f_Texture>>(a, b, c, d);
  quad->set_Material(Zeni::Material(texture, Zeni::Color(1.0f, 1.0f, 1.0f, 1.0f)));
  return quad;
}

Vertex2f_Texture vertex(float x, float y, float u, float v) {
  return Vertex2f_Texture(Point2f(x, y), Point2f(u, v));
}

// On a level of thousands of characters most of them sleep far away, and a
// pass over them waits on memory: ask for what the pass reads a few
// characters ahead, the character itself and then its body.
inline void prefetch(const void *address) {
#if defined(__GNUC__)
  __builtin_prefetch(address);
#else
  (void)address;
#endif
}

void prefetchCharacter(const std::vector<std::unique_ptr<Player>> &characters, std::size_t i) {
  constexpr std::size_t bodyAhead = 8, characterAhead = 2 * bodyAhead;
  if (i + characterAhead < characters.size()) {
    const Player *c = characters[i + characterAhead].get();
    prefetch(c);
    prefetch(reinterpret_cast<const char *>(c) + 64);
  }
  if (i + bodyAhead < characters.size()) {
    const SpriteObject *body = characters[i + bodyAhead]->body.get();
    prefetch(&body->position);
    prefetch(&body->health);
  }
}

} // namespace

PlayState::PlayState(int levelNumber_, int score_)
    : PlayState(levelNumber_, score_, readLevelFile(Zeni::level_read_path(levelNumber_)), Mode::Campaign) {}

PlayState::PlayState(int levelNumber_, int score_, const LevelData &level, Mode mode_)
    : PlayState(levelNumber_, score_, level, mode_, readScene(sceneReadPath(levelNumber_))) {}

PlayState::PlayState(const std::string &levelFile_, std::vector<std::string> followingFiles_, int score_)
    : PlayState(0, score_, readLevelFile(levelFile_), Mode::Custom, readScene(sceneFileFor(levelFile_))) {
  levelFile = levelFile_;
  followingFiles = std::move(followingFiles_);
}

PlayState::PlayState(int levelNumber_, int score_, const LevelData &level, Mode mode_,
                     const LevelScene &scene_)
    : levelNumber(levelNumber_), score(score_), mode(mode_), scoreAtStart(score_), scene(scene_) {
  levelName = level.name;
  player = std::make_unique<Player>(sanePosition(level.playerStart));
  for (LevelRecord record : level.records) {
    record.position = sanePosition(record.position);
    record.size = Vector2(saneSize(record.size.x, horizontalLimit), saneSize(record.size.y, heightLimit));
    addLevelObject(record, platforms, characters, healthPacks);
  }

  noBoss = std::none_of(characters.begin(), characters.end(),
                        [](const auto &character) { return character->kind == Player::BossKind; });
  for (int i = 0; i < soundPoolSize; ++i) idleSounds.push_back(std::make_unique<Zeni::Sound_Source>());

  const Box extents = levelExtents(*player, platforms, characters);
  float left = extents.left - 50.0f;
  float right = extents.right + 50.0f;
  const float top = extents.top - 600.0f;
  const float bottom = extents.bottom;

  bandHeight = 600.0f - 600.0f / 12.0f;

  platforms.push_back(
      std::make_unique<Platform>(Vector2(left - 50.0f, 0.0f), Vector2(100.0f, 120000.0f), ""));
  platforms.push_back(
      std::make_unique<Platform>(Vector2(right + 50.0f, 0.0f), Vector2(100.0f, 120000.0f), ""));

  left -= 800.0f;
  right += 800.0f;
  platforms.push_back(std::make_unique<Platform>(Vector2((left + right) / 2.0f, bottom + 50.0f),
                                                 Vector2(right - left, 100.0f), "Ground"));

  backdrop = Zeni::get_Video().create_Vertex_Buffer();
  const float h = (right - left) / (2.0f * 800.0f);
  const float nearHeight = 2.0f * bandHeight;
  const float nearTop = bottom - nearHeight;
  const float v = ((bottom - top) - nearHeight) / bandHeight;
  backdrop->give_Quadrilateral(texturedQuad(Platform::pictureFor(scene.farBackdrop),
                                            vertex(left, top, 0.0f, 0.01f), vertex(left, nearTop, 0.0f, v),
                                            vertex(right, nearTop, h, v), vertex(right, top, h, 0.01f)));
  backdrop->give_Quadrilateral(texturedQuad(
      Platform::pictureFor(scene.nearBackdrop), vertex(left, nearTop, 0.0f, 0.01f),
      vertex(left, bottom, 0.0f, 1.0f), vertex(right, bottom, h, 1.0f), vertex(right, nearTop, h, 0.01f)));

  cameraTopLimit = bottom + 50.0f - 600.0f;
  cameraTop = cameraTopLimit;

  for (const auto &platform : platforms) {
    if (platform->textureNames.empty() || platform->textureNames[0].empty()) continue;
    if (platform->shape.vertices.size() < 4) continue;
    const auto &corners = platform->shape.vertices;
    backdrop->give_Quadrilateral(texturedQuad(
        Platform::pictureFor(platform->textureNames[0]), vertex(corners[0].x, corners[0].y, 0.01f, 0.01f),
        vertex(corners[1].x, corners[1].y, 1.0f, 0.01f), vertex(corners[2].x, corners[2].y, 1.0f, 1.0f),
        vertex(corners[3].x, corners[3].y, 0.01f, 1.0f)));
  }
}

PlayState::~PlayState() {
  platforms.clear();
  characters.clear();
  projectiles.clear();
  effects.clear();
  healthPacks.clear();
  playingSounds.clear();
  idleSounds.clear();
  player.reset();
  backdrop.reset();
}

std::string PlayState::trace_label() const {
  const std::string level = mode == Mode::Custom ? std::filesystem::path(levelFile).filename().string()
                                                 : std::to_string(levelNumber);
  return "PlayState " + level + " " + std::to_string(score);
}

void PlayState::on_key(const Zeni::Key_Event &event) {
  const bool down = event.pressed;
  switch (event.sym) {
  case Zeni::Key::Escape:
    // A trial leaves on the release, so that the release does not reach the
    // editor below, where it would leave the editor too.
    if (mode != Mode::TestPlay || !down) {
      tell(PlayOutcome::Result::Left);
      Zeni::get_Game().pop_state();
    }
    break;
  case Zeni::Key::Space:
    player->controls[Player::Jump] = down;
    break;
  case Zeni::Key::A:
    player->controls[Player::Left] = down;
    break;
  case Zeni::Key::D:
    player->controls[Player::Right] = down;
    break;
  case Zeni::Key::J:
    player->controls[Player::Fire] = down;
    break;
  case Zeni::Key::K:
    player->controls[Player::Latch] = down;
    break;
  case Zeni::Key::P:
    if (down) paused = !paused;
    break;
  case optionsKey:
    if (down && paused) openOptions();
    break;
  case Zeni::Key::S:
    player->controls[Player::Down] = down;
    break;
  case Zeni::Key::W:
    player->controls[Player::Up] = down;
    break;
  default:
    break;
  }
}

void PlayState::openOptions() {
  // The keys held now are let go on the options screen, out of this state's
  // sight: nothing stays held when the game resumes.
  player->controls.fill(false);
  Zeni::get_Game().push_state(std::make_shared<OptionsState>());
}

// Losing the focus pauses the level, but getting it back does not resume it: the player has to
// press P.
void PlayState::on_active(bool gained) {
  if (!gained) paused = true;
}

const Zeni::Gamepad_Keys *PlayState::gamepad_keys() const {
  static const Zeni::Gamepad_Keys keys = [] {
    Zeni::Gamepad_Keys k;
    k.left = Zeni::Key::A;
    k.right = Zeni::Key::D;
    k.up = Zeni::Key::W;
    k.down = Zeni::Key::S;
    k.back = Zeni::Key::Escape;
    return k;
  }();
  return &keys;
}

void PlayState::perform_logic() {
  const std::uint64_t now = Zeni::get_Timer().get_time_ms();
  std::optional<std::uint64_t> &previousFrameTime = playClock->previousFrameTime;
  if (!previousFrameTime) previousFrameTime = now;
  // A clock that starts again (a new engine in the same run) gives no time.
  const std::uint64_t elapsedMs = now >= *previousFrameTime ? now - *previousFrameTime : 0;
  float dt = static_cast<float>(elapsedMs) * 0.001f;
  previousFrameTime = now;
  if (dt > largestFrameTime) dt = largestFrameTime;
  // The game-speed assist slows the whole world, its clock included.
  const Zeni::Assists &assists = Zeni::get_settings().assists;
  if (!paused) noteAssists(assists);
  runFrame(dt * static_cast<float>(assists.game_speed) / 100.0f);
}

void PlayState::runFrame(float dt) {
  recycleSounds();
  if (paused) return;
  chooseMusic();

  elapsedTime += dt;

  if (player->hurtTimer < 3.0f) player->hurtTimer += dt;
  // The characters' hurt timers run in their pass below: nothing before it
  // reads them. A character made before it (a left host) is new this frame.
  const std::size_t timed = characters.size();
  const auto runHurtTimers = [&] {
    for (std::size_t i = 0; i < timed; ++i)
      if (characters[i]->hurtTimer < 3.0f) characters[i]->hurtTimer += dt;
  };

  // What the player was before the frame, for its sound cues.
  const auto playerHealth = [this] {
    return player->body->health + (player->storedBody ? player->storedBody->health : 0);
  };
  const bool wasInHost = player->humanBody;
  const int healthBefore = playerHealth();
  const bool jumping = player->controls[Player::Jump] && player->body->ground != nullptr;

  if (player->humanBody) {
    const int hostHealth = player->body->health;
    const int slugHealth = player->storedBody ? player->storedBody->health : 0;
    if (hostHealth + slugHealth <= 0) {
      runHurtTimers();
      defeat();
      return;
    }
    if (hostHealth <= 0) releaseHost(*player);
  } else if (player->body->health <= 0) {
    runHurtTimers();
    defeat();
    return;
  }

  updatePlatforms(dt);

  player->update(dt);
  if (jumping && player->body->ground == nullptr && player->body->velocity.y < 0.0f) playSound("Jump");

  // The one pass over every character. A sleeping character (not active)
  // keeps still: its update does nothing, and only awake characters land on
  // platforms or are touched. So the passes after motion (landing, touch,
  // attachments) visit only the characters awake in this frame; a rider and
  // a weapon stay where they were last placed while their bearer sleeps.
  // Only a set latch flag gives the latch step something to do, and only
  // the characters marked to go by then (the player's step takes a
  // possessed civilian, a body's own step lets it go) leave at the end.
  const bool listChanged = fileAgents();
  awake_.clear();
  latching_.clear();
  bool leaving = false;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    prefetchCharacter(characters, i);
    Player &character = *characters[i];
    if (i < timed && character.hurtTimer < 3.0f) character.hurtTimer += dt;
    if (character.body->health > 0) {
      character.behave(platforms, characters, *player, dt);
      attackStep(character);
    }
    character.update(dt);
    if (character.active) {
      if (agentGrid_.filed(i)) agentGrid_.move(i, Box::at(character.body->position));
      awake_.push_back(i);
    }
    if (character.controls[Player::Latch]) latching_.push_back(i);
    leaving = leaving || character.toRemove;
  }

  for (const auto &projectile : projectiles) projectile->update(dt);

  for (const auto &effect : effects) effect->update(dt);
  std::erase_if(effects, [](const std::unique_ptr<Effect> &effect) { return effect->isFinished(); });

  // Each character meets the platforms in list order; as platforms never
  // move, meeting them character by character gives what meeting them
  // platform by platform gave.
  refreshPlatformGrid();
  for (const std::size_t i : awake_) landOnPlatforms(*characters[i], dt);
  landOnPlatforms(*player, dt);

  const PlayerHealth beforeTouch = playerHealthNow();
  for (const std::size_t i : awake_)
    if (characters[i]->body->health > 0) player->touch(*characters[i], dt);
  keepPlayerHealth(beforeTouch);

  for (std::size_t i = 0; i < healthPacks.size();) {
    if (player->body->distanceTo(*healthPacks[i]) < 1000.0f && player->takeHealthPack(*healthPacks[i])) {
      healthPacks.erase(healthPacks.begin() + static_cast<std::ptrdiff_t>(i));
      playSound("HealthPack");
    } else
      ++i;
  }

  if (listChanged) {
    // New characters (the level's own in the first frame) are placed
    // whatever they do: a body may have changed since it was built.
    for (const auto &character : characters) character->placeAttachments();
  } else {
    for (const std::size_t i : awake_) characters[i]->placeAttachments();
  }
  player->placeAttachments();

  attackStep(*player);

  // A host left here joins the list with its latch flag clear.
  for (const std::size_t i : latching_) latchStep(*characters[i]);
  latchStep(*player);

  const PlayerHealth beforeShots = playerHealthNow();
  resolveProjectiles(dt);
  keepPlayerHealth(beforeShots);

  if (player->humanBody && !wasInHost) {
    playSound("TakeHost");
  } else if (!player->humanBody && wasInHost) {
    playSound("LeaveHost");
  } else if (playerHealth() < healthBefore && elapsedTime >= quietHurtUntil) {
    // A burst of bullets is one cry, not one per bullet.
    playSound("PlayerHurt");
    quietHurtUntil = elapsedTime + hurtSoundGap;
  }

  if (leaving)
    std::erase_if(characters, [](const std::unique_ptr<Player> &character) { return character->toRemove; });
  const std::vector<const Player *> &bosses = this->bosses();
  const bool bossLeft = !bosses.empty();
  platformsChecked_ = false;
  if (!bossLeft) {
    victory();
    return;
  }

  updateCamera(dt);
}

namespace {

// Whether a step changes nothing of the object: no speed, no acceleration,
// turning or turning acceleration, each exactly +0 (-0 plus 0 would be +0).
bool keepsStill(const GameObject &o) {
  const float motion[] = {o.velocity.x,     o.velocity.y,      o.acceleration.x,
                          o.acceleration.y, o.angularVelocity, o.angularAcceleration};
  for (const float m : motion)
    if (std::bit_cast<std::uint32_t>(m) != 0u) return false;
  return true;
}

} // namespace

void PlayState::updatePlatforms(float dt) {
  if (platformsStill_ && platformPlaces_.size() == platforms.size()) {
    // The platforms' steps would change nothing, and their places are as
    // the grid has them: nothing to visit.
    platformsAtRest_ = true;
    platformsChecked_ = true;
    return;
  }
  platformsStill_ = true;
  for (const auto &platform : platforms) {
    platform->update(dt);
    platformsStill_ = platformsStill_ && keepsStill(*platform);
  }
}

bool PlayState::platformMoved(std::size_t i) const {
  if (i >= platformPlaces_.size()) return true;
  const Platform &platform = *platforms[i];
  const PlatformPlace place{platform.position, platform.size, platform.angle};
  return std::memcmp(&place, &platformPlaces_[i], sizeof place) != 0;
}

void PlayState::layOutPlatformGrid() {
  platformBoxes_.resize(platforms.size());
  for (std::size_t i = 0; i < platforms.size(); ++i) platformBoxes_[i] = Box::around(platforms[i]->shape);
  platformGrid_.rebuild(platformBoxes_);
}

void PlayState::refreshPlatformGrid() {
  if (platformsChecked_ && platformPlaces_.size() == platforms.size()) return;
  platformsChecked_ = false;
  // A platform's shape follows its place, angle and size (it changes only
  // through moveTo, rotateTo and resize), which sit in the platform itself:
  // cheaper to compare each frame than the shape's own vertices.
  bool moved = platformPlaces_.size() != platforms.size();
  platformsAtRest_ = true;
  platformPlaces_.resize(platforms.size());
  for (std::size_t i = 0; i < platforms.size(); ++i) {
    const Platform &platform = *platforms[i];
    if (platform.velocity.x != 0.0f || platform.velocity.y != 0.0f) platformsAtRest_ = false;
    const PlatformPlace place{platform.position, platform.size, platform.angle};
    if (std::memcmp(&place, &platformPlaces_[i], sizeof place) != 0) {
      platformPlaces_[i] = place;
      moved = true;
    }
  }
  if (moved) layOutPlatformGrid();
}

void PlayState::landOnPlatforms(Player &character, float dt) {
  if (!platformsAtRest_) {
    for (const auto &platform : platforms) character.landOn(*platform, dt);
    return;
  }
  // Platforms before next have been met. A contact moves the body, so the
  // search starts again from where it stands then.
  std::size_t next = 0;
  bool searchAgain = true;
  while (searchAgain) {
    searchAgain = false;
    const SpriteObject &body = *character.body;
    platformGrid_.query(Box::around(body.shape).swept(body.velocity * dt).grown(0.0f), nearby_);
    for (const std::size_t i : nearby_) {
      if (i < next) continue;
      next = i + 1;
      Platform &platform = *platforms[i];
      if (!character.landOn(platform, dt)) continue;
      // A contact moves a still platform by nothing; one that did move it
      // (a speed that is not finite) has every platform checked again.
      if (platformsChecked_ && platformMoved(i)) platformsStill_ = platformsChecked_ = false;
      if (platform.velocity.x != 0.0f || platform.velocity.y != 0.0f) {
        // The contact set a platform moving: from here on, every platform is
        // tried every time.
        platformsAtRest_ = false;
        platformsStill_ = platformsChecked_ = false;
        for (std::size_t j = next; j < platforms.size(); ++j) character.landOn(*platforms[j], dt);
        return;
      }
      searchAgain = true;
      break;
    }
  }
}

bool PlayState::fileAgents() {
  // Mostly the same characters stand in the same order as last frame, and
  // only the agents that moved need filing again.
  bool same = filedCharacters_.size() == characters.size();
  for (std::size_t i = 0; same && i < characters.size(); ++i)
    same = filedCharacters_[i] == characters[i].get();
  if (same) {
    // Since the last pass filed them, only the landing of the characters
    // awake then has moved a body (a sleeper keeps still).
    for (const std::size_t i : awake_)
      if (agentGrid_.filed(i)) agentGrid_.move(i, Box::at(characters[i]->body->position));
    return false;
  }
  filedCharacters_.resize(characters.size());
  filedAgents_.clear();
  scratchBoxes_.resize(characters.size());
  scratchFiled_.assign(characters.size(), false);
  for (std::size_t i = 0; i < characters.size(); ++i) {
    Player &character = *characters[i];
    filedCharacters_[i] = &character;
    character.nearbyAgents = &agentGrid_;
    scratchBoxes_[i] = Box::at(character.body->position);
    if (character.kind != Player::EnemyKind) continue;
    scratchFiled_[i] = true;
    filedAgents_.push_back(i);
  }
  agentGrid_.rebuild(scratchBoxes_, scratchFiled_);
  return true;
}

const std::vector<const Player *> &PlayState::bosses() const {
  bool same = bossesOf_.size() == characters.size();
  for (std::size_t i = 0; same && i < characters.size(); ++i) same = bossesOf_[i] == characters[i].get();
  if (same) return bosses_;
  bossesOf_.resize(characters.size());
  bosses_.clear();
  for (std::size_t i = 0; i < characters.size(); ++i) {
    bossesOf_[i] = characters[i].get();
    if (characters[i]->kind == Player::BossKind) bosses_.push_back(characters[i].get());
  }
  return bosses_;
}

// Centres the view on the player sideways, but vertically moves it only when the body nears an
// edge: its top less than 150 below the view's top while rising, or its bottom beyond 450 while
// falling. It then moves at the body's own speed: rising at 200 with dt = 0.016 lifts the view by
// 3.2. Only the downward side has a limit.
void PlayState::updateCamera(float dt) {
  const SpriteObject &body = *player->body;
  const Vector2 v = body.velocity;
  const float t = body.shape.vertices.size() >= 4 ? body.shape.vertices[0].y : body.position.y;
  const float b = body.shape.vertices.size() >= 4 ? body.shape.vertices[2].y : body.position.y;
  if (cameraTop + 150.0f > t) {
    if (v.y < 0.0f) cameraTop += v.y * dt;
  } else if (cameraTop + 450.0f < b && v.y > 0.0f) {
    cameraTop += v.y * dt;
    if (cameraTop > cameraTopLimit) cameraTop = cameraTopLimit;
  }
  viewTopLeft = Vector2(body.position.x - 400.0f, cameraTop);
  viewBottomRight = Vector2(body.position.x + 400.0f, cameraTop + 600.0f);
}

void PlayState::chooseMusic() {
  const std::string music = awakeBoss(*this) ? "sounds/BossMusic.ogg" : scene.music;
  Zeni::Sound &sound = Zeni::get_Sound();
  if (sound.BGM_path() == music) return;
  sound.set_BGM_looping(true);
  sound.set_BGM(music);
  sound.play_BGM();
}

// When all sources are busy the sound is simply dropped.
void PlayState::playSound(const std::string &name) {
  if (idleSounds.empty()) return;
  std::unique_ptr<Zeni::Sound_Source> source = std::move(idleSounds.back());
  idleSounds.pop_back();
  // Back in the pool before anything can fail, so no source is ever lost.
  playingSounds.push_back(std::move(source));
  Zeni::Sound_Source &playing = *playingSounds.back();
  playing.set_buffer(name);
  playing.play();
}

void PlayState::recycleSounds() {
  for (std::size_t i = 0; i < playingSounds.size();) {
    playingSounds[i]->update();
    if (playingSounds[i]->is_stopped()) {
      idleSounds.push_back(std::move(playingSounds[i]));
      // The following source moves into slot i, so i advances only in the other branch.
      playingSounds.erase(playingSounds.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

void PlayState::attackStep(Player &character) {
  if (!character.controls[Player::Fire]) return;
  character.controls[Player::Fire] = false;
  if (character.kind != Player::BossKind) {
    for (auto &projectile : character.shoot()) {
      playSound(WeaponKind::fireSound(projectile->kind));
      projectiles.push_back(std::move(projectile));
    }
    return;
  }
  if (auto *boss = dynamic_cast<Boss *>(&character)) {
    const bool charging = boss->body->frame() == "Boss1Attack";
    boss->startCharge();
    if (!charging) playSound("BossCharge");
    return;
  }
  // A boss-coded character of another class charges the same way.
  SpriteObject &body = *character.body;
  if (body.frame() == "Boss1Jump") {
    body.rotateTo(0.0f);
    body.angularVelocity = 0.0f;
  }
  body.setFrame("Boss1Attack");
  character.walkSpeed *= 1.5f;
  body.resize(Vector2(150.0f, 150.0f));
}

void PlayState::noteAssists(const Zeni::Assists &assists) {
  if (assists.game_speed < assistsUsed.game_speed) assistsUsed.game_speed = assists.game_speed;
  assistsUsed.invulnerable = assistsUsed.invulnerable || assists.invulnerable;
  assistsUsed.wide_leap = assistsUsed.wide_leap || assists.wide_leap;
}

PlayState::PlayerHealth PlayState::playerHealthNow() const {
  PlayerHealth h;
  h.body = player->body.get();
  h.bodyHealth = player->body->health;
  h.stored = player->storedBody.get();
  h.storedHealth = h.stored ? h.stored->health : 0;
  return h;
}

void PlayState::keepPlayerHealth(const PlayerHealth &before) {
  if (!Zeni::get_settings().assists.invulnerable) return;
  // The blows still land (the blink, the push), but cost nothing.
  for (SpriteObject *body : {player->body.get(), player->storedBody.get()}) {
    if (!body) continue;
    if (body == before.body && body->health < before.bodyHealth) body->health = before.bodyHealth;
    if (body == before.stored && body->health < before.storedHealth) body->health = before.storedHealth;
  }
}

// Turns the body that was ridden into an ordinary civilian of the same colour; nothing happens
// when there was no host. It appends to characters, so callers must not hold iterators into that
// list.
void PlayState::releaseHost(Player &character) {
  std::unique_ptr<SpriteObject> host = character.leaveHost();
  if (!host) return;
  auto civilian = std::make_unique<Civilian>(std::move(host));
  civilian->setColour(character.colourIndex);
  characters.push_back(std::move(civilian));
}

void PlayState::latchStep(Player &character) {
  if (!character.controls[Player::Latch]) return;
  character.controls[Player::Latch] = false;
  if (character.humanBody) {
    releaseHost(character);
    return;
  }
  if (character.leapTarget) return;
  Player *best = latchTarget(character, characters);
  if (!best) return;
  character.leapTarget = best->ref();
  if (&character == player.get()) playSound("Leap");
}

void PlayState::resolveProjectiles(float dt) {
  const auto spawnStrike = [&](const Projectile &p, bool humanBody, const Vector2 &bodyVelocity) {
    const Vector2 ahead = p.position + p.velocity * dt;
    if (p.kind == 3) {
      effects.push_back(std::make_unique<ExplosionEffect>(ahead));
      playSound("Explosion");
    } else if (humanBody) {
      auto blood = std::make_unique<BloodEffect>(ahead);
      blood->flipped = p.velocity.x > 0.0f;
      blood->velocity = bodyVelocity;
      effects.push_back(std::move(blood));
      playSound("Blood");
    }
  };

  if (projectiles.empty()) return;
  refreshPlatformGrid();
  // Nothing moves while the shots are resolved: the bodies are filed once.
  // A body at a speed that is not finite might meet a shot anywhere.
  scratchBoxes_.resize(characters.size());
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const SpriteObject &body = *characters[i]->body;
    const bool finiteSpeed = std::isfinite(body.velocity.x) && std::isfinite(body.velocity.y);
    scratchBoxes_[i] = finiteSpeed ? Box::around(body.shape) : Box::around(ConvexPolygon());
  }
  bodyGrid_.rebuild(scratchBoxes_);
  std::vector<std::size_t> targets;

  for (std::size_t i = 0; i < projectiles.size();) {
    Projectile &p = *projectiles[i];
    const bool byPlayer = p.owner.refersTo(player.get());
    bool struck = false;
    const Box reach = Box::around(p.shape).grown(0.0f);

    bodyGrid_.query(reach, targets);
    for (const std::size_t t : targets) {
      Player &c = *characters[t];
      if (c.body->health <= 0) continue;
      const int healthBefore = c.body->health;
      if (!c.hitBy(p)) continue;
      if (p.kind != 1) spawnStrike(p, c.humanBody, c.body->velocity);
      const bool killed = c.body->health <= 0;
      // A character still recovering from a hit takes no damage: the shot is
      // used up but earns (or costs) nothing.
      const bool harmed = c.body->health < healthBefore;
      switch (harmed ? c.kind : -1) {
      case Player::CivilianKind:
        if (byPlayer) {
          score += killed ? -200 : -(p.damage / 2);
          noteCivilianHurt(c);
        }
        break;
      case Player::EnemyKind:
        if (killed) {
          score += 400;
          ++agentsDefeated;
        } else if (byPlayer) {
          score += p.damage;
        }
        break;
      case Player::BossKind:
        if (killed)
          score += 2000;
        else if (byPlayer)
          score += 2 * p.damage;
        break;
      default:
        break;
      }
      if (p.kind != 1) struck = true;
    }

    if (!struck && player->hitBy(p)) {
      struck = true;
      spawnStrike(p, player->humanBody, player->body->velocity);
    }

    if (!struck) {
      // With every platform at rest a platform meets a shot only where their
      // boxes overlap.
      if (platformsAtRest_ && platformBoxes_.size() == platforms.size()) {
        platformGrid_.query(reach, nearby_);
      } else {
        nearby_.resize(platforms.size());
        for (std::size_t j = 0; j < platforms.size(); ++j) nearby_[j] = j;
      }
      for (const std::size_t j : nearby_) {
        Platform *platform = platforms[j].get();
        if (!Collision(*platform, p, 0.0f).collided) continue;
        if (p.kind == 3) {
          effects.push_back(std::make_unique<ExplosionEffect>(p.position));
          playSound("Explosion");
        }
        struck = true;
        break;
      }
    }

    if (struck)
      projectiles.erase(projectiles.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
}

void PlayState::noteCivilianHurt(Player &civilian) {
  for (const WeakRef<Player> &hurt : hurtCivilians_)
    if (hurt.refersTo(&civilian)) return;
  hurtCivilians_.push_back(civilian.ref());
}

int PlayState::civiliansHurt() const {
  return static_cast<int>(hurtCivilians_.size());
}

RunRecord PlayState::levelRecord() const {
  RunRecord r;
  r.score = score - scoreAtStart;
  r.seconds = elapsedTime;
  r.date = recordDate();
  r.agents = agentsDefeated;
  r.civilians = civiliansHurt();
  r.assists = assistsUsed;
  return r;
}

void PlayState::tell(PlayOutcome::Result result) {
  if (!outcome) return;
  outcome->result = result;
  outcome->levelName = shownLevelName(levelName);
  outcome->score = score;
  outcome->elapsedTime = elapsedTime;
  outcome->noBoss = noBoss;
  if (result == PlayOutcome::Result::Won) ++outcome->levelsWon;
}

void PlayState::defeat() {
  tell(PlayOutcome::Result::Lost);
  Zeni::get_Game().pop_state();
  if (mode == Mode::TestPlay) return;
  if (mode == Mode::Custom) {
    // A level outside the campaign counts in no records.
    Zeni::get_Game().push_state(std::make_shared<GameOver>("Lose"));
    return;
  }
  if (!run) run = std::make_shared<CampaignRun>(levelNumber);
  run->lost = LevelResult{levelNumber, levelRecord(), {}};
  auto picture = std::make_shared<GameOver>("Lose");
  picture->run = run;
  Zeni::get_Game().push_state(picture);
}

void PlayState::victory() {
  tell(PlayOutcome::Result::Won);
  Zeni::get_Game().pop_state();
  if (mode == Mode::TestPlay) return;
  if (mode == Mode::Custom) {
    if (followingFiles.empty()) return;
    const std::string next = followingFiles.front();
    auto following = std::make_shared<PlayState>(
        next, std::vector<std::string>(followingFiles.begin() + 1, followingFiles.end()), score);
    following->playClock = playClock;
    following->outcome = outcome;
    Zeni::get_Game().push_state(following);
    Zeni::get_Game().push_state(std::make_shared<GameOver>("LevelComplete"));
    return;
  }
  if (!run) run = std::make_shared<CampaignRun>(levelNumber);
  // The records and the progress are the player's: a failed save is said on
  // the picture, and the game goes on.
  const RunRecord record = levelRecord();
  run->levels.push_back(LevelResult{levelNumber, record, addRecord(levelTable(levelNumber), record)});
  levelNumber += 1;
  if (levelNumber <= lastLevel) {
    const std::string progressError = reachLevel(levelNumber);
    auto next = std::make_shared<PlayState>(levelNumber, score);
    next->playClock = playClock;
    next->run = run;
    Zeni::get_Game().push_state(next);
    auto picture = std::make_shared<GameOver>("LevelComplete");
    picture->run = run;
    picture->saveProblem = progressError;
    Zeni::get_Game().push_state(picture);
  } else {
    if (run->startLevel == 1) run->gameRecord = addRecord(gameTable, run->total());
    auto picture = std::make_shared<GameOver>("YouWin");
    picture->run = run;
    Zeni::get_Game().push_state(picture);
  }
}

// Makes the player blink after a hit: hidden for the first quarter second, shown for the next, and
// so on, then shown steadily once t is past 2.25.
bool PlayState::playerShown(float t) {
  return (t > 0.25f && t < 0.5f) || (t > 0.75f && t < 1.0f) || (t > 1.25f && t < 1.5f) ||
         (t > 1.75f && t < 2.0f) || t > 2.25f;
}

void PlayState::render() {
  Zeni::Video &video = Zeni::get_Video();
  const Zeni::Point2i resolution = video.get_render_target_size();
  const std::pair<Zeni::Point2i, Zeni::Point2i> viewport(Zeni::Point2i(0, 0), resolution);
  video.set_2d({Point2f(viewTopLeft.x, viewTopLeft.y), Point2f(viewBottomRight.x, viewBottomRight.y)},
               viewport);

  backdrop->render();
  const SpriteObject &playerBody = *player->body;
  for (const Sign &sign : scene.signs)
    if (std::fabs(sign.position.x - playerBody.position.x) < 1000.0f) drawSign(sign);
  if (player->humanBody) {
    // A glow at the feet of the body the slug rides: the player's host is
    // found at a glance in a crowd.
    const float half = playerBody.size.x * 0.45f;
    const Point2f feet(playerBody.position.x, playerBody.position.y + playerBody.size.y / 2.0f);
    video.render_image("HostMarker", Point2f(feet.x - half, feet.y - 9.0f),
                       Point2f(feet.x + half, feet.y + 6.0f), 0.0f, 1.0f, feet, false, Zeni::Color());
  }
  for (const auto &projectile : projectiles)
    if (projectile->distanceTo(playerBody) < 1000.0f) projectile->render();
  for (const auto &character : characters)
    if (character->active) character->draw();
  if (const Player *target = markedLeapTarget(*this)) drawLeapTargetMark(*target, elapsedTime);
  for (const auto &pack : healthPacks)
    if (pack->distanceTo(playerBody) < 1000.0f) pack->render();
  const bool shown = playerShown(player->hurtTimer);
  drawSlugFinder(*player, shown);
  if (shown) player->draw();
  for (const auto &effect : effects) effect->render();

  video.set_2d(
      {Point2f(0.0f, 0.0f), Point2f(static_cast<float>(resolution.x), static_cast<float>(resolution.y))},
      viewport);
  const Zeni::Font &font = Zeni::get_Fonts()["gameInfo"];
  // TRANSLATORS: HUD, before the score; followed by "99999" it fits 200 px in gameInfo.
  const std::string points = Zeni::tr("Points: ");
  // TRANSLATORS: HUD, before the clock; followed by "59:59" it fits 200 px in gameInfo.
  const std::string time = Zeni::tr("Time: ");
  const std::string pointsLine = points + std::to_string(score);
  // A fixed edge for five digits; a longer score (a pack's carried one) moves
  // it left rather than running off the picture.
  const float x =
      std::min(800.0f - font.get_text_width(points + "99999"), 800.0f - font.get_text_width(pointsLine));
  font.render_text(pointsLine, Point2f(x, 5.0f), Zeni::Color());
  font.render_text(time + formatTime(elapsedTime), Point2f(x, 5.0f + font.get_text_height() + 5.0f),
                   Zeni::Color());
  drawHudPanel(*player, awakeBoss(*this));
  drawLevelTitle(levelNumber > 0 ? campaignLevelName(levelName) : shownLevelName(levelName), elapsedTime);
  if (paused) renderPauseBand();
}

void PlayState::renderPauseBand() const {
  Zeni::Video &video = Zeni::get_Video();
  const Zeni::Font &font = Zeni::get_Fonts()["gameInfo"];
  const Zeni::Font &small = Zeni::get_Fonts()["titleButton"];
  // A band across the middle, so the words read over any scene.
  const float h = font.get_text_height();
  video.render_rectangle(Point2f(0.0f, 300.0f - h),
                         Point2f(800.0f, 300.0f + h + small.get_text_height() + 8.0f),
                         Zeni::Color(0.85f, 0.0f, 0.0f, 0.0f));
  // TRANSLATORS: across the middle of a paused game; fits 760 px in gameInfo.
  font.render_text(Zeni::tr("Paused"), Point2f(400.0f, 300.0f - h / 2.0f), Zeni::Color(),
                   Zeni::Justify::Center);
  using Zeni::Action;
  const auto both = [](Action a) { return Zeni::bound_key_label(a) + " / " + Zeni::bound_button_label(a); };
  // TRANSLATORS: under "Paused": the keys (and gamepad buttons) that go on, open the options and leave the
  // level; {0} as "Page Down / D-pad right"; {1} as "Page Down / D-pad right"; {2} as "Esc / Back"; fits 780
  // px in titleButton.
  const std::string keys =
      Zeni::fill(Zeni::tr("{0}: resume    {1}: options    {2}: leave"),
                 {both(Action::Pause), both(Action::Options),
                  Zeni::key_label(Zeni::Key::Escape) + " / " + Zeni::button_label(Zeni::Pad::Back)});
  small.render_text(keys, Point2f(400.0f, 300.0f + h / 2.0f + 4.0f), Zeni::Color(), Zeni::Justify::Center);
}
