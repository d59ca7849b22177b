// A window shows the picture the engine draws headless: at 1x byte for byte
// in the window's own pixels, scaled as a whole otherwise: by whole
// multiples when sharp, filtered when smooth, between black bars.
#include "engine/Databases.h"
#include "engine/Gamestate.h"
#include "engine/Testing.h"
#include "engine/Video.h"
#include "support/TestEnvironment.h"
#include "support/WindowedEngine.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#ifdef VELQUOR_TEST_X11
// After gtest: Xlib names a macro None.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#endif

using namespace Zeni;
using velquor_test::TempWorkDir;
using velquor_test::WindowedEngine;

namespace {

constexpr int picture_w = 800, picture_h = 600;

// A busy scene: a picture, turned, tinted and half-transparent sprites, a
// tiled band, text; and a hard edge from white to black at x = 401.
class Scene : public Gamestate_Base {
public:
  void render() override {
    Video &video = get_Video();
    video.render_image("TitleScreen", Point2f(0, 0), Point2f(800, 600), 0.0f, 1.0f, Point2f(0, 0), false,
                       Color());
    for (int i = 0; i < 12; ++i)
      video.render_image("TitleScreen", Point2f(30.0f + i * 55, 40.0f + i * 31),
                         Point2f(110.0f + i * 55, 100.0f + i * 31), 0.3f * i, 1.0f + 0.1f * i,
                         Point2f(70.0f + i * 55, 70.0f + i * 31), i % 2 == 1,
                         Color(0.5f + 0.04f * i, 1.0f, 0.6f, 0.2f));
    video.render_rectangle(Point2f(0, 420), Point2f(401, 600), Color(1.0f, 1.0f, 1.0f, 1.0f));
    video.render_rectangle(Point2f(401, 420), Point2f(800, 600), Color(1.0f, 0.0f, 0.0f, 0.0f));
    get_Fonts()["titleButton"].render_text("Velquor 1x", Point2f(500, 450), Color(1.0f, 1.0f, 0.8f, 0.2f));
  }
};

std::vector<std::uint32_t> headlessPicture() {
  velquor_test::HeadlessEngine hx;
  hx.push(std::make_shared<Scene>());
  hx.step();
  return Testing::read_frame();
}

// The window's own pixels as shown, red, green and blue.
std::vector<std::uint32_t> shown(int &w, int &h) {
  Testing::finish_presenting();
  SDL_Surface *s = SDL_GetWindowSurface(Testing::window());
  std::vector<std::uint32_t> out;
  if (!s) return out;
  EXPECT_EQ(s->format->BytesPerPixel, 4);
  w = s->w;
  h = s->h;
  for (int y = 0; y < h; ++y) {
    const auto *row =
        reinterpret_cast<const std::uint32_t *>(static_cast<const std::uint8_t *>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) out.push_back(row[x] & 0xFFFFFFu);
  }
  return out;
}

struct Shown {
  int w = 0, h = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * w + x]; }
};

Shown showInWindow(int width, int height, bool sharp) {
  WindowedEngine w([&](TempWorkDir &dir) {
    if (sharp) dir.writeFile("settings.xml", "<settings><video scaling=\"integer\"/></settings>");
  });
  EXPECT_EQ(Testing::presenter_name(), "window pixels");
  get_Game().push_state(std::make_shared<Scene>());
  w.resize(width, height);
  w.step();
  Shown s;
  s.pixels = shown(s.w, s.h);
  return s;
}

class PresenterTest : public ::testing::Test {
protected:
  PresenterTest() { Testing::choose_presenter(true, false); }
  ~PresenterTest() override { Testing::choose_presenter(false, false); }
};

} // namespace

TEST_F(PresenterTest, AtOneTimesTheWindowShowsTheHeadlessPictureByteForByte) {
  const std::vector<std::uint32_t> picture = headlessPicture();
  ASSERT_EQ(picture.size(), static_cast<std::size_t>(picture_w * picture_h));
  for (const bool sharp : {false, true}) {
    SCOPED_TRACE(sharp ? "sharp" : "smooth");
    const Shown s = showInWindow(picture_w, picture_h, sharp);
    ASSERT_EQ(s.w, picture_w);
    ASSERT_EQ(s.h, picture_h);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < picture.size(); ++i)
      if ((picture[i] & 0xFFFFFFu) != s.pixels[i]) ++differing;
    EXPECT_EQ(differing, 0u);
  }
}

