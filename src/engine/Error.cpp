#include "engine/Error.h"

namespace Zeni {

namespace {

// Length of the UTF-8 sequence starting at text[i] when it is well formed
// and printable (no C1 control character), else 0.
std::size_t printable_sequence(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  unsigned long code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  // Overlong forms, surrogates, beyond U+10FFFF, and the C1 controls (which
  // some terminals obey like escape sequences).
  static const unsigned long smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < smallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
  if (code >= 0x80 && code <= 0x9F) return 0;
  return length;
}

void append_escaped_byte(std::string &out, unsigned char c) {
  static const char hex[] = "0123456789abcdef";
  switch (c) {
  case '\n':
    out += "\\n";
    return;
  case '\t':
    out += "\\t";
    return;
  case '\r':
    out += "\\r";
    return;
  case '"':
    out += "\\\"";
    return;
  case '\\':
    out += "\\\\";
    return;
  default:
    out += "\\x";
    out += hex[c >> 4];
    out += hex[c & 0x0F];
  }
}

} // namespace

std::string quoted(std::string_view text) {
  // Room for the part kept: a cut leaves some space for the marker and length.
  const bool cut = text.size() > quoted_limit;
  const std::size_t keep = cut ? quoted_limit - 40 : text.size();
  std::string out;
  out.reserve(keep + 16);
  out += '"';
  std::size_t i = 0;
  while (i < keep) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      out += static_cast<char>(c);
      ++i;
    } else if (const std::size_t n = c >= 0x80 ? printable_sequence(text, i) : 0; n > 0) {
      if (i + n > keep) break; // never split a character at the cut
      out.append(text.substr(i, n));
      i += n;
    } else {
      append_escaped_byte(out, c);
      ++i;
    }
  }
  if (cut) out += "\xE2\x80\xA6"; // …
  out += '"';
  if (cut) out += " (" + std::to_string(text.size()) + " bytes)";
  return out;
}

} // namespace Zeni
