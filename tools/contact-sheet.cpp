// contact-sheet: draws every sprite of the game at its game size, through the
// game's own characters, weapons, projectiles and effects, with each tint it
// is used with, into one PNG for review. Runs headless.
//
//   contact-sheet [--data DIR] [OUT.png]
//
// DIR (default: data) holds config/, textures/, sounds/ and fonts/; OUT
// defaults to contact-sheet.png in the current directory. The sheet is drawn
// in a temporary working directory that links the assets and sets its own
// window size, so nothing is written into DIR.
#include "characters/Boss.h"
#include "characters/BrainSlug.h"
#include "characters/Civilian.h"
#include "characters/Enemy.h"
#include "characters/Person.h"
#include "characters/Player.h"
#include "engine/Databases.h"
#include "engine/Engine.h"
#include "engine/Error.h"
#include "engine/Gamestate.h"
#include "engine/Video.h"
#include "play/HudPanel.h"
#include "play/LevelScene.h"
#include "play/PlayMarks.h"
#include "play/SignDrawing.h"
#include "world/BloodEffect.h"
#include "world/ExplosionEffect.h"
#include "world/HealthPack.h"
#include "world/Platform.h"
#include "world/Projectile.h"
#include "world/Weapon.h"
#include "world/WeaponKind.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The size serves the layout, the background fill and the window configuration alike. The last
// band ends at SheetHeight, so a section added or made taller needs the height raised with it.
constexpr int SheetWidth = 1600;
constexpr int SheetHeight = 2960;

// Endings that showFrame adds to a body's baseName: "Person" and "Walk1" make "PersonWalk1".
const char *const Frames[] = {"Still", "Walk1", "Walk2", "Jump"};

// Everything the sheet draws, built once; draw order is list order.
struct Sheet {
  // Drawn with draw(), after the objects, shots and markers, so the characters lie over them.
  std::vector<std::unique_ptr<Player>> characters;
  std::vector<std::unique_ptr<GameObject>> objects;
  struct Label {
    std::string text;
    float x, y;
  };
  std::vector<Label> labels;
  struct Band {
    float top, bottom;
  };
  // The strips behind the sections. Their shade alternates in the order they are pushed, not by
  // where they lie.
  std::vector<Band> bands;

  void label(const std::string &text, float x, float y) { labels.push_back({text, x, y}); }

  // Sets a human body's frame the way its update does: the frame on layer
  // 1 and, for the shirted looks, the matching shirt on layer 0.
  static void showFrame(SpriteObject &body, const std::string &frame) {
    // The frame is set first because the shirt's name is built from frame(): "PersonWalk1" gives
    // "PersonWalk1Shirt". A body with any other baseName keeps its layer 0.
    body.setFrame(body.baseName + frame);
    if (body.baseName == "Person" || body.baseName == "PersonWeapon")
      body.textureNames[0] = body.frame() + "Shirt";
  }

  // Sixteen figures 95 apart, with 14 more after each colour, put the last at x = 50 + 15 * 95 + 3
  // * 14 = 1517, inside the 1600 of the sheet.
  void civilians(float top) {
    bands.push_back({top - 30, top + 200});
    label("Civilians: every frame in every shirt colour, each with its weapon's mark on the sleeve", 10,
          top - 26);
    float x = 50;
    for (int colour = 0; colour < 4; ++colour) {
      for (const char *frame : Frames) {
        auto c = std::make_unique<Civilian>(Vector2(x, top + 100));
        c->setColour(colour);
        showFrame(*c->body, frame);
        characters.push_back(std::move(c));
        x += 95;
      }
      x += 14;
    }
  }

