#pragma once
#include <string>

#include "api_call.h"
#include "challenges.h"
#include "database.h"
#include "request_json.h"
#include "service_config.h"
#include "webauthn.h"

namespace tw {

// Checks a sign-in result against the stored passkey it names and moves that
// key's counter on; returns the account the passkey belongs to. Throws
// ApiError 400 for an unknown key, a wrong user handle, a bad signature or a
// counter that went backwards.
std::string check_passkey_assertion(Transaction& tx, const json& credential, const ClientData& client,
                                    const ServiceConfig& config);

// Spends the challenge in a transaction of its own, so that it stays spent
// even when the answer to it is then refused; ApiError 400 when it is unknown,
// expired or meant for another ceremony.
PendingChallenge spend_challenge(ApiCall& call, const ClientData& client, const char* purpose);

// The WebAuthn result a ceremony's verify call carries as `response`.
const json& credential_of(ApiCall& call);

}  // namespace tw
