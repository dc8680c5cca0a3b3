#include "request_json.h"

#include "api_error.h"

namespace tw {
namespace {
struct TooDeep {};
}  // namespace

std::optional<json> parse_outside_json(std::string_view text) {
  try {
    return json::parse(text, [](int depth, json::parse_event_t event, json&) {
      if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
          depth >= max_json_depth)
        throw TooDeep{};
      return true;
    });
  } catch (const TooDeep&) {
    return std::nullopt;
  } catch (const json::exception&) {
    return std::nullopt;
  }
}

json parse_request_json(std::string_view body) {
  auto parsed = parse_outside_json(body);
  if (!parsed) throw ApiError(400, "body is not JSON, or nests too deeply");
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
  if (it == object.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw ApiError(400, std::string(name) + " must be a string");
  return it->get<std::string>();
}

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