  // Four colours, two sides and two frames make sixteen hosts 97 apart, the last at x = 1515.
  void hosts(float top) {
    bands.push_back({top - 30, top + 200});
    label("The slug in a host: each shirt's weapon, facing right and left, standing and walking", 10,
          top - 26);
    float x = 60;
    for (int colour = 0; colour < 4; ++colour) {
      for (bool flipped : {false, true}) {
        for (const char *frame : {"Still", "Walk1"}) {
          auto slug = std::make_unique<Player>(Vector2(x, top + 100));
          // This civilian lasts for one pass of the loop. It is there to be possessed, and the
          // sheet keeps just the slug.
          Civilian host(Vector2(x, top + 100));
          host.setColour(colour);
          // Possession comes before the flip and the frame, since both are meant for the human
          // body that slug->body stands for afterwards.
          slug->possess(host);
          slug->body->flipped = flipped;
          showFrame(*slug->body, frame);
          // Attachments are placed once the body has its side and frame. The sheet never updates
          // its characters, so nothing would put them right later.
          slug->placeAttachments();
          characters.push_back(std::move(slug));
          x += 97;
        }
      }
    }
  }

  void agents(float top) {
    bands.push_back({top - 30, top + 200});
    label("Agents: every weapon facing both ways, and every frame (red riders)", 10, top - 26);
    float x = 60;
    for (int kind = 0; kind < WeaponKind::Count; ++kind) {
      for (bool flipped : {false, true}) {
        auto agent = std::make_unique<Enemy>(Vector2(x, top + 100));
        // Colour and weapon are set separately here, so both must be given the same kind for the
        // shirt to match the gun.
        agent->colourIndex = kind;
        agent->weapon = std::make_unique<Weapon>(kind, agent->ref(), Player::EnemyKind);
        agent->body->flipped = flipped;
        agent->placeAttachments();
        characters.push_back(std::move(agent));
        x += 105;
      }
    }
    x += 20;
    for (const char *frame : Frames) {
      auto agent = std::make_unique<Enemy>(Vector2(x, top + 100));
      agent->colourIndex = 0;
      agent->weapon = std::make_unique<Weapon>(0, agent->ref(), Player::EnemyKind);
      showFrame(*agent->body, frame);
      agent->placeAttachments();
      characters.push_back(std::move(agent));
      x += 105;
    }
  }

  // The x positions are 80, 210 and 340 for the upright poses, 470 and 600 for the jump, 760 and
  // 950 for the charge, and 1120 for the last one facing left.
  void boss(float top) {
    bands.push_back({top - 30, top + 250});
    label("Boss: still, walking, spinning jump, charge (yellow rider); facing left last", 10, top - 26);
    float x = 80;
    for (const char *frame : {"Still", "Walk1", "Walk2"}) {
      auto b = std::make_unique<Boss>(Vector2(x, top + 120));
      showFrame(*b->body, frame);
      b->placeAttachments();
      characters.push_back(std::move(b));
      x += 130;
    }
    for (float angle : {0.0f, 1.2f}) {
      auto b = std::make_unique<Boss>(Vector2(x, top + 150));
      // The jump is posed by hand: the full picture name, a square 100 by 100 body, and an angle
      // of 0 or 1.2 radians (about 69 degrees) to show the spin.
      b->body->setFrame("Boss1Jump");
      b->body->resize(Vector2(100.0f, 100.0f));
      b->body->rotateTo(angle);
      b->placeAttachments();
      characters.push_back(std::move(b));
      x += 130;
    }
    for (bool flipped : {false, true}) {
      auto b = std::make_unique<Boss>(Vector2(x + 30, top + 140));
      b->startCharge();
      // The side is set after startCharge, so the loop has the last word on which way the boss
      // faces.
      b->body->flipped = flipped;
      b->placeAttachments();
      characters.push_back(std::move(b));
      x += 190;
    }
    auto b = std::make_unique<Boss>(Vector2(x + 10, top + 120));
    b->body->flipped = true;
    showFrame(*b->body, "Walk1");
    b->placeAttachments();
    characters.push_back(std::move(b));
  }

