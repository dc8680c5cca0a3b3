/*
 * Checks and decodes UTF-8 one sequence at a time. is_valid narrows the allowed range of each
 * second byte so that overlong forms, surrogates and values above U+10FFFF fail. next does no
 * checking of its own, so it may only be given text that is_valid has already accepted.
 * is_white_space tests a code point after it has been decoded.
 */
#include "utf8.h"

namespace tomewright::utf8 {

namespace {

// The mask 0xC0 keeps the top two bits, so the test is true only for bytes of the form 10xxxxxx.
bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

bool is_valid(std::string_view bytes) {
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  while (i < n) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    // Leads 0x80 to 0xC1 and 0xF5 to 0xFF go to the final else. 0xC0 and 0xC1 could only begin
    // overlong two-byte forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;          // overlong
      if (lead == 0xED) high = 0x9F;         // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;          // overlong
      if (lead == 0xF4) high = 0x8F;         // above U+10FFFF
    } else {
      return false;
    }
    // This runs before any byte after the lead is read. A cut-off sequence such as E2 82 at the
    // end (2 bytes left, 3 needed) is rejected instead of being read past the view.
    if (n - i < length) return false;
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    if (second < low || second > high) return false;
    for (std::size_t k = 2; k < length; ++k) {
      if (!is_continuation(static_cast<unsigned char>(bytes[i + k]))) return false;
    }
    i += length;
  }
  return true;
}

char32_t next(std::string_view valid, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(valid[pos]);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  // 0x7F >> length keeps the payload bits of the lead. For E2 82 AC: 0xE2 & 0x0F = 0x2, then (0x2
  // << 6) | 0x02 = 0x82, then (0x82 << 6) | 0x2C = 0x20AC.
  char32_t c = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    c = (c << 6) | (static_cast<unsigned char>(valid[pos + k]) & 0x3F);
  }
  pos += length;
  return c;
}

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

}  // namespace tomewright::utf8
