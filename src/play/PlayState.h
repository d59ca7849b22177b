// The game state of one level being played. It owns every object of the level
// (platforms with the walls and the ground, characters, projectiles, effects,
// health packs), the player's character, the backdrop and a pool of 25 sound
// sources. World pixels, y down; seconds. Owned by the engine's state stack.
//
// One frame: the frame time (cut to 0.1 s), sound recycling, and unless
// paused the fixed order of runFrame; the render step only draws.
#pragma once

#include "characters/Player.h"
#include "engine/Events.h"
#include "engine/Gamestate.h"
#include "engine/Settings.h"
#include "engine/Sound.h"
#include "engine/Vertex_Buffer.h"
#include "play/CampaignRun.h"
#include "play/FormatTime.h"
#include "play/LevelScene.h"
#include "play/PlayClock.h"
#include "play/PlayOutcome.h"
#include "world/Effect.h"
#include "world/HealthPack.h"
#include "world/Platform.h"
#include "world/Projectile.h"
#include "world/SpatialGrid.h"
#include "world/Vector2.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct LevelData;

class PlayState : public Zeni::Gamestate_Base {
public:
  // Campaign: a finished level leads on to the next one or to a game-over
  // picture. TestPlay: the editor's trial of its level; winning, losing and
  // Escape all return to the editor below, and nothing of the run carries
  // on (not its score, not its clock). Custom: a level of a file (the
  // player's own, a pack's, one given by name); winning leads on to the next
  // of followingFiles as the campaign does, and after the last back to the
  // screen below; losing shows "Lose", then that screen.
  enum class Mode { Campaign, TestPlay, Custom };

  static constexpr int soundPoolSize = 25;
  static constexpr float largestFrameTime = 0.1f;
  static constexpr int lastLevel = 3;

  // The previous frame time, shared by the play states of a run.
  std::shared_ptr<PlayClock> playClock = std::make_shared<PlayClock>();

  int levelNumber;
  float elapsedTime = 0.0f;
  // The player's hurt cry stays quiet until this elapsed time.
  float quietHurtUntil = 0.0f;
  static constexpr float hurtSoundGap = 0.3f;
  int score;
  std::string levelName;
  float bandHeight = 0.0f;
  std::vector<std::unique_ptr<Platform>> platforms;
  std::vector<std::unique_ptr<Player>> characters;
  std::vector<std::unique_ptr<Projectile>> projectiles;
  std::vector<std::unique_ptr<Effect>> effects;
  std::vector<std::unique_ptr<HealthPack>> healthPacks;
  std::vector<std::unique_ptr<Zeni::Sound_Source>> playingSounds;
  std::vector<std::unique_ptr<Zeni::Sound_Source>> idleSounds;
  std::unique_ptr<Player> player;
  std::unique_ptr<Zeni::Vertex_Buffer> backdrop;
  float cameraTop = 0.0f;
  float cameraTopLimit = 0.0f;
  Vector2 viewTopLeft;
  Vector2 viewBottomRight;
  bool paused = false;
  Mode mode = Mode::Campaign;
  // The assists on during any unpaused frame of this level: the slowest game
  // speed, and whether invulnerability or the wide leap was on.
  Zeni::Assists assistsUsed;
  // The score carried in; the level's own score is what it adds.
  int scoreAtStart = 0;
  // Agents killed in this level, and the civilians the player's shots hurt
  // (each counted once, even when hit again or killed).
  int agentsDefeated = 0;
  int civiliansHurt() const;
  // The campaign this level is part of (Campaign mode); the next level's
  // play state and the pictures between take it on.
  std::shared_ptr<CampaignRun> run;
  // This level as the records keep it.
  RunRecord levelRecord() const;
  // The level's backdrop pictures, music and signs (its side file).
  LevelScene scene;
  // Custom: the level's file and the files of the levels after it.
  std::string levelFile;
  std::vector<std::string> followingFiles;
  // Told how the run ends (won, lost, left), when someone asks.
  std::shared_ptr<PlayOutcome> outcome;
  // The level holds no Boss, so it is won on its first frame.
  bool noBoss = false;

  // Reads the level's file (the player's own copy when there is one) and
  // builds the level around it.
  PlayState(int levelNumber, int score);
  // Builds the level from what was read, for the given mode, with the
  // scene of level levelNumber.
  PlayState(int levelNumber, int score, const LevelData &level, Mode mode);
  // The same with the given scene.
  PlayState(int levelNumber, int score, const LevelData &level, Mode mode, const LevelScene &scene);
  // Custom: reads the level file (and the scene beside it); levelNumber 0.
  PlayState(const std::string &levelFile, std::vector<std::string> followingFiles, int score);
  // Frees what the level owns in a fixed order: platforms, characters,
  // projectiles, effects, health packs, sounds, the player, the backdrop.
  ~PlayState() override;