// Sharp: each picture pixel becomes a square of whole multiples, centred
// between black bars. Smooth: one scale as large as fits, filtered, so a
// hard edge comes out with shades between its two sides.
TEST_F(PresenterTest, ScaledTheWholePictureIsMultipliedWhenSharpAndFilteredWhenSmooth) {
  const std::vector<std::uint32_t> picture = headlessPicture();
  const auto pic = [&](int x, int y) {
    return picture[static_cast<std::size_t>(y) * picture_w + x] & 0xFFFFFFu;
  };
  {
    SCOPED_TRACE("sharp, 1700 x 1300: 2x at 50, 50");
    const Shown s = showInWindow(1700, 1300, true);
    ASSERT_EQ(s.w, 1700);
    std::size_t differing = 0;
    for (int y = 0; y < picture_h; ++y)
      for (int x = 0; x < picture_w; ++x)
        for (const int d : {0, 1, 2, 3})
          if (s.at(50 + 2 * x + d % 2, 50 + 2 * y + d / 2) != pic(x, y)) ++differing;
    EXPECT_EQ(differing, 0u);
    for (const auto &[x, y] :
         {std::pair{0, 0}, std::pair{49, 650}, std::pair{1650, 650}, std::pair{850, 1299}})
      EXPECT_EQ(s.at(x, y), 0u) << x << ", " << y;
  }
  {
    SCOPED_TRACE("smooth, 1200 x 1000: 1.5x at 0, 50");
    const Shown s = showInWindow(1200, 1000, false);
    ASSERT_EQ(s.w, 1200);
    EXPECT_EQ(s.at(600, 10), 0u);
    EXPECT_EQ(s.at(600, 990), 0u);
    // The edge at picture x = 401 lies at 601.5.
    int shades = 0;
    for (int x = 596; x < 608; ++x) {
      const std::uint32_t red = s.at(x, 50 + 800) >> 16 & 255u;
      if (red > 8 && red < 247) ++shades;
    }
    EXPECT_GE(shades, 1);
    // Away from edges the picture's own colours.
    EXPECT_EQ(s.at(300, 50 + 800), 0xFFFFFFu);
    EXPECT_EQ(s.at(900, 50 + 800), 0u);
  }
}

// Each frame is shown while the next one is made. What the window shows at
// each update is the whole of one frame, every frame in its turn: never a
// part of the next one being drawn, nor the one before (SDL's dummy driver,
// asked by its environment variable, saves the window's pixels as a BMP
// file at each update).
TEST_F(PresenterTest, EveryFrameIsShownWholeAndInTurnWhileTheNextIsMade) {
  struct Frames : Gamestate_Base {
    int drawn = 0;
    void render() override {
      ++drawn;
      get_Video().render_rectangle(Point2f(0, 0), Point2f(800, 600),
                                   Color(1.0f, 0.0f, drawn * 0.04f, 1.0f - drawn * 0.04f));
    }
  };
  struct Case {
    int width, height;
    bool sharp;
    int x, y, w, h; // where the picture is
  };
  for (const Case c : {Case{800, 600, false, 0, 0, 800, 600}, Case{1700, 1300, true, 50, 50, 1600, 1200},
                       Case{1200, 1000, false, 0, 50, 1200, 900}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    WindowedEngine w([&](TempWorkDir &dir) {
      if (c.sharp) dir.writeFile("settings.xml", "<settings><video scaling=\"integer\"/></settings>");
    });
    auto frames = std::make_shared<Frames>();
    get_Game().push_state(frames);
    w.resize(c.width, c.height);
    Testing::finish_presenting();
    constexpr int stepped = 8;
    const int first = frames->drawn + 1;
    // Read by the helper at each update: set and unset while it is idle.
    setenv("SDL_VIDEO_DUMMY_SAVE_FRAMES", "1", 1);
    // As the main loop does, without its wait for the next frame's time.
    for (int i = 0; i < stepped; ++i) {
      Testing::begin_frame();
      frames->render();
      Testing::end_frame();
      Testing::present();
    }
    Testing::finish_presenting();
    unsetenv("SDL_VIDEO_DUMMY_SAVE_FRAMES");
    std::vector<std::string> files;
    for (const auto &entry : std::filesystem::directory_iterator(w.dir().path()))
      if (entry.path().extension() == ".bmp") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files.size(), static_cast<std::size_t>(stepped));
    for (int i = 0; i < stepped; ++i) {
      SCOPED_TRACE("frame " + std::to_string(first + i));
      SDL_Surface *loaded = SDL_LoadBMP(files[i].c_str());
      ASSERT_NE(loaded, nullptr) << SDL_GetError();
      SDL_Surface *s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(loaded);
      ASSERT_NE(s, nullptr);
      ASSERT_EQ(s->w, c.width);
      const auto at = [s](int x, int y) {
        return static_cast<const std::uint32_t *>(s->pixels)[y * (s->pitch / 4) + x] & 0xFFFFFFu;
      };
      const std::uint32_t want = at(c.x + c.w / 2, c.y + c.h / 2);
      EXPECT_NEAR(static_cast<int>(want >> 8 & 255u), (first + i) * 0.04 * 255, 1.5);
      std::size_t differing = 0;
      for (int y = c.y; y < c.y + c.h; ++y)
        for (int x = c.x; x < c.x + c.w; ++x)
          if (at(x, y) != want) ++differing;
      EXPECT_EQ(differing, 0u);
      SDL_FreeSurface(s);
    }
  }
}

