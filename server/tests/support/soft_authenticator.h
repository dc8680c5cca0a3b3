#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "openssl_ptr.h"
#include "request_json.h"

namespace tw::test {

// Ways to spoil one ceremony, for the tests that must see it refused.
struct Spoil {
  std::optional<std::string> type;       // client data type
  std::optional<std::string> origin;     // client data origin
  std::optional<std::string> rp_id;      // the RP id whose hash goes into the authenticator data
  std::optional<std::string> challenge;  // answer this challenge instead of the options'
  std::optional<std::uint32_t> counter;  // report this counter
  bool bad_signature = false;
  bool user_absent = false;
};

// A software passkey: an ES256 key made with OpenSSL that answers WebAuthn
// options the way a browser and an authenticator together would.
class SoftAuthenticator {
 public:
  SoftAuthenticator();

  // A registration result for creation options; format "none" or "packed" (self attestation).
  json register_with(const json& options, const std::string& origin, const Spoil& spoil = {},
                     const std::string& format = "none");
  // A sign-in result for request options.
  json sign_in_with(const json& options, const std::string& origin, const Spoil& spoil = {});

  const std::string& credential_id() const { return credential_id_; }

 private:
  std::string auth_data(const std::string& rp_id, std::uint32_t counter, bool attested, bool user_absent) const;

  PkeyPtr key_;
  std::string credential_id_;  // raw bytes
  std::string user_handle_;    // base64url, as the options gave it
  std::string rp_id_;
  std::uint32_t counter_ = 0;
};

}  // namespace tw::test
