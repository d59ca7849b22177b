#include "engine/Engine.h"

#include "engine/Audio_Device.h"
#include "engine/Clock.h"
#include "engine/Color_Database.h"
#include "engine/Config.h"
#include "engine/Context.h"
#include "engine/Devices.h"
#include "engine/Error.h"
#include "engine/Files.h"
#include "engine/Font_Database.h"
#include "engine/Input.h"
#include "engine/Mixer.h"
#include "engine/Parse.h"
#include "engine/Paths.h"
#include "engine/Presenter.h"
#include "engine/Sound.h"
#include "engine/Sound_Database.h"
#include "engine/Text_Field.h"
#include "engine/Texture_Database.h"
#include "engine/Translate.h"
#include "engine/Video_Impl.h"

#include <SDL_image.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <iostream>
#include <limits>
#include <system_error>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace Zeni {

namespace detail {

namespace {
// Borrowed, not owned: it points into the running engine's Impl, and is null before start() sets
// it and after teardown() clears it. Its being set is also what marks an engine as running.
Context *g_context = nullptr;
}

// For code that cannot work without an engine; the throw replaces a null dereference with a
// readable message. Code that may run outside an engine's life asks context_or_null() instead.
Context &context() {
  if (!g_context) throw Error("Zeni: no engine is running (create a Zeni::Engine first)");
  return *g_context;
}

Context *context_or_null() {
  return g_context;
}
void set_context(Context *ctx) {
  g_context = ctx;
}

} // namespace detail

// ------------------------------------------------------------------ options

