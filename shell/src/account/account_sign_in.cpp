/*
 * Runs the browser hand-off that obtains the account token. It binds a loopback listener, makes a
 * PKCE verifier and challenge and a random state, opens the approval page with them, and then
 * exchanges the code from the redirect for the token. Each step returns a Failure on error and
 * stops the rest, so the secret store is written only after the exchange has produced a token. The
 * config supplies the service origin and decides whether plain http is allowed.
 */
#include "account/account_sign_in.h"

#include <nlohmann/json.hpp>

#include "deployment.h"
#include "http_post.h"
#include "json_reply.h"
#include "loopback_redirect.h"
#include "pkce.h"

namespace tomewright::account {

namespace {

// The code and the verifier for the service's token; the failure texts are
// the HTTP client's.
Result<std::string> exchange_code(const AccountConfig& config, const std::string& code,
                                  const std::string& verifier) {
  // The replace handler turns invalid UTF-8 into replacement characters instead of throwing during
  // the dump.
  const nlohmann::json request = {{"code", code}, {"verifier", verifier}};
  auto reply = http_post({config.base + "/api/auth/desktop/token", "application/json; charset=utf-8",
                          request.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                          config.allow_plain_http});
  // Only transport failures get this prefix; failures in reading the reply, and a missing token,
  // pass through as read_json_reply and required_text word them.
  if (!reply) return Failure{"sign-in failed: " + reply.failure()};
  auto record = read_json_reply(reply.value().body, false);
  if (!record) return Failure{record.failure()};
  return required_text(record.value(), "token");
}

}  // namespace

AccountConfig AccountConfig::for_origin(std::string origin) {
  const bool loopback = origin.starts_with("http://localhost:") || origin.starts_with("http://127.0.0.1:") ||
                        origin.starts_with("http://[::1]:");
  return {std::move(origin), loopback};
}

AccountConfig AccountConfig::deployed() { return for_origin(std::string(deployment::account_service_origin)); }

bool is_confirmation_code(std::string_view code) {
  constexpr std::string_view alphabet = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
  // Exactly eight characters, each from the 32-symbol alphabet: "7K2M9QXP" passes, while
  // "7K2M9QX0" fails on the zero.
  return code.size() == 8 && code.find_first_not_of(alphabet) == std::string_view::npos;
}

std::string approval_address(const AccountConfig& config, std::uint16_t port, std::string_view state,
                             std::string_view challenge, std::string_view confirmation) {
  std::string address = config.base;
  // With port 51234 and the code 7K2M9QXP, the address reads base +
  // "/?desktop=51234&state=…&challenge=…&confirm=7K2M9QXP".
  address.append("/?desktop=").append(std::to_string(port));
  address.append("&state=").append(state);
  address.append("&challenge=").append(challenge);
  address.append("&confirm=").append(confirmation);
  return address;
}

Result<std::string> account_sign_in(const AccountConfig& config, const SecretStore& store, const OpenUrl& open,
                                    std::string_view confirmation) {
  // Checked before anything opens: the code goes into the address unencoded.
  if (!is_confirmation_code(confirmation)) return Failure{"invalid confirmation code"};
  auto listener = bind_loopback_listener();
  if (!listener) return Failure{listener.failure()};
  // The verifier stays in this process until the exchange; only the challenge derived from it
  // leaves in the address.
  const std::string verifier = random_url_token(48);
  const std::string challenge = pkce_challenge(verifier);
  const std::string state = random_url_token(16);

  // If the browser cannot be opened, the listener is dropped together with its Result and nothing
  // is stored.
  auto opened = open(approval_address(config, listener.value().port, state, challenge, confirmation));
  if (!opened) return Failure{opened.failure()};
  // Cancelling on the approval page sends nothing back: the wait ends "timed out".
  auto code = wait_for_redirect(std::move(listener.value().socket), state, signed_in_message);
  if (!code) return Failure{code.failure()};

  auto token = exchange_code(config, code.value(), verifier);
  if (!token) return token;
  // A token that could not be kept is not handed out.
  if (auto kept = store.set(store_key, token.value()); !kept) return Failure{kept.failure()};
  return token;
}

}  // namespace tomewright::account
