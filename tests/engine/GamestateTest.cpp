/*
 * Checks the state stack and the main loop by pushing states that append to a log and comparing
 * that log, or the trace text, with the expected sequence. The stack tests drive a bare Game,
 * while the tests of events and frames go through a headless engine whose stack is reached with
 * get_Game. States write to the log even from their destructors, so the log is declared before
 * whatever holds them and outlives them.
 */
#include "engine/Gamestate.h"
#include "engine/Error.h"
#include "support/TestEnvironment.h"
#include "support/TinyAssets.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Records what the loop asks of it, in order.
class Probe : public Zeni::Gamestate_Base {
public:
  explicit Probe(std::vector<std::string> &log, std::string name = "Probe")
      : log_(log), name_(std::move(name)) {}
  // Logging the destruction lets a test tell the moment a state leaves the stack from the moment
  // its last reference goes.
  ~Probe() override { log_.push_back(name_ + " destroyed"); }
  void perform_logic() override {
    log_.push_back(name_ + " logic");
    if (popInLogic) {
      // The returned handle is a temporary that dies with this statement, so after it only a
      // reference held by the caller keeps name_ and log_ usable.
      Zeni::get_Game().pop_state();
      // Still alive: the loop holds its own reference.
      log_.push_back(name_ + " after pop");
    }
  }
  void render() override { log_.push_back(name_ + " render"); }
  void on_key(const Zeni::Key_Event &event) override {
    log_.push_back(name_ + " key " + std::to_string(event.sym));
    // Overriding on_key for the log would otherwise swallow whatever the base class does with a
    // key.
    Zeni::Gamestate_Base::on_key(event);
  }
  std::string trace_label() const override { return name_; }

  bool popInLogic = false;

private:
  std::vector<std::string> &log_;
  std::string name_;
};

// A null trace leaves the tracing options as headlessOptions set them. A given stream is kept by
// address, so it has to outlive the engine.
velquor_test::HeadlessEngine makeEngine(std::ostream *trace = nullptr) {
  Zeni::Options options = velquor_test::headlessOptions();
  if (trace) {
    options.trace = true;
    options.trace_out = trace;
  }
  return velquor_test::HeadlessEngine(options, false, velquor_test::writeTinyAssets);
}

} // namespace

TEST(GameStackTest, PopReturnsTheHandleAndKeepsTheStateAliveUntilReleased) {
  std::vector<std::string> log;
  Zeni::Game game;
  game.push_state(std::make_shared<Probe>(log, "A"));
  game.push_state(std::make_shared<Probe>(log, "B"));
  EXPECT_EQ(game.size(), 2u);
  Zeni::Gamestate popped = game.pop_state();
  ASSERT_TRUE(popped);
  EXPECT_EQ(popped->trace_label(), "B");
  // Popping destroys nothing by itself. The state was pushed as a temporary handle, so popped now
  // holds its last reference and the reset below ends its life.
  EXPECT_TRUE(log.empty());
  popped.reset();
  EXPECT_EQ(log, std::vector<std::string>{"B destroyed"});
  EXPECT_EQ(game.top_state()->trace_label(), "A");
}

TEST(GameStackTest, PopOnAnEmptyStackRaisesZeroGamestate) {
  Zeni::Game game;
  // Asking for the top of an empty stack gives null, whereas popping it throws.
  EXPECT_EQ(game.top_state(), nullptr);
  try {
    game.pop_state();
    FAIL() << "no exception";
  } catch (const Zeni::Zero_Gamestate &e) {
    EXPECT_STREQ(e.what(), "Zeni Gamestate State is Empty");
  }
  // Zero_Gamestate is an engine error like every other.
  EXPECT_THROW(game.pop_state(), Zeni::Error);
}

TEST(GameStackTest, ClearReleasesTopFirstWithoutTraceLines) {
  std::ostringstream trace;
  std::vector<std::string> log;
  Zeni::Game game;
  game.push_state(std::make_shared<Probe>(log, "A"));
  game.push_state(std::make_shared<Probe>(log, "B"));
  // Set after the pushes, so any text in the trace could only come from clear.
  game.trace_out = &trace;
  game.clear();
  EXPECT_EQ(log, (std::vector<std::string>{"B destroyed", "A destroyed"}));
  EXPECT_EQ(trace.str(), "");
  EXPECT_TRUE(game.empty());
}

