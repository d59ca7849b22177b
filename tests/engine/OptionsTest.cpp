/*
 * Feeds argument lists to parse_options and checks the fields it fills, or that it throws
 * Zeni::Error.
 */
#include "engine/Engine.h"
#include "engine/Error.h"

#include <gtest/gtest.h>

using Zeni::parse_options;

TEST(OptionsTest, ReadsEveryHarnessOption) {
  // Values may follow as the next argument or after an equals sign, and --screenshot may be
  // repeated, keeping its order. "30:b c.png" splits at the colon into frame 30 and a file name
  // with a space.
  const Zeni::Options o =
      parse_options({"--headless", "--seed", "42", "--step-ms=16", "--input", "in.txt", "--frames", "100",
                     "--screenshot", "1:a.png", "--screenshot=30:b c.png", "--trace", "--record", "out.txt"});
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.seed, 42);
  EXPECT_EQ(o.step_ms, 16);
  EXPECT_EQ(o.input_file, "in.txt");
  EXPECT_EQ(o.frames, 100);
  ASSERT_EQ(o.screenshots.size(), 2u);
  EXPECT_EQ(o.screenshots[0], std::make_pair(1L, std::string("a.png")));
  EXPECT_EQ(o.screenshots[1], std::make_pair(30L, std::string("b c.png")));
  EXPECT_TRUE(o.trace);
  EXPECT_EQ(o.record_file, "out.txt");
  EXPECT_FALSE(parse_options({}).headless);
  EXPECT_EQ(parse_options({"--data", "/usr/share/games/velquor"}).data_dir, "/usr/share/games/velquor");
  EXPECT_EQ(parse_options({"--data=../data"}).data_dir, "../data");
  EXPECT_TRUE(parse_options({"--help"}).help);
  EXPECT_TRUE(parse_options({"--version"}).version);
}

TEST(OptionsTest, RejectsBadOptionsWithAMessage) {
  // A flag such as --headless takes no value, --data= gives an empty one, a screenshot needs both
  // frame and file, and a bare word is no option.
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"},
      {"--seed"},
      {"--seed", "x"},
      {"--step-ms", "0"},
      {"--step-ms", "-3"},
      {"--frames", "1.5"},
      {"--screenshot", "5"},
      {"--screenshot", "a:b.png"},
      {"--screenshot", "3:"},
      {"--headless=yes"},
      {"--data"},
      {"--data="},
      {"level1"},
  };
  for (const auto &args : bad) EXPECT_THROW(parse_options(args), Zeni::Error) << args[0];
}
