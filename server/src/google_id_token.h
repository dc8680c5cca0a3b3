#pragma once
#include <string>

#include "google_keys.h"
#include "service_config.h"

namespace tw {

struct GoogleIdentity {
  std::string subject;
  std::string name;
};

// Checks an ID token's RS256 signature against the issuer's keys, and its
// issuer, audience and expiry. Throws ApiError 401 when any check fails.
GoogleIdentity verify_google_id_token(const std::string& token, GoogleKeys& keys, const ServiceConfig& config);

}  // namespace tw