namespace {

// Records when the stack covers and uncovers it, with the top at that moment.
class Watcher : public Zeni::Gamestate_Base {
public:
  Watcher(Zeni::Game &game, std::vector<std::string> &log, std::string name)
      : game_(game), log_(log), name_(std::move(name)) {}
  // The top is read inside the callback, so the entry shows that the new state is already on the
  // stack when the one below is told.
  void on_covered() override { log_.push_back(name_ + " covered by " + game_.top_state()->trace_label()); }
  // By now the popped state has left the stack, so the watcher finds itself on top, as in "B
  // uncovered, top B".
  void on_uncovered() override {
    log_.push_back(name_ + " uncovered, top " + game_.top_state()->trace_label());
  }
  std::string trace_label() const override { return name_; }

private:
  Zeni::Game &game_;
  std::vector<std::string> &log_;
  std::string name_;
};

} // namespace

TEST(GameStackTest, APushCoversTheStateBelowAndAPopUncoversIt) {
  std::vector<std::string> log;
  Zeni::Game game;
  const auto push = [&](const char *name) { game.push_state(std::make_shared<Watcher>(game, log, name)); };
  push("A"); // nothing below
  push("B");
  push("C");
  game.pop_state();
  game.pop_state();
  game.pop_state(); // nothing left to uncover
  // Three pushes and three pops give two entries of each kind: C is never covered, and popping A
  // leaves no state to tell.
  EXPECT_EQ(log, (std::vector<std::string>{"A covered by B", "B covered by C", "B uncovered, top B",
                                           "A uncovered, top A"}));
  log.clear();
  push("A");
  push("B");
  game.clear(); // the end of the run uncovers nothing
  EXPECT_EQ(log, std::vector<std::string>{"A covered by B"});
}

TEST(GamestateBaseTest, EscapePressPopsTheTopStateButReleaseDoesNot) {
  std::vector<std::string> log;
  auto engine = makeEngine();
  engine.push(std::make_shared<Probe>(log, "A"));
  engine.push(std::make_shared<Probe>(log, "B"));
  // The release goes first, so the size of 2 shows it had no effect. Both events are handed
  // straight to the top state and not queued, so the size can be checked without a step.
  Zeni::get_Game().top_state()->on_event(Zeni::Event::key_up(Zeni::Key::Escape));
  EXPECT_EQ(Zeni::get_Game().size(), 2u);
  Zeni::get_Game().top_state()->on_event(Zeni::Event::key_down(Zeni::Key::Escape));
  EXPECT_EQ(Zeni::get_Game().size(), 1u);
}

TEST(GamestateBaseTest, AltF4OnKeyDownQuitsBeforeTheKeyHandler) {
  struct Case {
    Zeni::Event event;
    bool quits;
    bool reachesHandler;
  };
  // Quitting takes a press of F4 with either Alt, and an extra Shift does not prevent it. Plain
  // F4, a release, or Alt with F5 goes on to on_key.
  const Case cases[] = {
      {Zeni::Event::key_down(Zeni::Key::F4, Zeni::Mod::LAlt), true, false},
      {Zeni::Event::key_down(Zeni::Key::F4, Zeni::Mod::RAlt | Zeni::Mod::LShift), true, false},
      {Zeni::Event::key_down(Zeni::Key::F4), false, true},
      {Zeni::Event::key_up(Zeni::Key::F4, Zeni::Mod::LAlt), false, true},
      {Zeni::Event::key_down(Zeni::Key::F5, Zeni::Mod::LAlt), false, true},
  };
  auto engine = makeEngine();
  for (const Case &c : cases) {
    std::vector<std::string> log;
    Probe probe(log);
    bool quit = false;
    try {
      probe.on_event(c.event);
    } catch (const Zeni::Quit_Event &e) {
      quit = true;
      EXPECT_STREQ(e.what(), "Quit Event Detected");
    }
    EXPECT_EQ(quit, c.quits) << "sym " << c.event.key.sym << " mod " << c.event.key.mod;
    // rfind with position 0 is a test for a prefix. The check for an empty log comes first because
    // a quit leaves no entry to index.
    EXPECT_EQ(!log.empty() && log[0].rfind("Probe key", 0) == 0, c.reachesHandler);
  }
}