  void small(float top) {
    bands.push_back({top - 30, top + 110});
    label("Slugs (player green, enemy red, boss yellow), weapons and shots facing both ways, pickup, bars",
          10, top - 26);
    float x = 30;
    for (int tint = 0; tint < 3; ++tint) {
      for (int frame = 1; frame <= 2; ++frame) {
        for (bool flipped : {false, true}) {
          auto slug = std::make_unique<Player>(Vector2(x, top + 40));
          // All three sorts of slug are plain Player objects here; just the tint of layer 0 tells
          // them apart.
          slug->body->setLayerColour(0, tint == 0 ? "green" : tint == 1 ? "red" : "yellow");
          slug->body->textureNames[0] = "BrainSlug" + std::to_string(frame);
          slug->body->flipped = flipped;
          characters.push_back(std::move(slug));
          x += 38;
        }
      }
    }
    // Half a turn, pi radians, lays the dead slug on its back.
    auto dead = std::make_unique<Player>(Vector2(x, top + 40));
    dead->body->rotateTo(3.14159265f);
    characters.push_back(std::move(dead));
    x += 60;
    for (int kind = 0; kind < WeaponKind::Count; ++kind) {
      for (bool flipped : {false, true}) {
        auto w = std::make_unique<Weapon>(kind);
        w->flipped = flipped;
        // Here x is the left edge and moveTo takes the centre, so half the width is added. Weapons
        // of different widths then stand 12 apart: a 25 wide one moves x on by 37.
        w->moveTo(Vector2(x + w->size.x / 2, top + 30));
        x += w->size.x + 12;
        objects.push_back(std::move(w));
      }
    }
    x += 10;
    for (int kind = 0; kind < WeaponKind::Count; ++kind) {
      for (bool flipped : {false, true}) {
        // The BigGun's shot is shown twice, the second time after a short update that brings on
        // its other picture.
        for (int frame = 0; frame < (kind == WeaponKind::BigGun ? 2 : 1); ++frame) {
          auto p = std::make_unique<Projectile>(Vector2(x, top + 75), flipped, kind);
          if (frame == 1) p->update(0.06f);
          // The move follows the update, so any distance flown in it does not shift the shot out
          // of its place in the row.
          p->moveTo(Vector2(x + p->size.x / 2, top + 75));
          // These shots are shown at rest, unlike the ones in the shots list, which keep the
          // velocity they were made with.
          p->velocity = Vector2(0.0f, 0.0f);
          x += p->size.x + 12;
          objects.push_back(std::move(p));
        }
      }
    }
    x += 10;
    objects.push_back(std::make_unique<HealthPack>(Vector2(x + 25, top + 45)));
    x += 70;
    label("bars:", x, top + 8);
    bars.push_back({x, top + 40, 60, "red"});
    bars.push_back({x, top + 50, 60, "green"});
    bars.push_back({x, top + 60, 30, "red"});
  }

  // The left end and top of a health bar, and its width. The height is fixed at 5 when it is
  // drawn, so a width of 30 beside 60 shows a half-empty bar.
  struct Bar {
    float x, y, w;
    std::string colour;
  };
  std::vector<Bar> bars;

  void effects(float top) {
    bands.push_back({top - 30, top + 160});
    label("Explosion frames 1-6, blood frames 1-4 (as sprayed to the left and mirrored)", 10, top - 26);
    float x = 85;
    // Built just to learn how many frames there are; it is not drawn. Each effect below then gets
    // one frame's picture by hand, as no update runs to advance it.
    ExplosionEffect probe(Vector2(0.0f, 0.0f));
    for (std::size_t i = 0; i < probe.frameNames.size(); ++i) {
      auto e = std::make_unique<ExplosionEffect>(Vector2(x, top + 75));
      e->textureNames[0] = e->frameNames[i];
      objects.push_back(std::move(e));
      x += 155;
    }
    BloodEffect bloodProbe(Vector2(0.0f, 0.0f));
    for (bool flipped : {false, true}) {
      for (std::size_t i = 0; i < bloodProbe.frameNames.size(); ++i) {
        auto b = std::make_unique<BloodEffect>(Vector2(x, top + (flipped ? 110 : 45)));
        b->textureNames[0] = b->frameNames[i];
        b->flipped = flipped;
        objects.push_back(std::move(b));
        x += 58;
      }
      // Steps back over the row just laid, so the mirrored frames stand under the first ones, 65
      // lower. The 4 is the number of blood frames and has to change with it.
      x -= 58 * 4;
    }
  }

