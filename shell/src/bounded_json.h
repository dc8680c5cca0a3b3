// JSON from an untrusted sender, parsed only within bounds.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace tomewright {

// Deeper nesting than any command needs; copying or freeing a value recurses
// once per level, so the bound is what keeps the stack safe.
inline constexpr std::size_t max_json_depth = 64;

// Whether arrays and objects in `text` nest at most `max_depth` deep (a scan
// over the text, before any parser builds a value).
bool nesting_within(std::string_view text, std::size_t max_depth);

// The value, or nothing when `text` is not JSON or nests too deep.
std::optional<nlohmann::json> parse_bounded_json(std::string_view text, std::size_t max_depth = max_json_depth);

}  // namespace tomewright
