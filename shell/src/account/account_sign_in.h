// The account service's token for the desktop, obtained by a hand-off to the
// web edition's approval page in the browser.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "result.h"
#include "secret_store.h"
#include "url_opener.h"

namespace tomewright::account {

inline constexpr std::string_view store_key = "account";
inline constexpr std::string_view signed_in_message = "Tomewright desktop is signed in. You can close this tab.";

struct AccountConfig {
  std::string base;  // the service's origin, without a trailing slash
  bool allow_plain_http = false;  // tests' fakes, and a service on this machine

  static AccountConfig deployed();
  // Plain http only to this machine's own loopback host, where nothing travels a network.
  static AccountConfig for_origin(std::string origin);
};

// The short code the window shows while it waits and the approval page shows
// beside its Approve button, so the writer can tell this program's request
// from a link someone else made: eight characters of digits 2-9 and capital
// letters without I and O.
bool is_confirmation_code(std::string_view code);

// base + "/?desktop=<port>&state=<state>&challenge=<challenge>&confirm=<code>",
// unencoded: all four use only characters that need none.
std::string approval_address(const AccountConfig& config, std::uint16_t port, std::string_view state,
                             std::string_view challenge, std::string_view confirmation);

// Runs the hand-off with the code the window shows, and keeps the new token;
// a failed attempt changes nothing.
Result<std::string> account_sign_in(const AccountConfig& config, const SecretStore& store, const OpenUrl& open,
                                    std::string_view confirmation);

}  // namespace tomewright::account
