// Drawing. Every primitive goes through SDL_RenderGeometry. A 2D view maps a
// world rectangle onto a pixel viewport; set_2d() with no arguments maps
// window pixels onto the whole window. Angles are radians, counter-clockwise
// as seen on screen.
#pragma once

#include "engine/Color.h"
#include "engine/Coordinate.h"
#include "engine/Quadrilateral.h"
#include "engine/Vertex_Buffer.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Zeni {

// What the headless back end records when record_draws is on, so tests can
// check what a render step drew.
struct Draw_Record {
  std::string texture;
  Point2f upper_left;
  Point2f lower_right;
  float angle = 0.0f;
  Point2f rotation_point;
  float scale = 1.0f;
  bool flipped = false;
  Color color;
  bool block = false; // drawn in its simplest form (render_blocks)
};

// One picture of many drawn by Video::render_images: render_image's
// arguments at scale 1. texture must outlive the call.
struct Image_Draw {
  const std::string *texture = nullptr;
  Point2f upper_left;
  Point2f lower_right;
  Point2f rotation_point;
  float angle = 0.0f;
  bool flipped = false;
  Color color;
};

struct Text_Record {
  std::string font;
  std::string text;
  Point2f position;
  Color color;
  int justify = 0; // 0 left, 1 centre, 2 right
};

class Video {
public:
  virtual ~Video();

  void set_title(const std::string &title);
  const std::string &get_title() const { return title_; }

  // The window's resolution in pixels.
  Point2i get_render_target_size() const;

  // Map the world rectangle view.first..view.second onto the pixel viewport.
  void set_2d(const std::pair<Point2f, Point2f> &view, const std::pair<Point2i, Point2i> &viewport);
  // Map window pixels onto the whole window.
  void set_2d();

  // Draw a named texture over the rectangle upper_left..lower_right (in the
  // current view), turned by angle counter-clockwise on screen about
  // rotation_point, scaled about it by scale, mirrored left-to-right when
  // flipped, tinted by color.
  void render_image(const std::string &texture, const Point2f &upper_left, const Point2f &lower_right,
                    float angle, float scale, const Point2f &rotation_point, bool flipped,
                    const Color &color);

  // Draw the pictures in order, each as render_image would at scale 1 (the
  // same pixels, the same records): without that call's work per picture
  // where many small upright ones lie inside the view, as in a zoomed-out
  // level.
  void render_images(const std::vector<Image_Draw> &images);
  // Draw the pictures in order in their simplest form, for pictures a few
  // pixels large: each a rectangle of the colour most of its texels show
  // (their mean within a band of colours) tinted by its colour, over the
  // part of it where any texel shows, at least a pixel wide and tall (the
  // pixels render_rectangle fills there). Recorded as render_images records
  // them, marked block. A turned picture is drawn as render_image would.
  void render_blocks(const std::vector<Image_Draw> &images);

  // Draw one textured quadrilateral (wrapping textures are tiled).
  void render(const Quadrilateral<Vertex2f_Texture> &quad);
  // Draw an untextured, filled rectangle in the current view.
  void render_rectangle(const Point2f &upper_left, const Point2f &lower_right, const Color &color);

  std::unique_ptr<Vertex_Buffer> create_Vertex_Buffer();

  // Draw recording for tests: render_image (and render_images,
  // render_blocks) appends to draws, text drawing to
  // texts. The engine empties both at the start of every frame's render step.
  bool record_draws = false;
  std::vector<Draw_Record> draws;
  std::vector<Text_Record> texts;

  // Off: every primitive is clipped the long way and sent in the order drawn,
  // each texture change starting a new submission. The picture is the same
  // either way; the switch is there to show that.
  bool fast_paths = true;
  // Off (with the fast paths on): SDL fills every primitive and each frame
  // starts with a clear, as before the engine had its own span loop; for
  // benchmarks to measure what the span loop saves.
  bool own_fill = true;
  // Tiles a wrapping texture may be split into per triangle; beyond it the
  // picture is drawn stretched instead (a view of an enormous span).
  static constexpr std::size_t max_tiles = 4096;

protected:
  std::string title_;
};

Video &get_Video();

} // namespace Zeni
