#pragma once
#include <string>
#include <string_view>

namespace tw {

// Bytes from the operating system's secure random source; aborts if it fails,
// since no secret may ever come from anything weaker.
std::string random_bytes(std::size_t count);
// `count` random bytes as unpadded base64url text.
std::string random_token(std::size_t count);
// A random version-4 UUID in lower-case text form.
std::string random_uuid();
std::string sha256(std::string_view data);
// The base64url SHA-256 of a secret: how tokens, codes and cookies are stored.
std::string secret_hash(std::string_view secret);
bool constant_time_equal(std::string_view a, std::string_view b);

}  // namespace tw