namespace {

// A whole number from low to high; the message gives the range.
template <typename Int>
Int parse_number(const std::string &option, const std::string &text, Int low,
                 Int high = std::numeric_limits<Int>::max()) {
  Int value{};
  if (parse_whole(text, value, low, high) != Parse_Status::ok)
    // TRANSLATORS: {0} is an option (--frames), {1} and {2} numbers, {3} what was given.
    throw Error(fill(tr("Option {0} expects a whole number from {1} to {2}, got {3}"),
                     {option, std::to_string(low), std::to_string(high), Zeni::quoted(text)}));
  return value;
}

// a - b without overflow, held within int: scripted pointer positions may lie
// anywhere in int.
int clamped_difference(int a, int b) {
  // The subtraction is done in 64 bits, where no two ints can overflow it. For example 2147483647
  // - (-1) gives 2147483648, which is then held at 2147483647.
  const long long d = static_cast<long long>(a) - b;
  return static_cast<int>(
      std::clamp<long long>(d, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// An SDL writer into a string (a PNG is written whole, then checked onto disk).
SDL_RWops *string_writer(std::string &out) {
  // The caller owns the result and must close it, which frees the SDL_RWops but not the string;
  // the string has to outlive it. Null means SDL could not allocate.
  SDL_RWops *rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &out;
  rw->hidden.unknown.data2 = nullptr; // the position, as an integer
  rw->size = [](SDL_RWops *c) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::string *>(c->hidden.unknown.data1)->size());
  };
  // RW_SEEK_SET keeps base at 0. A position past the end is accepted without growing the string; a
  // later write there grows it and leaves zero bytes in the gap.
  rw->seek = [](SDL_RWops *c, Sint64 offset, int whence) -> Sint64 {
    const auto &s = *static_cast<std::string *>(c->hidden.unknown.data1);
    Sint64 base = 0;
    if (whence == RW_SEEK_CUR)
      base = static_cast<Sint64>(reinterpret_cast<std::uintptr_t>(c->hidden.unknown.data2));
    if (whence == RW_SEEK_END) base = static_cast<Sint64>(s.size());
    const Sint64 to = base + offset;
    if (to < 0) return SDL_SetError("seek before the start");
    c->hidden.unknown.data2 = reinterpret_cast<void *>(static_cast<std::uintptr_t>(to));
    return to;
  };
  // Write-only: a read reports that nothing was read.
  rw->read = [](SDL_RWops *, void *, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops *c, const void *data, size_t size, size_t count) -> size_t {
    auto &s = *static_cast<std::string *>(c->hidden.unknown.data1);
    const std::size_t pos = reinterpret_cast<std::uintptr_t>(c->hidden.unknown.data2);
    const std::size_t bytes = size * count;
    // Grows only when the write passes the end, so that an encoder may seek back and overwrite
    // earlier bytes. With 10 bytes held and the position at 8, writing 5 bytes resizes to 13 and
    // replaces the last two.
    if (s.size() < pos + bytes) s.resize(pos + bytes);
    std::memcpy(s.data() + pos, data, bytes);
    c->hidden.unknown.data2 = reinterpret_cast<void *>(static_cast<std::uintptr_t>(pos + bytes));
    // SDL counts objects here, not bytes: a result below count would mean failure.
    return count;
  };
  rw->close = [](SDL_RWops *c) -> int {
    SDL_FreeRW(c);
    return 0;
  };
  return rw;
}

} // namespace

namespace {

// One option of --help: its words, left, and what it does, from column 22
// (a text of several lines goes on there too).
void usage_line(std::string &out, const char *option, const std::string &what) {
  std::string line = "  " + std::string(option);
  line.resize(std::max<std::size_t>(line.size() + 1, 22), ' ');
  std::size_t from = 0;
  for (std::size_t to; (to = what.find('\n', from)) != std::string::npos; from = to + 1) {
    out += line + what.substr(from, to - from) + '\n';
    line.assign(22, ' ');
  }
  out += line + what.substr(from) + '\n';
}

} // namespace

std::string usage_text() {
  // TRANSLATORS: the first line of --help; "velquor" and "options" as typed.
  std::string text = tr("Usage: velquor [options]") + "\n";
  // TRANSLATORS: --help; at most 79 columns.
  text += tr("Plays with the data of the working folder when it holds config/zenilib.xml (a\n"
             "checkout's data/), else with the installed data beside the executable\n"
             "(../share/games/velquor); edited levels go to $XDG_DATA_HOME/velquor\n"
             "(~/.local/share/velquor) then.") +
          "\n\n";
  // TRANSLATORS: --help, after the option; at most 57 columns.
  usage_line(text, "--data DIR", tr("play with the data in DIR (also VELQUOR_DATA)"));
  // TRANSLATORS: --help, after the option; at most 57 columns.
  usage_line(text, "--headless", tr("no window and no audio device; draw off screen"));
  // TRANSLATORS: --help, after the option; at most 57 columns.
  usage_line(text, "--seed N", tr("report calendar time N (seeds the random generator)"));
  // TRANSLATORS: --help, after the option; at most 57 columns.
  usage_line(text, "--step-ms N", tr("virtual clock: the timer advances exactly N ms per frame"));
  // The script's words are the file format's: not translated.
  usage_line(text, "--input FILE",
             // TRANSLATORS: --help, after the option; at most 57 columns.
             tr("scripted input (- for standard input), one event a line:") +
                 "\n  FRAME key-down SYM [MODS] | FRAME key-up SYM [MODS]\n"
                 "  FRAME mouse-move X Y | FRAME mouse-down BUTTON X Y\n"
                 "  FRAME mouse-up BUTTON X Y | FRAME quit\n"
                 "  FRAME focus-lost | FRAME focus-gained\n"
                 "  FRAME text TEXT | FRAME drop PATH\n" +
                 // TRANSLATORS: --help, the input script's words (FRAME, SYM, MODS) and key names as
                 // typed; at most 57 columns.
                 tr("(frames from 1; '#' comments; SYM a number or a name like\n"
                    " Escape, Return, a, F5; MODS like lctrl+lalt)"));
  // TRANSLATORS: --help, after the option; at most 57 columns.
  usage_line(text, "--frames N", tr("end after frame N (as if quit), exit code 0"));
  // TRANSLATORS: --help, after the option; at most 57 columns.
  usage_line(text, "--screenshot N:FILE", tr("write frame N to a PNG file (may repeat)"));
  // TRANSLATORS: --help, after the option; at most 57 columns.
  usage_line(text, "--trace", tr("print push/pop of every state and quit at the end"));
  // TRANSLATORS: --help, after the option; at most 57 columns.
  usage_line(text, "--record FILE", tr("write every delivered input event in the --input format"));
  usage_line(text, "--check-level FILE",
             // TRANSLATORS: --help, after the option; at most 57 columns.
             tr("report what is wrong with a level file, with line and\n"
                "column (exit code 0 when the level is sound)"));
  // TRANSLATORS: --help, after the option; at most 57 columns.
  usage_line(text, "--play FILE", tr("play a level file (the rest of its pack follows)"));
  // TRANSLATORS: --help, after the option; at most 57 columns.
  usage_line(text, "--edit FILE", tr("edit a level file (a new level when there is none yet)"));
  // TRANSLATORS: --help, after the option; at most 57 columns.
  usage_line(text, "--help", tr("this text"));
  // TRANSLATORS: --help, after the option; at most 57 columns.
  usage_line(text, "--version", tr("the version"));
  return text;
}

Options parse_options(const std::vector<std::string> &args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string option = args[i];
    std::string value;
    bool has_value = false;
    const std::size_t eq = option.find('=');
    if (option.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = option.substr(eq + 1);
      option = option.substr(0, eq);
      has_value = true;
    }
    const auto take = [&]() -> std::string {
      if (has_value) return value;
      // TRANSLATORS: {0} is an option (--data).
      if (i + 1 >= args.size()) throw Error(fill(tr("Option {0} expects a value (see --help)"), {option}));
      return args[++i];
    };
    const auto no_value = [&]() {
      // TRANSLATORS: {0} is an option (--headless).
      if (has_value) throw Error(fill(tr("Option {0} takes no value"), {option}));
    };
    if (option == "--data") {
      options.data_dir = take();
      if (options.data_dir.empty()) throw Error(tr("Option --data expects a folder, got \"\""));
    } else if (option == "--headless") {
      no_value();
      options.headless = true;
    } else if (option == "--seed") {
      options.seed = parse_number<std::int64_t>(option, take(), std::numeric_limits<std::int64_t>::min());
    } else if (option == "--step-ms") {
      options.step_ms = parse_number<int>(option, take(), 1);
    } else if (option == "--input") {
      options.input_file = take();
    } else if (option == "--frames") {
      options.frames = parse_number<long>(option, take(), 0);
    } else if (option == "--screenshot") {
      const std::string spec = take();
      const std::size_t colon = spec.find(':');
      if (colon == std::string::npos || colon + 1 >= spec.size())
        // TRANSLATORS: {0} is what was given.
        throw Error(fill(tr("Option --screenshot expects N:FILE, got {0}"), {Zeni::quoted(spec)}));
      options.screenshots.emplace_back(parse_number<long>(option, spec.substr(0, colon), 1),
                                       spec.substr(colon + 1));
    } else if (option == "--trace") {
      no_value();
      options.trace = true;
    } else if (option == "--record") {
      options.record_file = take();
    } else if (option == "--help" || option == "-h") {
      options.help = true;
    } else if (option == "--version") {
      options.version = true;
    } else {
      // TRANSLATORS: {0} is what was given.
      throw Error(fill(tr("Unknown option {0} (see --help)"), {Zeni::quoted(args[i])}));
    }
  }
  return options;
}

