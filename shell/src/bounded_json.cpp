/*
 * Guards the JSON parser with a depth scan that needs no parse. Brackets inside strings, including
 * escaped quotes, are skipped. Only text that passes the scan goes on to nlohmann::json's parse,
 * which does not throw here.
 */
#include "bounded_json.h"

namespace tomewright {

bool nesting_within(std::string_view text, std::size_t max_depth) {
  std::size_t depth = 0;
  bool in_string = false;
  bool escaped = false;
  for (const char c : text) {
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > max_depth) return false;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return true;
}

std::optional<nlohmann::json> parse_bounded_json(std::string_view text, std::size_t max_depth) {
  if (!nesting_within(text, max_depth)) return std::nullopt;
  // With exceptions off, malformed text yields a discarded value instead of a throw.
  auto value = nlohmann::json::parse(text, nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

}  // namespace tomewright