  void level(float top, float bottom) {
    bands.push_back({top - 30, bottom});
    label(
        "Level: backdrop, each level's platforms, the player's host in a crowd, every shot over the horizon",
        10, top - 26);
    // The bands as the play state lays them (near band 1100 high, far band
    // above it), shown at half size: 1600 world units across the sheet.
    backdrop = Zeni::get_Video().create_Vertex_Buffer();
    // Adds one textured rectangle to the backdrop: l, t, r and b are its edges on the sheet, u0 to
    // v1 the part of the picture it shows.
    auto quad = [&](const std::string &texture, float l, float t, float r, float b, float u0, float v0,
                    float u1, float v1) {
      Zeni::Quadrilateral<Zeni::Vertex2f_Texture> q(
          Zeni::Vertex2f_Texture(Zeni::Point2f(l, t), Zeni::Point2f(u0, v0)),
          Zeni::Vertex2f_Texture(Zeni::Point2f(l, b), Zeni::Point2f(u0, v1)),
          Zeni::Vertex2f_Texture(Zeni::Point2f(r, b), Zeni::Point2f(u1, v1)),
          Zeni::Vertex2f_Texture(Zeni::Point2f(r, t), Zeni::Point2f(u1, v0)));
      q.set_Material(Zeni::Material(texture, Zeni::Color()));
      backdrop->give_Quadrilateral(std::make_unique<Zeni::Quadrilateral<Zeni::Vertex2f_Texture>>(q));
    };
    // With top 1480 and bottom 2100 the ground starts at 2000 and the near band at 1500, leaving a
    // strip of 20 for the far band. The near band then shows its picture from v = 1 - 500 / 1100,
    // about 0.55, down to 1.
    const float groundTop = bottom - 100;
    const float nearTop = top + 20;
    if (nearTop > top)
      quad("Background2", 0, top, SheetWidth, nearTop, 0.0f, 0.01f, 2.0f, (nearTop - top) / 275.0f);
    // the lower part of the near band, where it meets the ground
    quad("Background1", 0, nearTop, SheetWidth, groundTop, 0.0f, 1.0f - (groundTop - nearTop) / 1100.0f, 1.0f,
         1.0f);
    quad("Ground", 0, groundTop, SheetWidth, bottom, 0.01f, 0.01f, 1.0f, 1.0f);
    // Each level's platforms at the shapes its file gives them, and the
    // editor's plain one.
    const struct {
      const char *texture;
      // x and y are the centre: a crate 80 high at groundTop - 40 stands exactly on the ground.
      float x, y, w, h;
    } platforms[] = {
        {"CityRoof", 170, groundTop - 150, 300, 30},
        {"CityCrate", 380, groundTop - 40, 80, 80},
        {"HarbourPier", 640, groundTop - 230, 300, 30},
        {"HarbourContainer", 830, groundTop - 50, 100, 100},
        {"HarbourContainer", 960, groundTop - 100, 120, 200},
        {"LabMetal", 1180, groundTop - 250, 200, 30},
        {"LabGlass", 1330, groundTop - 150, 100, 300},
        {"Platform", 1500, groundTop - 330, 160, 30},
    };
    for (const auto &p : platforms)
      objects.push_back(std::make_unique<Platform>(Vector2(p.x, p.y), Vector2(p.w, p.h), p.texture));
    // A crowd of every shirt with the player's host among them (its marker
    // at its feet), and an agent.
    float x = 470;
    // The crowd stands 34 apart, from 470 to 606, so the bodies overlap. The host at 560 is added
    // after them and is drawn in front. Colours 1 and 3 face left.
    for (int colour : {0, 1, 2, 3, 2}) {
      auto c = std::make_unique<Civilian>(Vector2(x, groundTop - 75));
      c->setColour(colour);
      c->body->flipped = colour % 2 == 1;
      characters.push_back(std::move(c));
      x += 34;
    }
    auto slug = std::make_unique<Player>(Vector2(560, groundTop - 75));
    Civilian host(Vector2(560, groundTop - 75));
    host.setColour(2);
    slug->possess(host);
    slug->placeAttachments();
    // The marker is kept apart from the slug because it is drawn before the characters and so lies
    // beneath their feet.
    markers.push_back(Vector2(560, groundTop));
    characters.push_back(std::move(slug));
    auto a = std::make_unique<Enemy>(Vector2(1100, groundTop - 75));
    a->body->flipped = true;
    a->placeAttachments();
    characters.push_back(std::move(a));
    objects.push_back(std::make_unique<HealthPack>(Vector2(170, groundTop - 190)));
    // Every shot in flight over the bright horizon and the lit windows.
    for (int kind = 0; kind < WeaponKind::Count; ++kind) {
      // flying right over the sky, flying left over the lit windows
      for (const bool flipped : {false, true}) {
        // Shots to the right climb by 14 with each kind, from 1620 upwards when groundTop is 2000;
        // shots to the left share the height 1730.
        const float y = flipped ? groundTop - 270 : groundTop - 380 - kind * 14.0f;
        shots.push_back(std::make_unique<Projectile>(
            Vector2(620 + kind * 150.0f + (flipped ? 70.0f : 0.0f), y), flipped, kind));
      }
    }
  }

