/*
 * Wraps OpenSSL for random bytes, tokens, version-4 UUIDs, SHA-256 digests and a comparison whose
 * time does not depend on where two equal-length strings differ.
 */
#include "crypto.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <cstdio>
#include <cstdlib>

#include "base64url.h"

namespace tw {

std::string random_bytes(std::size_t count) {
  std::string out(count, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1) {
    std::fputs("tomewright-account: the random source failed\n", stderr);
    std::abort();
  }
  return out;
}

std::string random_token(std::size_t count) { return base64url_encode(random_bytes(count)); }

std::string random_uuid() {
  std::string b = random_bytes(16);
  // Sets the high nibble of byte 6 to 4 (version) and the top two bits of byte 8 to 10 (variant).
  b[6] = static_cast<char>((b[6] & 0x0f) | 0x40);
  b[8] = static_cast<char>((b[8] & 0x3f) | 0x80);
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 16; ++i) {
    // Dashes before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 hex layout.
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += hex[(static_cast<unsigned char>(b[i]) >> 4) & 15];
    out += hex[static_cast<unsigned char>(b[i]) & 15];
  }
  return out;
}

std::string sha256(std::string_view data) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest);
  return std::string(reinterpret_cast<char*>(digest), sizeof digest);
}

std::string secret_hash(std::string_view secret) { return base64url_encode(sha256(secret)); }

bool constant_time_equal(std::string_view a, std::string_view b) {
  // Differing lengths return false at once, so only the length shows in timing.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace tw
