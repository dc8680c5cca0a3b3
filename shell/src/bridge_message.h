// The wire form of a message from the shell's injected scripts: the secret,
// a line feed, then a JSON record. Any frame can post to the handler, so the
// secret is checked before anything is parsed.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace tomewright {

// No command takes anything near this; a bigger message is refused unread.
inline constexpr std::size_t max_bridge_message_bytes = 1 << 20;

// Compares without an early exit, so the time taken tells nothing of where
// a guess went wrong.
bool same_secret(std::string_view given, std::string_view secret);

// The message's record, or nothing when it is too big, does not begin with
// `secret` and a line feed, or does not hold a JSON object within the depth
// bound.
std::optional<nlohmann::json> open_bridge_message(std::string_view text, std::string_view secret);

}  // namespace tomewright