// ------------------------------------------------------------------ engine

namespace {

// Runs read on a helper thread; an invalid future (read when first
// obtained, then) when no thread can be had.
template <typename Database>
std::future<std::unique_ptr<Database>> read_ahead(std::function<std::unique_ptr<Database>()> read) {
  try {
    return std::async(std::launch::async, [read = std::move(read)] {
      // SDL frees a thread's error message only for threads it made itself.
      struct Cleanup {
        ~Cleanup() { SDL_TLSCleanup(); }
      } cleanup;
      return read();
    });
  } catch (const std::system_error &) {
    return {};
  }
}

} // namespace

struct Engine::Impl {
  detail::Context ctx;
  std::vector<Scripted_Event> script;
  std::size_t script_pos = 0;
  std::vector<Event> queued;
  File_Descriptor record;
  std::vector<bool> screenshot_written; // by index of options.screenshots
  long frame = 0;
  bool quit = false;
  bool sdl_video = false;
  bool sdl_audio = false;
  bool sdl_pads = false;
  bool pads_looked_for = false;
  bool vsync = false;
  int mouse_x = 0;
  int mouse_y = 0;
  std::optional<std::uint64_t> last_frame_ms; // none before the first frame
  // A window's settings and devices; none headless.
  std::unique_ptr<detail::Devices> devices;
  // Loads the mixer and opens the sound device while the window opens:
  // sets mixer_loaded and audio_opened.
  std::jthread audio_opener;
  bool audio_opened = false;
  bool mixer_loaded = false; // the helper loaded the mixer and started it

  void open_audio();
  void adopt_audio();

  void start(const Options &options);
  void teardown();
  void finish();
  void gather(std::vector<Event> &events);
  void translate(const SDL_Event &e, std::vector<Event> &events);
  void screenshot(const std::string &path);
  void write_record(const std::string &line);
  // What the run was asked to write and did not; "" when everything was.
  std::string unwritten_outputs() const;
  // Closes the outputs; throws Error naming what could not be written.
  void close_outputs();
};

