#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace tw {

// An RSA public key of the issuer, as the big-endian bytes of JWK's n and e.
struct RsaPublicKey {
  std::string modulus;
  std::string exponent;
};

// The ID-token issuer's published signing keys (a JWK set fetched over HTTP),
// kept for an hour and fetched again early when a token names an unknown key.
class GoogleKeys {
 public:
  explicit GoogleKeys(std::string url) : url_(std::move(url)) {}
  std::optional<RsaPublicKey> find(const std::string& key_id);

 private:
  void fetch();

  std::string url_;
  std::mutex mutex_;
  std::map<std::string, RsaPublicKey> keys_;
  std::int64_t fetched_ = 0;
};

}  // namespace tw