  // The three places side by side, each as the play state lays its pair:
  // the far band above the lower part of the near band, down to the ground.
  void places(float top, float bottom) {
    bands.push_back({top - 30, bottom});
    label("Places: the city at night, the harbour, the laboratory (each level's Backdrop in its .scene)", 10,
          top - 26);
    const struct {
      const char *nearBand, *farBand;
    } pairs[] = {{"Background1", "Background2"}, {"HarbourNear", "HarbourFar"}, {"LabNear", "LabFar"}};
    const float width = SheetWidth / 3.0f;
    const float groundTop = bottom - 40;
    const float nearTop = groundTop - 360; // the near band's lowest 720 of 1100, at half size
    for (int i = 0; i < 3; ++i) {
      // Each place is a third of the sheet, about 533 wide, less 6 for the gap to the next. That
      // leaves 527, so u ends near 0.66.
      const float l = width * static_cast<float>(i), r = l + width - 6;
      // Half size: a 1600-wide picture spans 800 of the sheet.
      const float u = (r - l) / 800.0f;
      // With top 2150 and bottom 2560 the far band is a strip just 10 high, from 2150 to 2160.
      quadInto(*placesBackdrop, pairs[i].farBand, l, top, r, nearTop, 0.0f, 0.01f, u,
               (nearTop - top) / 275.0f);
      quadInto(*placesBackdrop, pairs[i].nearBand, l, nearTop, r, groundTop, 0.0f, 1.0f - 720.0f / 1100.0f, u,
               1.0f);
      quadInto(*placesBackdrop, "Ground", l, groundTop, r, bottom, 0.01f, 0.01f, 1.0f, 0.4f);
    }
  }