void Engine::Impl::start(const Options &options) {
  if (detail::context_or_null()) throw Error("Zeni: an engine is already running");
  ctx.options = options;
  ctx.headless = options.headless;
  detail::set_context(&ctx);
  configure_paths(options.data_dir);
  ctx.config = detail::read_config(data_file("config/zenilib.xml"));

  if (!options.input_file.empty()) {
    script = read_input_script(options.input_file);
    std::stable_sort(script.begin(), script.end(),
                     [](const Scripted_Event &a, const Scripted_Event &b) { return a.frame < b.frame; });
  }
  if (!options.record_file.empty())
    record = create_regular_file(options.record_file, tr_noop("input record"));
  // A screenshot that could never be written fails the run now, not at its frame.
  screenshot_written.assign(options.screenshots.size(), false);
  for (const auto &[shot_frame, path] : options.screenshots) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
      // TRANSLATORS: {0} is a file, {1} why not.
      throw Error(fill(tr("Cannot write screenshot {0}: {1}"),
                       {Zeni::quoted(path), not_regular_reason(info.st_mode)}));
  }

  // Forcing a render driver would otherwise turn SDL's batching off.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  if (SDL_Init(0) != 0) throw Error(fill(tr("Cannot start SDL: {0}"), {SDL_GetError()}));
  IMG_Init(IMG_INIT_PNG);

  // A window draws its frames as headless does, into the picture; the
  // presenter shows it. In a window it is made while the helpers work.
  const int w = ctx.config.width, h = ctx.config.height;
  const auto make_picture = [&] {
    ctx.target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!ctx.target) throw Error(fill(tr("Cannot create the off-screen target: {0}"), {SDL_GetError()}));
    ctx.renderer = SDL_CreateSoftwareRenderer(ctx.target);
    if (!ctx.renderer) throw Error(fill(tr("Cannot create the software renderer: {0}"), {SDL_GetError()}));
  };
  if (ctx.headless) {
    make_picture();
  } else {
    // The player's settings first: their language is that of every message
    // from here on, the helpers' included.
    std::string settings;
    try {
      settings = settings_path();
    } catch (const Error &e) {
      // TRANSLATORS: {0} is why the player's folder cannot be had.
      std::cerr << fill(tr("{0}; the settings are not kept"), {e.what()}) << '\n';
    }
    devices = std::make_unique<detail::Devices>(ctx, settings);
    if (!devices->settings().language.empty()) start_translation(devices->settings().language);
    ctx.devices = devices.get();
    // Video first, while this is the program's only thread: once there is
    // another, the C library locks every character read and every
    // allocation, and SDL's start on X reads the keyboard's compose table a
    // character at a time (it then takes half as long again).
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
      throw Error(fill(tr("Cannot open video: {0}"), {SDL_GetError()}));
    sdl_video = true;
    // While the window opens, helpers open the sound device (loading the
    // mixer takes longest), read the pictures' list (decoding the first
    // screen's), the fonts and the sounds. SDL's audio driver itself starts
    // here: SDL's counts of started parts are not shared safely between
    // threads.
    detail::silence_alsa_messages();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      sdl_audio = true;
      try {
        audio_opener = std::jthread([this] {
          open_audio();
          SDL_TLSCleanup();
        });
      } catch (const std::system_error &) {
        open_audio();
      }
    }
    ctx.textures_ahead = read_ahead<detail::Texture_Database>(
        [] { return std::make_unique<detail::Texture_Database>(data_file("config/textures.xml"), true); });
    ctx.fonts_ahead = read_ahead<detail::Font_Database>(
        [] { return std::make_unique<detail::Font_Database>(data_file("config/fonts.xml")); });
    ctx.sounds_ahead = read_ahead<detail::Sound_Database>(
        [] { return std::make_unique<detail::Sound_Database>(data_file("config/sounds.xml")); });
    int window_w = w, window_h = h;
    devices->initial_size(window_w, window_h);
    ctx.window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, window_w, window_h,
                                  devices->window_flags());
    if (!ctx.window) throw Error(fill(tr("Cannot open the window: {0}"), {SDL_GetError()}));
    make_picture();
    // The dummy driver fakes vsync with a sleep.
    const char *driver = SDL_GetCurrentVideoDriver();
    const bool want_vsync = ctx.config.vsync && !(driver && std::string(driver) == "dummy");
    ctx.presenter =
        detail::Presenter::create(ctx.window, ctx.target, detail::next_presenter_kind(), want_vsync);
    vsync = ctx.presenter->vsync();
    // Files dropped on the window arrive as events.
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);

    adopt_audio();
    // Without an audio device the game runs silent.
    if (!ctx.audio_open) std::cerr << tr("velquor: no sound device; playing without sound") << '\n';
    devices->attach();
  }
  // Keys are only keys until a text field asks for text.
  stop_text_input();
  SDL_SetRenderDrawColor(ctx.renderer, 0, 0, 0, 255);
  SDL_RenderClear(ctx.renderer);
  SDL_SetRenderDrawBlendMode(ctx.renderer, SDL_BLENDMODE_BLEND);
  ctx.video = std::make_unique<detail::Video_Impl>(ctx.renderer, ctx.target, w, h);

  ctx.virtual_clock = options.step_ms.has_value();
  ctx.virtual_ms = 0;
  ctx.start_ticks = detail::raw_ms();

  get_Game().trace_out = options.trace ? (options.trace_out ? options.trace_out : &std::cout) : nullptr;
}

