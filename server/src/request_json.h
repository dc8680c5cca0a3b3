#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

using json = nlohmann::json;

// No request of the API nests deeper than a handful of levels; refusing deeper
// bodies while parsing keeps hostile input from costing stack or time.
inline constexpr int max_json_depth = 16;
// Values in one body: a whole book's exchange of 10,000 items holds about
// 80,000; many more tiny values cost far more memory than their bytes.
inline constexpr std::size_t max_json_values = 200'000;

// Parses JSON from outside (bodies, and JSON carried inside them: client
// data, token parts) in one linear pass within the depth and value limits;
// nullopt when it is not JSON, nests too deeply, holds too many values or a
// text holds U+0000 (which PostgreSQL cannot store and no writer types).
std::optional<json> parse_outside_json(std::string_view text);

// Parses a request body that must be one JSON object; throws ApiError 400.
json parse_request_json(std::string_view body);

// Typed member access that throws ApiError 400 naming the member.
const json& member(const json& object, const char* name);
std::string string_member(const json& object, const char* name);
std::optional<std::string> optional_string_member(const json& object, const char* name);
std::int64_t count_member(const json& object, const char* name);  // a non-negative integer
const json& object_member(const json& object, const char* name);

}  // namespace tw
