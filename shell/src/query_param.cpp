/*
 * Finds a named parameter in a raw query: the query is split on "&", names are compared undecoded,
 * and only the value of a matching piece is percent-decoded.
 */
#include "query_param.h"

#include "utf8.h"

namespace tomewright {

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A "%" needs two hex digits after it, so "%41" becomes "A" while "%4" or "%zz" is copied
    // through unchanged.
    if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 &&
        hex_value(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> query_param(std::string_view query, std::string_view name) {
  std::size_t start = 0;
  // Using <= means an empty query, or one ending in "&", still yields a final empty piece, which
  // has no "=" and so never matches.
  while (start <= query.size()) {
    std::size_t end = query.find('&', start);
    if (end == std::string_view::npos) end = query.size();
    const std::string_view piece = query.substr(start, end - start);
    const std::size_t eq = piece.find('=');
    if (eq != std::string_view::npos && piece.substr(0, eq) == name) {
      std::string value = percent_decode(piece.substr(eq + 1));
      if (utf8::is_valid(value)) return value;
    }
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace tomewright