// On the helper, while nothing else uses SDL's audio or the mixer.
void Engine::Impl::open_audio() {
  // Without the mixer library the game plays silent, as without a device.
  if (const detail::Mixer *mix = detail::load_mixer()) {
    mixer_loaded = true;
    mix->init(MIX_INIT_OGG);
    // SDL's close waits two buffers' time for the device to drain: a short
    // buffer keeps that (and the delay before a sound is heard) small.
    if (mix->open_audio(44100, MIX_DEFAULT_FORMAT, 2, 512) == 0) {
      audio_opened = true;
      // Two play states of 25 sources each, and spare.
      mix->allocate_channels(64);
    }
  }
}

// Waits for the helper; from here on the sound device is the main thread's.
void Engine::Impl::adopt_audio() {
  if (audio_opener.joinable()) audio_opener.join();
  if (audio_opened) ctx.audio_open = true;
  audio_opened = false;
}

void Engine::Impl::teardown() {
  Game &game = get_Game();
  game.trace_out = nullptr;
  if (detail::context_or_null() != &ctx) return;
  if (audio_opener.joinable()) adopt_audio(); // a start that failed meanwhile
  // What was read ahead and never obtained (each waits for its helper).
  ctx.sounds_ahead = {};
  ctx.fonts_ahead = {};
  ctx.textures_ahead = {};
  // Nothing plays from here on, and the device closes on a helper while the
  // states save and the window closes: SDL's close waits out two buffers'
  // time however silent they are. Every sound call after this is silent.
  std::jthread audio_closer;
  if (ctx.audio_open) {
    detail::mixer().halt_channel(-1);
    detail::release_music();
    ctx.audio_open = false;
    try {
      audio_closer = std::jthread([] {
        detail::mixer().close_audio();
        SDL_TLSCleanup();
      });
    } catch (const std::system_error &) {
      detail::mixer().close_audio();
    }
  }
  // States first: their destructors may still use the engine (an editor saves).
  game.clear();
  ctx.fonts.reset();
  ctx.textures.reset();
  ctx.colors.reset();
  detail::release_music(); // what the states' destructors left
  ctx.devices = nullptr;
  devices.reset();
  if (sdl_pads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  ctx.video.reset();
  ctx.presenter.reset(); // gives the target its own pixels back
  if (ctx.renderer) SDL_DestroyRenderer(ctx.renderer);
  if (ctx.target) SDL_FreeSurface(ctx.target);
  if (ctx.window) SDL_DestroyWindow(ctx.window);
  if (sdl_video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (audio_closer.joinable()) audio_closer.join();
  // The mixer's sounds, once it no longer plays any.
  ctx.sounds.reset();
  if (mixer_loaded) detail::mixer().quit();
  if (sdl_audio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  IMG_Quit();
  SDL_Quit();
  detail::set_context(nullptr);
  forget_paths();
}

// Safe to call again: step() may have finished the run before run() does so, and the trace must
// show a single "quit" line.
void Engine::Impl::finish() {
  if (quit) return;
  quit = true;
  if (std::ostream *out = get_Game().trace_out) *out << "quit\n" << std::flush;
}

void Engine::Impl::translate(const SDL_Event &e, std::vector<Event> &events) {
  const Gamestate top = get_Game().top_state();
  if (devices && devices->translate(e, top.get(), events)) return;
  switch (e.type) {
  case SDL_QUIT:
    events.push_back(Event::quit());
    break;
  case SDL_KEYDOWN:
  case SDL_KEYUP: {
    if (e.key.repeat) break; // SDL 1.2 delivered no repeats by default
    int sym = translate_sdl2_key(e.key.keysym.sym);
    const int mod = translate_sdl2_mod(e.key.keysym.mod);
    const Event key = e.type == SDL_KEYDOWN ? Event::key_down(sym, mod) : Event::key_up(sym, mod);
    // Engine-wide keys go by the key itself; the player's bindings apply to
    // what reaches the states.
    if (devices && devices->engine_key(key)) break;
    if (devices) {
      // The bindings of the screen on top: the game actions in play, the
      // menu moves on menus, none elsewhere.
      const std::optional<int> delivered = devices->bound_key(sym, e.type == SDL_KEYDOWN, top.get());
      if (!delivered) break;
      sym = *delivered;
    }
    events.push_back(e.type == SDL_KEYDOWN ? Event::key_down(sym, mod) : Event::key_up(sym, mod));
    break;
  }
  case SDL_MOUSEMOTION:
    events.push_back(Event::mouse_move(e.motion.x, e.motion.y));
    break;
  case SDL_MOUSEBUTTONDOWN:
  case SDL_MOUSEBUTTONUP: {
    const int button = translate_sdl2_button(e.button.button);
    events.push_back(e.type == SDL_MOUSEBUTTONDOWN ? Event::mouse_down(button, e.button.x, e.button.y)
                                                   : Event::mouse_up(button, e.button.x, e.button.y));
    break;
  }
  case SDL_TEXTINPUT:
    events.push_back(Event::text_input(e.text.text));
    break;
  case SDL_DROPFILE:
    if (e.drop.file) {
      events.push_back(Event::drop_file(e.drop.file));
      SDL_free(e.drop.file);
    }
    break;
  case SDL_MOUSEWHEEL: {
    long long notches = e.wheel.y; // wide: negating INT_MIN overflows an int
    if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
    const int button = notches > 0 ? 4 : 5;
    // The wheel's own position (mapped to the picture): the pointer may have
    // moved earlier in the same frame.
    const int wx = e.wheel.mouseX, wy = e.wheel.mouseY;
    for (long long n = std::min(std::llabs(notches), 20LL); n > 0; --n) {
      events.push_back(Event::mouse_down(button, wx, wy));
      events.push_back(Event::mouse_up(button, wx, wy));
    }
    break;
  }
  default:
    break;
  }
}

void Engine::Impl::gather(std::vector<Event> &events) {
  while (script_pos < script.size() && script[script_pos].frame <= frame) {
    if (script[script_pos].frame == frame && !(devices && devices->engine_key(script[script_pos].event)))
      events.push_back(script[script_pos].event);
    ++script_pos;
  }
  for (const Event &event : queued)
    if (!(devices && devices->engine_key(event))) events.push_back(event);
  queued.clear();
  if (sdl_video) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      // Pointer positions in the picture's pixels, whatever the window's size.
      if (ctx.presenter) ctx.presenter->map_event(e);
      translate(e, events);
    }
  }
  if (devices) devices->frame(get_Game().top_state().get(), events);
}

void Engine::Impl::screenshot(const std::string &path) {
  ctx.video->flush();
  const auto fail = [&](const std::string &why) {
    return Error(fill(tr("Cannot write screenshot {0}: {1}"), {Zeni::quoted(path), why}));
  };
  int w = ctx.config.width, h = ctx.config.height;
  // A window is taken as shown: at its own resolution, bars included.
  detail::finish_presenting(ctx);
  if (ctx.presenter) ctx.presenter->output_size(w, h);
  SDL_Surface *shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot) throw fail(SDL_GetError());
  int read = 0;
  if (ctx.presenter) {
    if (!ctx.presenter->compose(shot)) read = -1;
  } else {
    SDL_RenderSetClipRect(ctx.renderer, nullptr);
    read = SDL_RenderReadPixels(ctx.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch);
    SDL_RenderSetClipRect(ctx.renderer, &ctx.video->clip);
  }
  // Encoded in memory first, so that every write to the file is checked here.
  std::string png;
  SDL_RWops *out = read == 0 ? string_writer(png) : nullptr;
  const bool encoded = out && IMG_SavePNG_RW(shot, out, 0) == 0;
  const std::string why = SDL_GetError();
  if (out) SDL_RWclose(out);
  SDL_FreeSurface(shot);
  if (!encoded || png.empty()) throw fail(why);
  File_Descriptor file = create_regular_file(path, tr_noop("screenshot"));
  if (!write_all(file.get(), png) || !file.close()) {
    const int error = errno;
    ::unlink(path.c_str()); // no half picture left behind
    throw fail(std::strerror(error));
  }
}

