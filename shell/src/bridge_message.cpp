/*
 * Accepts a bridge message only if it begins with the exact secret and a line feed, then parses
 * the rest within the depth bound and keeps it only when it is a JSON object.
 */
#include "bridge_message.h"

#include "bounded_json.h"

namespace tomewright {

bool same_secret(std::string_view given, std::string_view secret) {
  if (given.size() != secret.size()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < secret.size(); ++i) {
    // ORs every byte difference, so the loop runs over the whole length wherever the first
    // mismatch is.
    difference |= static_cast<unsigned char>(given[i] ^ secret[i]);
  }
  return difference == 0;
}

std::optional<nlohmann::json> open_bridge_message(std::string_view text, std::string_view secret) {
  if (text.size() > max_bridge_message_bytes || secret.empty()) return std::nullopt;
  // The secret must be followed directly by a line feed; a message that is only the secret has no
  // record.
  if (text.size() <= secret.size() || text[secret.size()] != '\n') return std::nullopt;
  if (!same_secret(text.substr(0, secret.size()), secret)) return std::nullopt;
  // Everything after the line feed is the JSON; an array or scalar is refused below.
  auto record = parse_bounded_json(text.substr(secret.size() + 1));
  if (!record || !record->is_object()) return std::nullopt;
  return record;
}

}  // namespace tomewright
