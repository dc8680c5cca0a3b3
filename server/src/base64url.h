#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace tw {

// Unpadded URL-safe Base64, the form WebAuthn, JWTs and PKCE all use.
std::string base64url_encode(std::string_view bytes);
// Accepts padded or unpadded input; nullopt on any character outside the alphabet.
std::optional<std::string> base64url_decode(std::string_view text);

}  // namespace tw
