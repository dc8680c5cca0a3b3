#include "http/path_pattern.h"

#include <stdexcept>

namespace tw::http {
namespace {

constexpr std::string_view id_segment = "{id}";
// Longest `{id}` segment accepted; a longer one makes the whole match fail.
constexpr std::size_t max_id = 64;

bool id_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool is_id(std::string_view segment) {
  if (segment.empty() || segment.size() > max_id) return false;
  for (char c : segment)
    if (!id_char(c)) return false;
  return true;
}

bool literal_ok(std::string_view segment) {
  for (char c : segment)
    if (!id_char(c) && c != '.') return false;
  return !segment.empty();
}

}  // namespace

PathPattern::PathPattern(const std::string& pattern) {
  if (pattern.empty() || pattern.front() != '/') throw std::invalid_argument("route path must start with /: " + pattern);
  std::string_view rest(pattern);
  rest.remove_prefix(1);
  while (true) {
    std::size_t slash = rest.find('/');
    std::string_view segment = rest.substr(0, slash);
    // A "*" anywhere but last fails `literal_ok` and throws below.
    if (segment == "*" && slash == std::string_view::npos) {
      rest_ = true;
    } else if (segment == id_segment || literal_ok(segment)) {
      segments_.emplace_back(segment);
    } else {
      throw std::invalid_argument("route path segments are words, {id} or a final *: " + pattern);
    }
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
}

bool PathPattern::match(std::string_view path, std::vector<std::string>& captures) const {
  // Cleared first because callers reuse one vector while trying route after route.
  captures.clear();
  if (path.empty() || path.front() != '/') return false;
  std::string_view rest = path.substr(1);
  // Slot 0 is always the whole path, so the first `{id}` lands at index 1.
  std::vector<std::string> found{std::string(path)};
  for (const std::string& expected : segments_) {
    std::size_t slash = rest.find('/');
    std::string_view segment = rest.substr(0, slash);
    if (expected == id_segment) {
      if (!is_id(segment)) return false;
      found.emplace_back(segment);
    } else if (segment != expected) {
      return false;
    }
    if (slash == std::string_view::npos) {
      rest = {};
      // The path ended: it matches when the pattern ends here too.
      if (&expected != &segments_.back() || rest_) return false;
      captures = std::move(found);
      return true;
    }
    rest.remove_prefix(slash + 1);
  }
  // Segments remain in the path: only a final * takes them.
  if (!rest_) return false;
  captures = std::move(found);
  return true;
}

}  // namespace tw::http
