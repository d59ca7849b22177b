// Numbers and switches read from text a user wrote (levels, settings, the
// configuration, input scripts, command lines). A token is a number only as
// a whole: "0x10", "4.5.6" and "47o" are not numbers, rather than 0, 4.5
// and 47. Nothing here depends on the C locale.
#pragma once

#include <charconv>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace Zeni {

enum class Parse_Status {
  ok,
  not_a_number, // empty, junk, or a number followed by anything
  out_of_range, // a number, but outside the range asked for (or the type's)
};

// A whole number in decimal, optionally signed ("-3", "+3"), from low to
// high. out is changed only when the result is ok.
template <typename Int>
Parse_Status parse_whole(std::string_view text, Int &out, Int low = std::numeric_limits<Int>::lowest(),
                         Int high = std::numeric_limits<Int>::max()) {
  static_assert(std::is_integral_v<Int> && !std::is_same_v<Int, bool>);
  // A plus sign is what people write and what the C library reads.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  if (text.empty()) return Parse_Status::not_a_number;
  Int value{};
  const char *last = text.data() + text.size();
  const auto [end, error] = std::from_chars(text.data(), last, value);
  if (end != last || (error != std::errc() && error != std::errc::result_out_of_range))
    return Parse_Status::not_a_number;
  if (error == std::errc::result_out_of_range || value < low || value > high)
    return Parse_Status::out_of_range;
  out = value;
  return Parse_Status::ok;
}

// A finite float in decimal or exponent notation ("50", "-0.5", ".5", "5.",
// "1e+06", "+2"); no hexadecimal, infinity or NaN. A value too small for a
// float reads as 0 (or the nearest float), as the C library reads it; one
// too large is out of range. out is changed only when the result is ok.
Parse_Status parse_float(std::string_view text, float &out);
// The same, within low to high.
Parse_Status parse_float(std::string_view text, float &out, float low, float high);

// "true", "yes", "1" or "false", "no", "0": the spellings every file of the
// game takes. out is changed only on success.
bool parse_switch(std::string_view text, bool &out);

// The float as the shortest text that reads back to exactly it: the
// stream's default notation (six significant digits, "50", "0.5",
// "1e+06") when that is exact, else as many more digits as it takes
// ("1234567", "0.1234567").
std::string float_text(float value);

// Why a token is not a number of the range asked for, for a message: "not a
// number", "a number out of range" (in English: marked for translation,
// translated where shown).
const char *parse_status_text(Parse_Status status);

} // namespace Zeni