  // What helps the player find things: the bare slug's ring and its outline
  // in a blink, the arrow over the civilian the latch key would take, a sign
  // with keys and pictures, and the HUD panel with the boss's bar.
  void marks(float top, float bottom) {
    bands.push_back({top - 30, bottom});
    label("Marks, signs and HUD: slug ring and blink outline, leap target, a sign, the panel and boss bar",
          10, top - 26);
    const float groundTop = bottom - 30;
    markSlug = std::make_unique<Player>(Vector2(120, groundTop - 12.5f));
    blinkSlug = std::make_unique<Player>(Vector2(200, groundTop - 12.5f));
    target = std::make_unique<Civilian>(Vector2(300, groundTop - 75));
    target->setColour(1);
    sign.position = Vector2(620, top + 70);
    sign.text = "Walk up to a civilian, and when|the [LeapMarker] shows over one, leap: {latch}";
    legend.position = Vector2(620, top + 190);
    legend.text = "red [Uzi]   yellow [LaserGun]|black [Shuriken]   orange [BigGun]";
    // This player and the boss below are never drawn as figures; they supply the values for the
    // HUD panel.
    hud = std::make_unique<Player>(Vector2(0, 0));
    Civilian host(Vector2(0, 0));
    host.setColour(3);
    hud->possess(host);
    // The two healths differ so that their readings can be told apart. storedBody can be null for
    // a player, so it is touched only after possess.
    hud->body->health = 55;
    hud->storedBody->health = 40;
    hudBoss = std::make_unique<Boss>(Vector2(0, 0));
    hudBoss->body->health = 180;
    // The left edge falls at 1600 - 820 = 780, so a panel 800 wide ends 20 short of the sheet's
    // right edge.
    hudOrigin = Zeni::Point2f(SheetWidth - 820.0f, top);
  }
  void renderMarks() const {
    // marks() fills the whole group, so one pointer answers for all of them.
    if (!markSlug) return;
    drawSlugFinder(*markSlug, true);
    markSlug->draw();
    // The blinking slug gets no draw() of its own, so the outline is seen without the body.
    drawSlugFinder(*blinkSlug, false);
    target->draw();
    drawLeapTargetMark(*target, 0.0f);
    drawSign(sign);
    drawSign(legend);
    // The HUD in its window pixels, moved to its place on the sheet.
    auto &video = Zeni::get_Video();
    const Zeni::Point2i size = video.get_render_target_size();
    // Shifts the view so that the HUD's (0, 0) lands on hudOrigin. The view spans as many units as
    // the target has pixels, which keeps the scale at one to one: across, it runs from -780 to 820
    // on a target 1600 wide.
    video.set_2d(
        {Zeni::Point2f(-hudOrigin.x, -hudOrigin.y),
         Zeni::Point2f(static_cast<float>(size.x) - hudOrigin.x, static_cast<float>(size.y) - hudOrigin.y)},
        {Zeni::Point2i(0, 0), size});
    video.render_rectangle(Zeni::Point2f(0, 0), Zeni::Point2f(800, 120),
                           Zeni::Color(1.0f, 0.15f, 0.2f, 0.35f));
    drawHudPanel(*hud, hudBoss.get());
    // Back to the plain view; the labels drawn after this are placed in sheet coordinates.
    video.set_2d();
  }
  // Civilians and bosses are held here through their base, Player.
  std::unique_ptr<Player> markSlug, blinkSlug, target, hud, hudBoss;
  Sign sign, legend;
  Zeni::Point2f hudOrigin;

