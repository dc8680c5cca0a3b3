/*
 * Gets a Google access token, first by refreshing the stored refresh token and then, when that is
 * absent or refused and the call is interactive, through a browser sign-in with a PKCE challenge
 * whose code returns to a loopback listener. Both paths post a form through post_token_form, which
 * reads the reply with read_token_response. A refresh token in the reply is stored before the
 * access token is returned, so that the next call can refresh without a browser.
 */
#include "google/google_token.h"

#include "deployment.h"
#include "http_post.h"
#include "loopback_redirect.h"
#include "pkce.h"

namespace tomewright::google {

namespace {

constexpr const char* not_configured = "Google sign-in is not configured in this build";

struct BrowserGrant {
  std::string code;
  std::string verifier;
  std::string redirect_uri;
};

// Steps the user through Google's consent page and returns what the code
// exchange needs.
Result<BrowserGrant> sign_in_in_browser(const GoogleConfig& config, const OpenUrl& open) {
  // Bound first because its port, chosen by the system, goes into the redirect address.
  auto listener = bind_loopback_listener();
  if (!listener) return Failure{listener.failure()};
  // No path, no slash: the address is registered with Google in this form.
  const std::string redirect_uri = "http://127.0.0.1:" + std::to_string(listener.value().port);
  // The verifier stays here for the code exchange and only its challenge goes to the browser; the
  // state ties the redirect to this very request.
  std::string verifier = random_url_token(48);
  const std::string challenge = pkce_challenge(verifier);
  const std::string state = random_url_token(16);

  auto opened = open(authorization_address(config, redirect_uri, challenge, state));
  if (!opened) return Failure{opened.failure()};
  // Blocks until a redirect carrying this state arrives, the wait times out, or the listener
  // fails; Google's error text, or "cancelled", becomes the failure.
  auto code = wait_for_redirect(std::move(listener.value().socket), state, connected_message);
  if (!code) return Failure{code.failure()};
  return BrowserGrant{std::move(code.value()), std::move(verifier), redirect_uri};
}

}  // namespace

GoogleConfig GoogleConfig::deployed() {
  return {std::string(deployment::google_client_id), std::string(deployment::google_client_secret),
          std::string(deployment::google_authorization_endpoint),
          std::string(deployment::google_token_endpoint)};
}

std::string authorization_address(const GoogleConfig& config, std::string_view redirect_uri,
                                  std::string_view challenge, std::string_view state) {
  std::string address = config.authorization_endpoint;
  address.append("?client_id=").append(uri_encode(config.client_id));
  address.append("&redirect_uri=").append(uri_encode(redirect_uri));
  address.append("&response_type=code&scope=").append(uri_encode(drive_file_scope));
  // The challenge and the state are URL-safe already.
  address.append("&code_challenge=").append(challenge);
  address.append("&code_challenge_method=S256&state=").append(state);
  address.append("&access_type=offline&prompt=consent");
  return address;
}

Result<TokenResponse> post_token_form(const GoogleConfig& config, const FormPairs& pairs) {
  auto reply = http_post({config.token_endpoint, "application/x-www-form-urlencoded", form_body(pairs),
                          config.allow_plain_http, config.limits});
  if (!reply) return Failure{"token request failed: " + reply.failure()};
  auto response = read_token_response(reply.value().body);
  if (!response) return Failure{"token response unreadable: " + response.failure()};
  return response;
}

Result<AccessToken> google_token(bool interactive, const GoogleConfig& config, const SecretStore& store,
                                 const OpenUrl& open) {
  const auto stored = store.get(store_key);
  // The configuration check comes after this one, so a non-interactive call on an unconfigured
  // build still answers "needs sign-in".
  if (!stored && !interactive) return Failure{"needs sign-in"};
  if (config.client_id.empty()) return Failure{not_configured};

  std::optional<Result<TokenResponse>> response;
  if (stored) {
    response = post_token_form(config, {{"client_id", config.client_id},
                                        {"client_secret", config.client_secret},
                                        {"refresh_token", *stored},
                                        {"grant_type", "refresh_token"}});
    // A refused refresh keeps the stored token; only a new grant replaces it.
    if (!*response && !interactive) return Failure{response->failure()};
  }
  // Reached with no stored token, or after a refused refresh on an interactive call, which then
  // falls back to the browser.
  if (!response || !*response) {
    auto grant = sign_in_in_browser(config, open);
    if (!grant) return Failure{grant.failure()};
    response = post_token_form(config, {{"client_id", config.client_id},
                                        {"client_secret", config.client_secret},
                                        {"code", grant.value().code},
                                        {"code_verifier", grant.value().verifier},
                                        {"redirect_uri", grant.value().redirect_uri},
                                        {"grant_type", "authorization_code"}});
    if (!*response) return Failure{response->failure()};
  }

  const TokenResponse& granted = response->value();
  // A reply without a refresh token leaves the stored one as it is.
  if (granted.refresh_token) {
    // An access token whose refresh token could not be kept is not handed out.
    if (auto kept = store.set(store_key, *granted.refresh_token); !kept) return Failure{kept.failure()};
  }
  return AccessToken{granted.access_token, granted.expires_in};
}

}  // namespace tomewright::google
