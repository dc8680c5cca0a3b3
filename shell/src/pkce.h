// Random tokens and the PKCE challenge of the browser sign-ins.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tomewright {

// `count` bytes from the system's secure random source. When that source
// fails the program stops: no sign-in may go on without randomness.
std::string random_bytes(std::size_t count);

// URL-safe Base64 without padding (RFC 4648, section 5).
std::string base64_url(std::string_view bytes);

// `count` random bytes as URL-safe text: 16 bytes give 22 characters, 48 give 64.
std::string random_url_token(std::size_t count);

// The S256 challenge of RFC 7636: the verifier's SHA-256 digest, URL-safe (43 characters).
std::string pkce_challenge(std::string_view verifier);

}  // namespace tomewright
