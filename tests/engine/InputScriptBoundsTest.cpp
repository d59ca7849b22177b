// Input scripts from anywhere: numbers out of range are malformed lines, a
// line or a script past its bound is an error naming the script, endless
// streams stop within bounded memory, and pointer positions at the ends of
// int reach the states without arithmetic overflowing on the way.
#include "engine/Engine.h"
#include "engine/Error.h"
#include "engine/Gamestate.h"
#include "engine/Input.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

std::string errorOf(const std::string &script) {
  std::istringstream in(script);
  try {
    Zeni::parse_input_script(in, "moves.txt");
  } catch (const Zeni::Error &e) {
    return e.what();
  }
  return "";
}

TEST(InputScriptBounds, NumbersBeyondTheirRangeAreMalformedLines) {
  const struct {
    const char *line;
    const char *mentioned; // "" when the line is fine
  } cases[] = {
      {"3 mouse-move -2147483648 2147483647", ""},
      {"3 mouse-move 2147483648 0",
       "moves.txt:1: expected mouse-move X Y (X and Y from -2147483648 to 2147483647)"},
      {"3 mouse-move 0 -2147483649", "moves.txt:1: expected mouse-move X Y"},
      {"3 mouse-move 99999999999999999999 0", "moves.txt:1: expected mouse-move X Y"},
      {"3 mouse-down 1 -2147483648 2147483647", ""},
      {"3 mouse-up 1 4294967296 0", "moves.txt:1: expected mouse-up BUTTON X Y (BUTTON from 1 to 255"},
      {"3 mouse-down 256 0 0", "moves.txt:1: expected mouse-down BUTTON X Y"},
      {"9223372036854775807 quit", ""},
      {"9223372036854775808 quit", "moves.txt:1: expected a frame number from 1 to 9223372036854775807"},
      {"3 key-down 65536", "unknown key symbol \"65536\" (a name or a number from 0 to 65535)"},
      {"3 key-down a 4294967296", "unknown modifiers \"4294967296\""},
  };
  for (const auto &c : cases) {
    const std::string message = errorOf(std::string(c.line) + "\n");
    if (*c.mentioned == '\0')
      EXPECT_EQ(message, "") << c.line;
    else
      EXPECT_NE(message.find(c.mentioned), std::string::npos) << c.line << ": " << message;
  }
}

TEST(InputScriptBounds, ALineOrAScriptPastItsBoundIsAnErrorNamingTheScript) {
  const std::string longest(Zeni::max_script_line_bytes, ' ');
  EXPECT_EQ(errorOf("1 quit\n" + longest + "\n2 quit\n"), "");
  const std::string tooLong = errorOf("1 quit\n" + longest + "#\n");
  EXPECT_NE(tooLong.find("moves.txt:2: a line longer than 65536 bytes"), std::string::npos)
      << tooLong.substr(0, 200);
  EXPECT_LT(tooLong.size(), 400u); // the line is quoted cut short
}

// A stream that never ends.
class Endless : public std::streambuf {
public:
  explicit Endless(const std::string &pattern) {
    for (int i = 0; i < 4096; ++i) block_ += pattern;
  }

protected:
  int_type underflow() override {
    setg(block_.data(), block_.data(), block_.data() + block_.size());
    return traits_type::to_int_type(block_[0]);
  }

private:
  std::string block_;
};

TEST(InputScriptBounds, EndlessStreamsEndInAnError) {
  const struct {
    std::string pattern;
    const char *message;
  } cases[] = {
      {std::string(1, '\0'), "endless:1: a line longer than 65536 bytes"},
      {"\n", "endless: more than 4000000 lines"},
  };
  for (const auto &c : cases) {
    Endless source(c.pattern);
    std::istream in(&source);
    try {
      Zeni::parse_input_script(in, "endless");
      ADD_FAILURE() << "no end";
    } catch (const Zeni::Error &e) {
      EXPECT_EQ(std::string(e.what()).substr(0, std::string(c.message).size()), c.message);
    }
  }
}

// Records every pointer position and motion it is given.
class PointerLog : public Zeni::Gamestate_Base {
public:
  std::vector<Zeni::Mouse_Motion_Event> motions;
  void on_mouse_motion(const Zeni::Mouse_Motion_Event &event) override { motions.push_back(event); }
};

TEST(InputScriptBounds, PointerPositionsAtTheEndsOfIntReachTheStateUnharmed) {
  velquor_test::HeadlessEngine hx;
  auto log = std::make_shared<PointerLog>();
  hx.push(log);
  for (const int x : {INT_MIN, INT_MAX, INT_MIN, 0}) {
    hx.send(Zeni::Event::mouse_down(1, x, -x - 1));
    hx.send(Zeni::Event::mouse_move(x, INT_MAX));
    hx.send(Zeni::Event::mouse_move(-x - 1, INT_MIN));
    hx.step();
  }
  ASSERT_EQ(log->motions.size(), 8u);
  // Each motion's distance from the position before, held within int.
  EXPECT_EQ(log->motions[0].xrel, 0);
  EXPECT_EQ(log->motions[1].x, INT_MAX);
  EXPECT_EQ(log->motions[1].xrel, INT_MAX);
  EXPECT_EQ(log->motions[1].yrel, INT_MIN);
  EXPECT_EQ(log->motions[2].yrel, INT_MAX);
  EXPECT_EQ(log->motions[3].xrel, INT_MIN);
}

} // namespace