void Engine::Impl::write_record(const std::string &line) {
  if (!write_all(record.get(), line))
    // TRANSLATORS: {0} is a file, {1} the system's reason.
    throw Error(fill(tr("Cannot write input record {0}: {1}"),
                     {Zeni::quoted(ctx.options.record_file), std::strerror(errno)}));
}

std::string Engine::Impl::unwritten_outputs() const {
  std::string out;
  const auto &shots = ctx.options.screenshots;
  for (std::size_t i = 0; i < shots.size(); ++i) {
    if (screenshot_written[i]) continue;
    if (!out.empty()) out += '\n';
    const std::string file = Zeni::quoted(shots[i].second), wanted = std::to_string(shots[i].first);
    out += frame < shots[i].first
               // TRANSLATORS: {0} is a file, {1} and {2} frame numbers.
               ? fill(tr("Screenshot {0} of frame {1} was not written: the run ended after frame {2}"),
                      {file, wanted, std::to_string(frame)})
               // TRANSLATORS: {0} is a file, {1} a frame number.
               : fill(tr("Screenshot {0} of frame {1} was not written: the run ended with nothing on screen "
                         "then"),
                      {file, wanted});
  }
  return out;
}

void Engine::Impl::close_outputs() {
  std::string problems = unwritten_outputs();
  const auto add = [&](const std::string &problem) { problems += (problems.empty() ? "" : "\n") + problem; };
  if (record && !record.close())
    // TRANSLATORS: {0} is a file, {1} the system's reason.
    add(fill(tr("Cannot write input record {0}: {1}"),
             {Zeni::quoted(ctx.options.record_file), std::strerror(errno)}));
  if (std::ostream *trace = ctx.options.trace ? get_Game().trace_out : nullptr) {
    trace->flush();
    if (!*trace) add(tr("Cannot write the trace"));
  }
  if (!problems.empty()) throw Error(problems);
}

