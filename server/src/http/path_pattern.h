#pragma once
// Route paths matched segment by segment, in one pass over the path and
// without recursion: request text never reaches a regular expression, whose
// matcher may recurse once per character and overflow the stack.
#include <string>
#include <string_view>
#include <vector>

namespace tw::http {

// A route's path: literal segments, `{id}` for one segment of 1 to 64 letters,
// digits, '-' or '_' (the workspace's ids), and a final `*` for any rest.
// "/api/books/{id}/sync", "/api/*".
class PathPattern {
 public:
  // Throws std::invalid_argument for a pattern in any other form (a regular
  // expression written for the older router, say), so a route that could
  // never match stops the service at start instead.
  explicit PathPattern(const std::string& pattern);

  // Whether `path` matches; `captures` then holds the whole path and each
  // `{id}` segment in order.
  bool match(std::string_view path, std::vector<std::string>& captures) const;

 private:
  std::vector<std::string> segments_;  // "{id}" marks a captured segment
  bool rest_ = false;
};

}  // namespace tw::http
