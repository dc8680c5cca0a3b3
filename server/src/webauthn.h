#pragma once
#include <cstdint>
#include <string>

#include "request_json.h"
#include "service_config.h"

namespace tw {

// The browser's client data of one ceremony, read but not yet trusted.
struct ClientData {
  std::string json_bytes;  // exactly as signed
  std::string type;
  std::string challenge;
  std::string origin;
};

struct NewPasskey {
  std::string credential_id;  // base64url, as the browser names it
  int algorithm = 0;          // COSE algorithm number
  std::string public_key;     // libfido2's raw form for that algorithm
  std::uint32_t sign_count = 0;
};

struct StoredPasskey {
  int algorithm = 0;
  std::string public_key;
  std::uint32_t sign_count = 0;
};

// Reads `response.clientDataJSON` of a WebAuthn result; throws ApiError 400.
ClientData read_client_data(const json& credential);

// Checks a registration result against the configuration: the client data's
// type and origin, the RP id hash, user presence and the attestation, and
// returns the new credential. Throws ApiError 400 when anything fails.
NewPasskey verify_registration(const json& credential, const ClientData& client, const ServiceConfig& config);

// Checks a sign-in result with the stored key and counter and returns the
// authenticator's new counter. Throws ApiError 400 when anything fails.
std::uint32_t verify_assertion(const json& credential, const ClientData& client, const StoredPasskey& key,
                               const ServiceConfig& config);

// The algorithms offered to browsers, best first.
json supported_algorithms();

}  // namespace tw
