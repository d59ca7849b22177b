#include "engine/Parse.h"

#include "engine/Translate.h"

#include <cmath>

namespace Zeni {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The plain shape of a decimal number: sign, digits with at most one point
// (at least one digit), then an exponent with at least one digit. from_chars
// alone would also take "inf", "nan" and "infinity".
bool decimalShape(std::string_view t) {
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
  std::size_t digits = 0;
  while (i < t.size() && isDigit(t[i])) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && isDigit(t[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    std::size_t exponent = 0;
    while (i < t.size() && isDigit(t[i])) ++i, ++exponent;
    if (exponent == 0) return false;
  }
  return i == t.size();
}

} // namespace

Parse_Status parse_float(std::string_view text, float &out) {
  if (!decimalShape(text)) return Parse_Status::not_a_number;
  std::string_view digits = text;
  if (digits[0] == '+') digits.remove_prefix(1);
  const char *last = digits.data() + digits.size();
  float value = 0.0f;
  const auto [end, error] = std::from_chars(digits.data(), last, value);
  if (end != last) return Parse_Status::not_a_number;
  if (error == std::errc::result_out_of_range) {
    // Too large or too small for a float; a double tells which. A value too
    // small is read as the C library reads it, as the nearest float.
    double wide = 0.0;
    const auto [wideEnd, wideError] = std::from_chars(digits.data(), last, wide);
    if (wideEnd != last) return Parse_Status::not_a_number;
    if (wideError == std::errc() && std::fabs(wide) < 1.0) {
      out = static_cast<float>(wide);
      return Parse_Status::ok;
    }
    if (wideError == std::errc::result_out_of_range) {
      // Beyond a double too: the exponent's sign says which way.
      const std::size_t e = digits.find_first_of("eE");
      if (e != std::string_view::npos && e + 1 < digits.size() && digits[e + 1] == '-') {
        out = digits[0] == '-' ? -0.0f : 0.0f;
        return Parse_Status::ok;
      }
    }
    return Parse_Status::out_of_range;
  }
  if (error != std::errc() || !std::isfinite(value)) return Parse_Status::out_of_range;
  out = value;
  return Parse_Status::ok;
}

Parse_Status parse_float(std::string_view text, float &out, float low, float high) {
  float value = 0.0f;
  const Parse_Status status = parse_float(text, value);
  if (status != Parse_Status::ok) return status;
  if (!(value >= low && value <= high)) return Parse_Status::out_of_range;
  out = value;
  return Parse_Status::ok;
}

bool parse_switch(std::string_view text, bool &out) {
  if (text == "true" || text == "yes" || text == "1") {
    out = true;
    return true;
  }
  if (text == "false" || text == "no" || text == "0") {
    out = false;
    return true;
  }
  return false;
}

std::string float_text(float value) {
  char text[64];
  for (int precision = 6;; ++precision) {
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, precision);
    if (error != std::errc()) return std::to_string(value);
    float back = 0.0f;
    // Nine significant digits always give a float back exactly.
    if (precision >= 9 || (parse_float(std::string_view(text, static_cast<std::size_t>(end - text)), back) ==
                               Parse_Status::ok &&
                           back == value))
      return std::string(text, end);
  }
}

const char *parse_status_text(Parse_Status status) {
  switch (status) {
  case Parse_Status::ok:
    // TRANSLATORS: what a word in a file is (after "reading stops at ...").
    return tr_noop("a number");
  case Parse_Status::out_of_range:
    // TRANSLATORS: what a word in a file is (after "reading stops at ...").
    return tr_noop("a number out of range");
  case Parse_Status::not_a_number:
    break;
  }
  // TRANSLATORS: what a word in a file is (after "reading stops at ...").
  return tr_noop("not a number");
}

} // namespace Zeni