  // Works like the quad helper in level(), but for whichever buffer it is given. The corners run
  // top left, bottom left, bottom right, top right, and the buffer takes ownership of the finished
  // rectangle.
  static void quadInto(Zeni::Vertex_Buffer &buffer, const std::string &texture, float l, float t, float r,
                       float b, float u0, float v0, float u1, float v1) {
    Zeni::Quadrilateral<Zeni::Vertex2f_Texture> q(
        Zeni::Vertex2f_Texture(Zeni::Point2f(l, t), Zeni::Point2f(u0, v0)),
        Zeni::Vertex2f_Texture(Zeni::Point2f(l, b), Zeni::Point2f(u0, v1)),
        Zeni::Vertex2f_Texture(Zeni::Point2f(r, b), Zeni::Point2f(u1, v1)),
        Zeni::Vertex2f_Texture(Zeni::Point2f(r, t), Zeni::Point2f(u1, v0)));
    q.set_Material(Zeni::Material(texture, Zeni::Color()));
    buffer.give_Quadrilateral(std::make_unique<Zeni::Quadrilateral<Zeni::Vertex2f_Texture>>(q));
  }
  // Made before the constructor's body runs, because places() fills it there. A Sheet can
  // therefore be built only once the video system is up.
  std::unique_ptr<Zeni::Vertex_Buffer> placesBackdrop = Zeni::get_Video().create_Vertex_Buffer();

  // Feet of bodies that get the player's host marker.
  std::vector<Vector2> markers;
  // Shots drawn as the play state draws them (a bullet with its tracer).
  std::vector<std::unique_ptr<Projectile>> shots;

  // Null until level() creates it.
  std::unique_ptr<Zeni::Vertex_Buffer> backdrop;

  // Each number is the top of a section's contents; its band starts 30 higher to hold the label.
  // Civilians cover 20 to 250 and hosts start at 270, so a taller section means moving all those
  // below it.
  Sheet() {
    civilians(50);
    hosts(300);
    agents(560);
    boss(820);
    small(1120);
    effects(1270);
    level(1480, 2100);
    places(2150, 2560);
    marks(2610, SheetHeight);
  }
};

// Draws the sheet from back to front: fill, bands, backdrops, objects, shots, markers, characters,
// bars, marks, labels. Whatever comes later covers what came before.
class SheetState : public Zeni::Gamestate_Base {
public:
  void render() override {
    // Built at the first render, when the video system it needs is running, and reused for any
    // later frame.
    if (!sheet) sheet = std::make_unique<Sheet>();
    auto &video = Zeni::get_Video();
    video.set_2d();
    video.render_rectangle(Zeni::Point2f(0, 0), Zeni::Point2f(SheetWidth, SheetHeight),
                           Zeni::Color(1.0f, 0.42f, 0.44f, 0.5f));
    bool shade = false;
    for (const auto &band : sheet->bands) {
      const float c = shade ? 0.47f : 0.53f;
      video.render_rectangle(Zeni::Point2f(0, band.top), Zeni::Point2f(SheetWidth, band.bottom),
                             Zeni::Color(1.0f, c, c, c + 0.05f));
      shade = !shade;
    }
    if (sheet->backdrop) sheet->backdrop->render();
    sheet->placesBackdrop->render();
    for (const auto &object : sheet->objects) object->render();
    for (const auto &shot : sheet->shots) shot->render();
    // The marker is 68 wide and reaches 9 above the feet and 6 below them.
    for (const auto &m : sheet->markers)
      video.render_image("HostMarker", Zeni::Point2f(m.x - 34, m.y - 9), Zeni::Point2f(m.x + 34, m.y + 6),
                         0.0f, 1.0f, Zeni::Point2f(m.x, m.y), false, Zeni::Color());
    for (const auto &character : sheet->characters) character->draw();
    for (const auto &bar : sheet->bars)
      video.render_image("HealthBar", Zeni::Point2f(bar.x, bar.y), Zeni::Point2f(bar.x + bar.w, bar.y + 5),
                         0.0f, 1.0f, Zeni::Point2f(bar.x, bar.y), false, Zeni::get_Colors()[bar.colour]);
    sheet->renderMarks();
    // Labels come last, so no sprite can hide them.
    const auto &font = Zeni::get_Fonts()["gameInfo"];
    for (const auto &l : sheet->labels) font.render_text(l.text, Zeni::Point2f(l.x, l.y), Zeni::Color());
  }
  std::unique_ptr<Sheet> sheet;
};

