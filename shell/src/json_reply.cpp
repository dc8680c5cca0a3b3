/*
 * Parses a server reply as one JSON object, checking its nesting depth on the raw text first and
 * using a parser callback that records the first repeated top-level key. Parser exceptions become
 * short failure texts, stripped of their bracketed tag and of the excerpt of the input.
 */
#include "json_reply.h"

#include <set>
#include <string>

#include "bounded_json.h"

namespace tomewright {

namespace {

// "[json.exception.parse_error.101] parse error at ..." without the bracketed
// tag, and without the "last read" excerpt: a cut reply may hold a token, and
// failure texts reach the page.
std::string parser_text(const std::exception& error) {
  std::string text = error.what();
  if (text.starts_with('[')) {
    const auto end = text.find("] ");
    if (end != std::string::npos) text.erase(0, end + 2);
  }
  if (const auto excerpt = text.find("; last read:"); excerpt != std::string::npos) text.erase(excerpt);
  return text;
}

}  // namespace

Result<nlohmann::json> read_json_reply(std::string_view body, bool unique_members) {
  // Checked on the raw text, before the parser builds anything.
  if (!nesting_within(body, max_json_depth)) return Failure{"reply nested too deep"};
  std::set<std::string, std::less<>> seen;
  std::string duplicate;
  const nlohmann::json::parser_callback_t watch = [&](int depth, nlohmann::json::parse_event_t event,
                                                     nlohmann::json& parsed) {
    // Depth 1 holds the outer object's own keys; only the first duplicate is kept, and the
    // callback always returns true so that parsing runs to its end.
    if (unique_members && event == nlohmann::json::parse_event_t::key && depth == 1 && duplicate.empty() &&
        !seen.insert(parsed.get<std::string>()).second) {
      duplicate = parsed.get<std::string>();
    }
    return true;
  };
  nlohmann::json record;
  try {
    record = nlohmann::json::parse(body, watch);
  } catch (const nlohmann::json::exception& error) {
    return Failure{parser_text(error)};
  }
  if (!duplicate.empty()) return Failure{"duplicate field `" + duplicate + "`"};
  if (!record.is_object()) return Failure{"invalid type: expected an object"};
  return record;
}

Result<std::string> required_text(const nlohmann::json& record, const char* field) {
  const auto found = record.find(field);
  if (found == record.end()) return Failure{std::string("missing field `") + field + "`"};
  if (!found->is_string()) return Failure{std::string("invalid type for `") + field + "`: expected a string"};
  return found->get<std::string>();
}

}  // namespace tomewright
