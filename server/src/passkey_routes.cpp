/*
 * Serves the passkey ceremonies over six POST routes: creating an account with its first passkey,
 * signing in with a passkey, and adding a passkey to the signed-in account. Each ceremony is an
 * options call, which stores a challenge tagged with its purpose and the account or user handle it
 * is for, and then a verify call. The verify call spends that challenge before it checks the
 * credential and writes anything. Spending runs in its own transaction, so a refused answer still
 * uses the challenge up.
 */
#include "accounts.h"
#include "base64url.h"
#include "api_error.h"
#include "challenges.h"
#include "crypto.h"
#include "device_description.h"
#include "passkey_assertion.h"
#include "clock.h"
#include "recovery_codes.h"
#include "routes.h"
#include "webauthn.h"

namespace tw {
namespace {

// Five minutes, sent as the timeout in both the creation and the sign-in options.
constexpr int ceremony_timeout_ms = 5 * 60 * 1000;

// Resident keys are required so that sign-in can send an empty allowCredentials list, and
// `exclude` names keys the account already holds so the browser can refuse to register them again.
// An empty name is shown as the service name.
json creation_options(const ServiceConfig& config, const std::string& challenge, const std::string& user_handle,
                      const std::string& name, const json& exclude) {
  std::string shown = name.empty() ? "Tomewright" : name;
  return json{{"challenge", challenge},
              {"rp", {{"name", "Tomewright"}, {"id", config.rp_id}}},
              {"user", {{"id", user_handle}, {"name", shown}, {"displayName", shown}}},
              {"pubKeyCredParams", supported_algorithms()},
              {"timeout", ceremony_timeout_ms},
              {"attestation", "none"},
              {"excludeCredentials", exclude},
              {"authenticatorSelection", {{"residentKey", "required"}, {"requireResidentKey", true},
                                          {"userVerification", "preferred"}}}};
}

// Any account already holding this credential id gets 409 before the insert. The key is stored
// base64url-encoded, and its description comes from the request's User-Agent.
void store_passkey(ApiCall& call, Transaction& tx, const std::string& account_id, const NewPasskey& key) {
  if (tx.query_one("SELECT 1 FROM passkeys WHERE credential_id = $1", {key.credential_id}))
    throw ApiError(409, "this passkey is already registered");
  tx.execute("INSERT INTO passkeys (credential_id, account_id, algorithm, public_key, sign_count, created, description) "
             "VALUES ($1, $2, $3, $4, $5, $6, $7)",
             {key.credential_id, account_id, std::int64_t{key.algorithm}, base64url_encode(key.public_key),
              std::int64_t{key.sign_count}, now_ms(), describe_device(call.request.header("User-Agent"), false)});
}

}  // namespace

void add_passkey_routes(http::Router& router, Services& services) {
  router.post("/api/auth/register/options", api_route(services, [](ApiCall& call) {
                std::string name = clean_account_name(optional_string_member(call.body(), "name").value_or(""));
                // Drawn here and stored with the challenge, so the verify call creates the account
                // with the very handle the authenticator was given.
                std::string handle = random_token(16);
                std::string challenge;
                call.services.db.transact([&](Transaction& tx) {
                  // Anonymous callers go through this address check inside the transaction that
                  // stores their challenge.
                  admit_anonymous_challenge(tx, call.client_address());
                  challenge = issue_challenge(tx, {"register", std::nullopt, handle, name});
                });
                return creation_options(call.services.config, challenge, handle, name, json::array());
              }));

  router.post("/api/auth/register/verify", api_route(services, [](ApiCall& call) {
                const json& credential = credential_of(call);
                ClientData client = read_client_data(credential);
                json answer;
                std::string secret;
                // The name and handle come from the spent challenge, not the verify body, so they
                // match what the options call issued.
                PendingChallenge pending = spend_challenge(call, client, "register");
                NewPasskey key = verify_registration(credential, client, call.services.config);
                // Account, passkey, recovery code and session commit together. A 409 from
                // store_passkey rolls back the new account as well.
                call.services.db.transact([&](Transaction& tx) {
                  NewAccount account = create_account(tx, pending.name.value_or(""), pending.user_handle.value_or(""));
                  store_passkey(call, tx, account.id, key);
                  answer = json{{"recoveryCode", issue_recovery_code(tx, account.id)}};
                  secret = start_session(tx, account.id, SessionKind::cookie, "", true);
                });
                // Set only once the transaction has committed, so a failed registration leaves no
                // cookie.
                call.set_session_cookie(secret);
                return answer;
              }));

  router.post("/api/auth/login/options", api_route(services, [](ApiCall& call) {
                std::string challenge;
                call.services.db.transact([&](Transaction& tx) {
                  admit_anonymous_challenge(tx, call.client_address());
                  challenge = issue_challenge(tx, {"login", std::nullopt, std::nullopt, std::nullopt});
                });
                // No allowed list: the passkey itself says whose it is.
                return json{{"challenge", challenge},
                            {"rpId", call.services.config.rp_id},
                            {"timeout", ceremony_timeout_ms},
                            {"userVerification", "preferred"},
                            {"allowCredentials", json::array()}};
              }));

  router.post("/api/auth/login/verify", api_route(services, [](ApiCall& call) {
                const json& credential = credential_of(call);
                ClientData client = read_client_data(credential);
                // Only the spending matters here: a login challenge names no account, because the
                // assertion itself finds it.
                spend_challenge(call, client, "login");
                std::string secret;
                call.services.db.transact([&](Transaction& tx) {
                  // Checking the assertion, moving its counter on and starting the session share
                  // one transaction, so a refused assertion starts no session.
                  std::string account = check_passkey_assertion(tx, credential, client, call.services.config);
                  secret = start_session(tx, account, SessionKind::cookie, "", true);
                });
                call.set_session_cookie(secret);
                return json::object();
              }));

  router.post("/api/auth/passkey/options", api_route(services, [](ApiCall& call) {
                const SignedIn& user = call.signed_in();
                std::string challenge, handle;
                json exclude = json::array();
                call.services.db.transact([&](Transaction& tx) {
                  // Reuses the account's stored user handle, so the new passkey is registered
                  // under the same user as the existing ones.
                  handle = tx.query_one("SELECT user_handle FROM accounts WHERE id = $1", {user.account_id})->text(0);
                  for (const Row& r : tx.query("SELECT credential_id FROM passkeys WHERE account_id = $1", {user.account_id}))
                    exclude.push_back(json{{"type", "public-key"}, {"id", r.text(0)}});
                  challenge = issue_challenge(tx, {"passkey", user.account_id, handle, std::nullopt});
                });
                return creation_options(call.services.config, challenge, handle, user.name, exclude);
              }));

  router.post("/api/auth/passkey/verify", api_route(services, [](ApiCall& call) {
                const SignedIn& user = call.signed_in();
                const json& credential = credential_of(call);
                ClientData client = read_client_data(credential);
                PendingChallenge pending = spend_challenge(call, client, "passkey");
                // A challenge issued to one account cannot add a key to another.
                if (pending.account_id != user.account_id) throw ApiError(400, "unknown or expired challenge");
                NewPasskey key = verify_registration(credential, client, call.services.config);
                // Runs only after the attestation is verified; the 409 on a known credential id
                // still applies here.
                call.services.db.transact([&](Transaction& tx) { store_passkey(call, tx, user.account_id, key); });
                return json::object();
              }));
}

}  // namespace tw
