/*
 * Parses JSON text from outside through nlohmann's SAX interface. A builder hands each event on to
 * the library's own DOM builder only after checking nesting depth, the total value count and that
 * no string or key holds a NUL character. parse_request_json adds the rule that a body is an
 * object and turns any refusal into ApiError 400. The member helpers then read typed members from
 * such an object, throwing ApiError 400 that names the member when it is missing or of the wrong
 * kind.
 */
#include "request_json.h"

#include "api_error.h"

namespace tw {
namespace {

// Builds the value as nlohmann's own parser does, counting depth and values
// on the way; returning false stops the parse at once.
class BoundedBuilder {
 public:
  using number_integer_t = json::number_integer_t;
  using number_unsigned_t = json::number_unsigned_t;
  using number_float_t = json::number_float_t;
  using string_t = json::string_t;
  using binary_t = json::binary_t;

  // The false turns off the DOM builder's own exceptions, so a syntax error reaches parse_error,
  // returns false and ends as nullopt.
  explicit BoundedBuilder(json& root) : dom_(root, false) {}

  bool null() { return count() && dom_.null(); }
  bool boolean(bool v) { return count() && dom_.boolean(v); }
  bool number_integer(number_integer_t v) { return count() && dom_.number_integer(v); }
  bool number_unsigned(number_unsigned_t v) { return count() && dom_.number_unsigned(v); }
  bool number_float(number_float_t v, const string_t& s) { return count() && dom_.number_float(v, s); }
  // A string counts as one value and is refused when it holds '\0'.
  bool string(string_t& v) { return count() && clean(v) && dom_.string(v); }
  bool binary(binary_t& v) { return count() && dom_.binary(v); }
  // Keys are not counted, since the value after each key is; an object of n members costs n + 1
  // values.
  bool key(string_t& v) { return clean(v) && dom_.key(v); }
  // The container counts as a value first; depth rises before the test, so 16 nested levels pass
  // and the 17th stops the parse.
  bool start_object(std::size_t n) { return count() && ++depth_ <= max_json_depth && dom_.start_object(n); }
  // The comma operator lowers the depth even though only the DOM builder's answer is returned.
  bool end_object() { return --depth_, dom_.end_object(); }
  bool start_array(std::size_t n) { return count() && ++depth_ <= max_json_depth && dom_.start_array(n); }
  bool end_array() { return --depth_, dom_.end_array(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

 private:
  // Pre-increment lets exactly max_json_values values through; the next one fails.
  bool count() { return ++values_ <= max_json_values; }
  static bool clean(const string_t& v) { return v.find('\0') == string_t::npos; }

  nlohmann::detail::json_sax_dom_parser<json> dom_;
  int depth_ = 0;
  std::size_t values_ = 0;
};

}  // namespace

std::optional<json> parse_outside_json(std::string_view text) {
  json root;
  BoundedBuilder builder(root);
  try {
    if (!json::sax_parse(text, &builder)) return std::nullopt;
  } catch (const json::exception&) {
    // Any library exception during the parse is treated the same as a refused parse.
    return std::nullopt;
  }
  return root;
}

json parse_request_json(std::string_view body) {
  auto parsed = parse_outside_json(body);
  // A nullopt does not say which limit failed, so the message names all four.
  if (!parsed) throw ApiError(400, "body is not JSON, nests too deeply, holds too many values or a U+0000");
  // For example, "[1,2]" parses but is refused here.
  if (!parsed->is_object()) throw ApiError(400, "body is not a JSON object");
  return std::move(*parsed);
}

const json& member(const json& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end()) throw ApiError(400, std::string("missing ") + name);
  return *it;
}

std::string string_member(const json& object, const char* name) {
  const json& v = member(object, name);
  if (!v.is_string()) throw ApiError(400, std::string(name) + " must be a string");
  return v.get<std::string>();
}

std::optional<std::string> optional_string_member(const json& object, const char* name) {
  auto it = object.find(name);
  // An explicit null reads the same as an absent member.
  if (it == object.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw ApiError(400, std::string(name) + " must be a string");
  return it->get<std::string>();
}

// A non-negative literal is stored as unsigned and a negative one as signed. So 5 returns 5, -3
// fails the >= 0 test, 18446744073709551615 exceeds INT64_MAX, and 1.0 is a float; the last three
// reach the throw.
std::int64_t count_member(const json& object, const char* name) {
  const json& v = member(object, name);
  if (v.is_number_unsigned()) {
    auto n = v.get<std::uint64_t>();
    if (n <= static_cast<std::uint64_t>(INT64_MAX)) return static_cast<std::int64_t>(n);
  } else if (v.is_number_integer() && v.get<std::int64_t>() >= 0) {
    return v.get<std::int64_t>();
  }
  throw ApiError(400, std::string(name) + " must be a non-negative integer");
}

const json& object_member(const json& object, const char* name) {
  const json& v = member(object, name);
  if (!v.is_object()) throw ApiError(400, std::string(name) + " must be an object");
  return v;
}

}  // namespace tw