TEST(GamestateBaseTest, WindowCloseRaisesQuit) {
  auto engine = makeEngine();
  Zeni::Gamestate_Base state;
  EXPECT_THROW(state.on_event(Zeni::Event::quit()), Zeni::Quit_Event);
}

TEST(MainLoopTest, RunsEventsThenLogicThenRender) {
  std::vector<std::string> log;
  auto engine = makeEngine();
  engine.push(std::make_shared<Probe>(log));
  engine.send(Zeni::Event::key_down(Zeni::Key::A));
  engine.send(Zeni::Event::key_up(Zeni::Key::A));
  ASSERT_TRUE(engine.step());
  // One step handles both queued events before logic and render run once. Press and release look
  // alike because on_key logs just the symbol, 97 for A.
  EXPECT_EQ(log, (std::vector<std::string>{"Probe key 97", "Probe key 97", "Probe logic", "Probe render"}));
}

TEST(MainLoopTest, AStateThatPopsItselfStaysValidUntilItsStepReturns) {
  std::vector<std::string> log;
  auto engine = makeEngine();
  engine.push(std::make_shared<Probe>(log, "Below"));
  auto top = std::make_shared<Probe>(log, "Top");
  top->popInLogic = true;
  engine.push(top);
  // While the test kept its own handle, "Top destroyed" could not appear within the step.
  top.reset();
  ASSERT_TRUE(engine.step());
  // The popped state is released before rendering, and the render goes to the state now on top.
  // Below gets no logic call in this step.
  EXPECT_EQ(log, (std::vector<std::string>{"Top logic", "Top after pop", "Top destroyed", "Below render"}));
}

TEST(MainLoopTest, CloseAndAltF4EndTheLoopWithAQuitTraceAndReleaseStatesSilently) {
  const Zeni::Event endings[] = {Zeni::Event::quit(), Zeni::Event::key_down(Zeni::Key::F4, Zeni::Mod::LAlt)};
  for (const Zeni::Event &ending : endings) {
    std::ostringstream trace;
    std::vector<std::string> log;
    {
      auto engine = makeEngine(&trace);
      engine.push(std::make_shared<Probe>(log, "A"));
      engine.send(ending);
      EXPECT_FALSE(engine.step());
      EXPECT_TRUE(engine.engine().quit_requested());
      // A step after the quit is refused too, and it adds no second quit line to the trace
      // compared below.
      EXPECT_FALSE(engine.step());
    }
    // The engine is gone by now, so its states were released without a "pop A" line. The log has
    // no logic or render entry either, since the quit cut the frame short.
    EXPECT_EQ(trace.str(), "push A\nquit\n");
    EXPECT_EQ(log, std::vector<std::string>{"A destroyed"});
  }
}

TEST(MainLoopTest, EscapeOnTheLastStateEndsTheRunCleanly) {
  std::ostringstream trace;
  std::vector<std::string> log;
  auto engine = makeEngine(&trace);
  engine.push(std::make_shared<Probe>(log, "Only"));
  engine.send(Zeni::Event::key_down(Zeni::Key::Escape));
  EXPECT_EQ(engine.engine().run(), 0);
  // Popping the last state ends the run by itself: the trace shows the pop first, then the quit,
  // and run returns 0.
  EXPECT_EQ(trace.str(), "push Only\npop Only\nquit\n");
}

TEST(MainLoopTest, FramesOptionEndsAfterThatFrame) {
  Zeni::Options options = velquor_test::headlessOptions();
  options.frames = 3;
  std::vector<std::string> log;
  velquor_test::HeadlessEngine engine(options, false, velquor_test::writeTinyAssets);
  // Nothing pops this state or sends a quit, so the frame limit is what ends the run.
  engine.push(std::make_shared<Probe>(log));
  EXPECT_EQ(engine.engine().run(), 0);
  EXPECT_EQ(engine.engine().frame(), 3);
}