  void perform_logic() override;
  void render() override;
  void on_key(const Zeni::Key_Event &event) override;
  // Losing the window's focus pauses, as P does; regaining it does not resume.
  void on_active(bool gained) override;
  // A gamepad plays as the keys: the stick (and the d-pad where no action is
  // bound to it) walks, Back leaves; the other buttons are the player's
  // bindings (by default south jumps, west fires, east leaps or leaves,
  // Start pauses).
  const Zeni::Gamepad_Keys *gamepad_keys() const override;
  // The player's bindings of the game actions apply.
  Zeni::Input_Scope input_scope() const override { return Zeni::Input_Scope::Play; }
  std::string trace_label() const override;

  // Everything of one logic step after the frame time, for a frame of dt s.
  void runFrame(float dt);
  // Plays the named sound on a free source; dropped when all are busy.
  void playSound(const std::string &name);
  // Finished sources go back to the free pool.
  void recycleSounds();
  void resolveProjectiles(float dt);
  void attackStep(Player &character);
  void latchStep(Player &character);
  // Follows the player's body vertically past the quarter lines and centres
  // the view on it horizontally.
  void updateCamera(float dt);
  // The boss loop while a living boss is near the player, the main loop
  // otherwise; switches only on a change.
  void chooseMusic();

  // While paused: the options screen over the paused game.
  static constexpr int optionsKey = 'o';
  void openOptions();
  // "Paused", and the keys and buttons that resume, open the options and leave.
  void renderPauseBand() const;

  // Whether the player is drawn at this hurt timer (it blinks after a hurt).
  static bool playerShown(float hurtTimer);
  // The bosses among the characters, in list order.
  const std::vector<const Player *> &bosses() const;

private:
  // The broad phase: each search offers the objects near a place in list
  // order, so every exact test runs in the order a loop over the whole list
  // would run it, and the world comes out the same.
  // Platforms keep still (mass 0); their grid is laid out again only when
  // one has moved. Moving platforms would need a swept search: then every
  // platform is tried, as before.
  void refreshPlatformGrid();
  // Each platform's step, skipped while every platform keeps still.
  void updatePlatforms(float dt);
  void layOutPlatformGrid();
  // Whether platform i stands elsewhere than the grid has it.
  bool platformMoved(std::size_t i) const;
  void landOnPlatforms(Player &character, float dt);
  // Agents filed by their centres for the characters' steps; true when the
  // list holds other characters than last time (they are filed anew).
  bool fileAgents();
  struct PlatformPlace {
    Vector2 position;
    Vector2 size;
    float angle = 0.0f;
  };
  SpatialGrid platformGrid_;
  std::vector<PlatformPlace> platformPlaces_;
  std::vector<Box> platformBoxes_;
  bool platformsAtRest_ = false;
  // Every platform kept still at its last step (a step changes nothing) and
  // nothing has moved one since.
  bool platformsStill_ = false;
  // Set from the platforms' step to the frame's end while they keep still:
  // the grid needs no check.
  bool platformsChecked_ = false;
  // The characters awake in this frame, and those with the latch flag set,
  // by index in list order.
  std::vector<std::size_t> awake_, latching_;
  // bosses(), kept while the list holds the same characters (bossesOf_).
  mutable std::vector<const Player *> bosses_, bossesOf_;
  // The agents' grid is kept from frame to frame while the list holds the
  // same characters.
  SpatialGrid agentGrid_;
  std::vector<const Player *> filedCharacters_;
  std::vector<std::size_t> filedAgents_;
  SpatialGrid bodyGrid_;
  std::vector<Box> scratchBoxes_;
  std::vector<bool> scratchFiled_;
  std::vector<std::size_t> nearby_;

  void noteAssists(const Zeni::Assists &assists);
  // The invulnerability assist: the player's bodies keep the health they
  // had before a step that can hurt them.
  struct PlayerHealth {
    const SpriteObject *body = nullptr;
    const SpriteObject *stored = nullptr;
    int bodyHealth = 0;
    int storedHealth = 0;
  };
  PlayerHealth playerHealthNow() const;
  void keepPlayerHealth(const PlayerHealth &before);

  // A host body that the slug has left stays in the level as a civilian.
  void releaseHost(Player &character);
  void defeat();
  void victory();
  void noteCivilianHurt(Player &civilian);
  std::vector<WeakRef<Player>> hurtCivilians_;
  // Fills outcome (when there is one) with how the run ends.
  void tell(PlayOutcome::Result result);
};