#ifdef VELQUOR_TEST_X11
namespace {

// A virtual X server of its own (Xvfb) while it lives, with DISPLAY and
// SDL's video driver pointed at it; ok() false where Xvfb is missing.
class VirtualDisplay {
public:
  VirtualDisplay() {
    // Xvfb says its display's number once it takes connections.
    FILE *out = popen("Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null & echo $!", "r");
    if (!out) return;
    char line[64];
    if (std::fgets(line, sizeof line, out)) pid_ = std::atoi(line);
    if (pid_ > 0 && std::fgets(line, sizeof line, out))
      name_.append(":").append(std::to_string(std::atoi(line)));
    pclose(out);
    if (name_.empty()) return;
    for (const char *name : {"DISPLAY", "SDL_VIDEODRIVER"})
      if (const char *was = std::getenv(name)) before_.emplace_back(name, was);
    setenv("DISPLAY", name_.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    display_ = XOpenDisplay(name_.c_str());
  }
  ~VirtualDisplay() {
    if (display_) XCloseDisplay(display_);
    unsetenv("DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    for (const auto &[name, value] : before_) setenv(name.c_str(), value.c_str(), 1);
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  VirtualDisplay(const VirtualDisplay &) = delete;
  VirtualDisplay &operator=(const VirtualDisplay &) = delete;

  bool ok() const { return display_ != nullptr; }
  // The window's pixels as the server has them, red, green and blue.
  Shown pixels(SDL_Window *window) const {
    Shown s;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return s;
    SDL_GetWindowSizeInPixels(window, &s.w, &s.h);
    XImage *image = XGetImage(display_, info.info.x11.window, 0, 0, static_cast<unsigned>(s.w),
                              static_cast<unsigned>(s.h), AllPlanes, ZPixmap);
    if (!image) return s;
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x)
        s.pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu);
    XDestroyImage(image);
    return s;
  }

private:
  pid_t pid_ = 0;
  std::string name_;
  std::vector<std::pair<std::string, std::string>> before_;
  Display *display_ = nullptr;
};

} // namespace

// Under X11 at 1x the frames take turns in the window's own pixels and a
// second picture shared with the server: what it shows is the headless
// picture byte for byte, and after each frame that frame, whole.
TEST_F(PresenterTest, UnderX11TheServerShowsTheHeadlessPictureAndEveryFrameInTurn) {
  const std::vector<std::uint32_t> picture = headlessPicture();
  VirtualDisplay x;
  if (!x.ok()) GTEST_SKIP() << "needs Xvfb";
  WindowedEngine w;
  get_Game().push_state(std::make_shared<Scene>());
  w.step();
  Testing::finish_presenting();
  {
    const Shown s = x.pixels(Testing::window());
    ASSERT_EQ(s.w, picture_w);
    ASSERT_EQ(s.h, picture_h);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < picture.size(); ++i)
      if ((picture[i] & 0xFFFFFFu) != s.pixels[i]) ++differing;
    EXPECT_EQ(differing, 0u);
  }
  get_Game().pop_state();
  for (int frame = 1; frame <= 6; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    Testing::begin_frame();
    get_Video().render_rectangle(Point2f(0, 0), Point2f(800, 600), Color(1.0f, 0.0f, frame * 0.1f, 0.5f));
    Testing::end_frame();
    Testing::present();
    Testing::finish_presenting();
    const Shown s = x.pixels(Testing::window());
    ASSERT_FALSE(s.pixels.empty());
    const std::uint32_t want = s.at(400, 300);
    EXPECT_NEAR(static_cast<int>(want >> 8 & 255u), frame * 0.1 * 255, 1.5);
    EXPECT_EQ(std::count(s.pixels.begin(), s.pixels.end(), want), static_cast<long>(s.pixels.size()));
  }
  // The second picture is made once the first frame is shown.
  EXPECT_EQ(Testing::presenter_name(), "window pixels and a picture shared with the X server");
}
#endif

