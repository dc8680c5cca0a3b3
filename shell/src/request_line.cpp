/*
 * Extracts the query from a request line by walking it one UTF-8 code point at a time, skipping
 * the method word and taking what follows the first "?" in the target word.
 */
#include "request_line.h"

#include "utf8.h"

namespace tomewright {

namespace {

// The word that starts at or after `pos`; empty when none is left.
std::string_view next_word(std::string_view line, std::size_t& pos) {
  std::size_t start = std::string_view::npos;
  while (pos < line.size()) {
    const std::size_t here = pos;
    const bool space = utf8::is_white_space(utf8::next(line, pos));
    if (!space && start == std::string_view::npos) start = here;
    if (space && start != std::string_view::npos) return line.substr(start, here - start);
  }
  return start == std::string_view::npos ? std::string_view{} : line.substr(start);
}

}  // namespace

std::string_view request_query(std::string_view line) {
  std::size_t pos = 0;
  if (next_word(line, pos).empty()) return {};
  const std::string_view target = next_word(line, pos);
  const std::size_t mark = target.find('?');
  // For "GET /cb?code=x HTTP/1.1" the target is "/cb?code=x" and the result is "code=x".
  return mark == std::string_view::npos ? std::string_view{} : target.substr(mark + 1);
}

}  // namespace tomewright