Engine::Engine(const Options &options) : impl_(std::make_unique<Impl>()) {
  // Under a file-size limit a write (a screenshot, a record, a save) fails
  // instead of ending the game.
  ignore_file_size_signal();
  try {
    impl_->start(options);
  } catch (...) {
    impl_->teardown();
    throw;
  }
}

Engine::~Engine() {
  // Outputs are not checked here: a caller that drives step() directly gets no report of missing
  // screenshots; run() makes that check.
  impl_->teardown();
}

void Engine::queue_event(const Event &event) {
  impl_->queued.push_back(event);
}

bool Engine::step() {
  Impl &m = *impl_;
  if (m.quit) return false;
  Game &game = get_Game();
  if (m.ctx.options.frames && m.frame >= *m.ctx.options.frames) {
    m.finish();
    return false;
  }
  // An empty stack still ticks (tests drive states directly), but run() ends.
  ++m.frame;
  if (m.ctx.virtual_clock) m.ctx.virtual_ms += static_cast<std::uint64_t>(*m.ctx.options.step_ms);

  std::vector<Event> events;
  m.gather(events);
  try {
    for (Event &event : events) {
      if (event.type == Event_Type::Mouse_Motion) {
        event.motion.xrel = clamped_difference(event.motion.x, m.mouse_x);
        event.motion.yrel = clamped_difference(event.motion.y, m.mouse_y);
      }
      if (event.type == Event_Type::Mouse_Motion) {
        m.mouse_x = event.motion.x;
        m.mouse_y = event.motion.y;
      } else if (event.type == Event_Type::Mouse_Button_Down || event.type == Event_Type::Mouse_Button_Up) {
        m.mouse_x = event.button.x;
        m.mouse_y = event.button.y;
      }
      if (m.record) {
        const std::string line = format_scripted_event(m.frame, event);
        if (!line.empty()) m.write_record(line + '\n');
      }
      // The loop's own reference keeps the state alive if it pops itself.
      const Gamestate top = game.top_state();
      if (top) top->on_event(event);
    }
    if (const Gamestate top = game.top_state()) top->perform_logic();
    get_Sound_Source_Pool().update();
    if (const Gamestate top = game.top_state()) {
      detail::begin_frame(m.ctx);
      top->render();
      if (m.devices) m.devices->draw_overlay();
      detail::end_frame(m.ctx);
      const auto &shots = m.ctx.options.screenshots;
      for (std::size_t i = 0; i < shots.size(); ++i) {
        if (shots[i].first != m.frame) continue;
        m.screenshot(shots[i].second);
        m.screenshot_written[i] = true;
      }
      detail::present_frame(m.ctx);
    }
    // From the first frame on, pictures are decoded ahead.
    if (m.ctx.textures) m.ctx.textures->between_frames();
    if (m.ctx.window && !m.pads_looked_for) {
      // Gamepads (optional) once the first frame is shown: SDL looks for
      // them for a millisecond or two, and those found report from the next
      // frame on, as if plugged in then.
      m.pads_looked_for = true;
      if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) m.sdl_pads = true;
    }
  } catch (const Quit_Event &) {
    m.finish();
    return false;
  }
  if (m.ctx.window && !m.vsync) {
    // No vsync: keep a window near 60 frames a second.
    const std::uint64_t now = detail::raw_ms();
    if (m.last_frame_ms && now - *m.last_frame_ms < 16)
      SDL_Delay(static_cast<Uint32>(16 - (now - *m.last_frame_ms)));
    m.last_frame_ms = detail::raw_ms();
  }
  if (m.ctx.options.frames && m.frame >= *m.ctx.options.frames) m.finish();
  return !m.quit && !game.empty();
}