// The other way of showing the picture, through one texture of an SDL
// renderer for the window (a graphics card's where there is one), maps the
// pointer and takes screenshots the same way.
TEST(PresenterTexture, ShowsFramesMapsThePointerAndTakesScreenshotsAtTheWindowsSize) {
  Testing::choose_presenter(false, true);
  struct Reset {
    ~Reset() { Testing::choose_presenter(false, false); }
  } reset;
  WindowedEngine w;
  ASSERT_EQ(Testing::presenter_name(), "one texture");
  struct Clicks : Scene {
    std::vector<std::pair<int, int>> at;
    void on_mouse_button(const Mouse_Button_Event &e) override { at.emplace_back(e.x, e.y); }
  };
  auto scene = std::make_shared<Clicks>();
  get_Game().push_state(scene);
  w.resize(1600, 900);
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  click.button.state = SDL_PRESSED;
  click.button.x = 200 + 300; // 1.5x from x = 200
  click.button.y = 450;
  w.push(click);
  ASSERT_TRUE(w.step(3));
  ASSERT_EQ(scene->at.size(), 1u);
  EXPECT_EQ(scene->at[0], (std::pair{200, 300}));
  const std::string file = (w.dir().path() / "shot.png").string();
  w.engine().save_screenshot(file);
  SDL_Surface *shot = IMG_Load(file.c_str());
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 1600);
  EXPECT_EQ(shot->h, 900);
  SDL_FreeSurface(shot);
}

// Through the texture too, sharp is sharp and smooth is filtered: the hard
// edge scaled by 1.5 has shades between its sides only when smooth.
TEST(PresenterTexture, SharpAndSmoothKeepTheirOwnFilters) {
  Testing::choose_presenter(false, true);
  struct Reset {
    ~Reset() { Testing::choose_presenter(false, false); }
  } reset;
  for (const bool sharp : {false, true}) {
    SCOPED_TRACE(sharp ? "sharp" : "smooth");
    WindowedEngine w([&](TempWorkDir &dir) {
      if (sharp) dir.writeFile("settings.xml", "<settings><video scaling=\"integer\"/></settings>");
    });
    ASSERT_EQ(Testing::presenter_name(), "one texture");
    get_Game().push_state(std::make_shared<Scene>());
    // Sharp takes whole multiples: 2x needs 1600 x 1200; smooth 1.5x here.
    w.resize(sharp ? 1700 : 1200, sharp ? 1300 : 1000);
    ASSERT_TRUE(w.step(2));
    Shown s;
    s.pixels = shown(s.w, s.h);
    ASSERT_FALSE(s.pixels.empty());
    const int row = sharp ? 50 + 2 * 500 : 50 + 750, edge = sharp ? 50 + 2 * 401 : 601;
    int shades = 0;
    for (int x = edge - 6; x < edge + 6; ++x) {
      const std::uint32_t red = s.at(x, row) >> 16 & 255u;
      if (red > 8 && red < 247) ++shades;
    }
    if (sharp)
      EXPECT_EQ(shades, 0);
    else
      EXPECT_GE(shades, 1);
  }
}
