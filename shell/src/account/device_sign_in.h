// Signing the desktop in from another device: the service gives a short code
// that the writer types on a device already signed in, and the desktop asks,
// with a secret only it holds, whether it was let in. The token it is then
// given is kept like the one of the browser sign-in.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "account/account_sign_in.h"
#include "result.h"
#include "secret_store.h"

namespace tomewright::account {

// The service's answer for the page: `code` to show, `poll` to ask with,
// `description` of this device and `expires` (milliseconds since the epoch).
Result<nlohmann::json> start_device_request(const AccountConfig& config);

// The token once another device let this one in, kept in the store; nothing
// while the request still waits; "expired" once it is spent or too old.
Result<std::optional<std::string>> poll_device_request(const AccountConfig& config, const SecretStore& store,
                                                       const std::string& poll);

}  // namespace tomewright::account