// A temporary working directory that links the assets of data and has a
// config/zenilib.xml of its own for the sheet's size.
class Workspace {
public:
  explicit Workspace(const fs::path &data) : previous_(fs::current_path()) {
    std::string pattern = (fs::temp_directory_path() / "velquor-sheet-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's in place, which is why it needs a string it
    // may change.
    if (!mkdtemp(pattern.data())) throw Zeni::Error("Cannot create a temporary directory");
    path_ = pattern;
    // data must be an absolute path: a relative link target would be looked up from the link's own
    // folder, not from where the program was started.
    for (const char *sub : {"textures", "sounds", "fonts"})
      fs::create_directory_symlink(data / sub, path_ / sub);
    fs::create_directory(path_ / "config");
    // The config files are linked one at a time into a real folder. If the folder itself were a
    // link, the zenilib.xml written below would land in the user's data.
    for (const char *file : {"textures.xml", "fonts.xml", "sounds.xml", "colors.xml"})
      fs::create_symlink(data / "config" / file, path_ / "config" / file);
    // The stream is a temporary, so the file is written out and closed by the end of this
    // statement, before an engine can read it.
    std::ofstream(path_ / "config" / "zenilib.xml")
        << "<zenilib>\n  <video width=\"" << SheetWidth << "\" height=\"" << SheetHeight
        << "\" fullscreen=\"false\" vsync=\"false\"/>\n</zenilib>\n";
    fs::current_path(path_);
  }
  ~Workspace() {
    std::error_code ignored;
    // Leaves the folder before deleting it. Errors go into a code that is dropped, since a
    // destructor must not throw, and remove_all deletes the links without following them.
    fs::current_path(previous_, ignored);
    fs::remove_all(path_, ignored);
  }
  // A copy would delete the same folder a second time, and change the working directory again.
  Workspace(const Workspace &) = delete;
  Workspace &operator=(const Workspace &) = delete;

private:
  fs::path path_, previous_;
};

} // namespace

int main(int argc, char **argv) {
  fs::path data = "data";
  fs::path out = "contact-sheet.png";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // A --data with nothing after it falls through to the usage text and exit code 2. Asking for
    // help exits with 0.
    if (arg == "--data" && i + 1 < argc) {
      data = argv[++i];
    } else if (arg == "--help" || arg == "-h" || (!arg.empty() && arg[0] == '-')) {
      std::cerr << "usage: contact-sheet [--data DIR] [OUT.png]\n";
      return arg == "--help" || arg == "-h" ? 0 : 2;
    } else {
      out = arg;
    }
  }
  try {
    // Both paths are made absolute before Workspace changes the current directory. A relative OUT
    // would otherwise end up in the temporary folder and be deleted with it.
    data = fs::absolute(data);
    out = fs::absolute(out);
    if (!fs::exists(data / "config" / "textures.xml"))
      throw Zeni::Error("No config/textures.xml in \"" + data.string() + "\" (use --data DIR)");
    // Declared before the engine, so the engine starts inside the prepared folder and is destroyed
    // before that folder is removed.
    Workspace workspace(data);
    Zeni::Options options;
    options.headless = true;
    // A fixed seed and time step keep chance and the clock from changing the picture between runs.
    options.seed = 1;
    options.step_ms = 16;
    Zeni::Engine engine(options);
    Zeni::get_Game().push_state(std::make_shared<SheetState>());
    // One step is enough: it renders the state once, which builds and draws the sheet, and the
    // screenshot then saves that frame.
    engine.step();
    engine.save_screenshot(out.string());
  } catch (const Zeni::Error &e) {
    std::cerr << "contact-sheet: " << e.what() << "\n";
    return 1;
  }
  // The full path goes to standard output and errors go to standard error, so a script can read
  // the result.
  std::cout << out.string() << "\n";
  return 0;
}
