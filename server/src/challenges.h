#pragma once
#include <optional>
#include <string>

#include "database.h"

namespace tw {

// A WebAuthn challenge waiting for its answer: single use, five minutes.
struct PendingChallenge {
  std::string purpose;  // "register", "login" or "passkey"
  std::optional<std::string> account_id;
  std::optional<std::string> user_handle;
  std::optional<std::string> name;
};

std::string issue_challenge(Transaction& tx, const PendingChallenge& pending);

// Anyone may ask for a challenge without signing in, and each is a stored
// row: throws ApiError 429 when this client address asked too often lately,
// 503 when too many challenges wait in all.
void admit_anonymous_challenge(Transaction& tx, const std::string& address);
// Removes the challenge whatever comes next, so it can never be answered twice;
// nullopt when it is unknown, expired or meant for another ceremony.
std::optional<PendingChallenge> take_challenge(Transaction& tx, const std::string& challenge, const std::string& purpose);

}  // namespace tw