int Engine::run() {
  try {
    while (step()) {
    }
  } catch (const Error &e) {
    // The run fails anyway; say also what it did not write.
    const std::string unwritten = impl_->unwritten_outputs();
    // Rethrows the same exception when there is nothing to add; otherwise a new Error joins both
    // messages.
    if (unwritten.empty()) throw;
    throw Error(std::string(e.what()) + "\n" + unwritten);
  }
  // The stack ran empty (an Escape before the bootstrap's first step) or the
  // game quit: either way the loop is over. Every output asked for must then
  // be complete, or the run fails.
  impl_->finish();
  // After finish(), so that the "quit" line is covered by the check of the trace.
  impl_->close_outputs();
  return 0;
}

long Engine::frame() const {
  return impl_->frame;
}
bool Engine::quit_requested() const {
  return impl_->quit;
}
std::uint32_t Engine::window_id() const {
  return impl_->ctx.window ? SDL_GetWindowID(impl_->ctx.window) : 0;
}
void Engine::save_screenshot(const std::string &png_path) {
  // Captures what the renderer holds now. It does not count toward the screenshots asked for in
  // the options.
  impl_->screenshot(png_path);
}

int run_main(int argc, char **argv,
             const std::function<Gamestate(const std::vector<std::string> &)> &make_first) {
#if defined(__GLIBC__)
  // glibc gives each thread that allocates (the picture decoder, SDL's audio
  // and input threads) a heap of its own, and memory freed in one stays
  // there: one heap for all keeps the resident memory from swinging.
  mallopt(M_ARENA_MAX, 1);
#endif
  std::vector<std::string> all(argv, argv + argc);
  try {
    const Options options =
        parse_options(std::vector<std::string>(all.begin() + (argc > 0 ? 1 : 0), all.end()));
    if (options.help) {
      std::cout << usage_text();
      return 0;
    }
    if (options.version) {
      std::cout << "Velquor " << VELQUOR_VERSION << '\n';
      return 0;
    }
    configure_paths(options.data_dir);
    // Again: --data may name where the catalogues are.
    if (!options.data_dir.empty()) start_translation();
    if (data_source() == Data_Source::Not_Found) throw Error(data_not_found_message());
    Engine engine(options);
    get_Game().push_state(make_first(all));
    return engine.run();
  } catch (const Error &e) {
    std::cerr << e.what() << '\n';
    return 1;
  } catch (const std::exception &e) {
    // TRANSLATORS: {0} is what went wrong.
    std::cerr << fill(tr("Error: {0}"), {e.what()}) << '\n';
    return 1;
  }
}

} // namespace Zeni
