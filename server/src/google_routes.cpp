/*
 * Handles POST /api/auth/google by verifying the posted credential and then, in one transaction,
 * taking one of three paths. It signs in to the account already linked to that Google subject, or
 * links the subject to the signed-in account, or creates a new linked account with a recovery
 * code. A session cookie is set only when a session was started, which happens only when nobody
 * was signed in.
 */
#include "accounts.h"
#include "api_error.h"
#include "clock.h"
#include "crypto.h"
#include "google_id_token.h"
#include "recovery_codes.h"
#include "routes.h"

namespace tw {

void add_google_routes(http::Router& router, Services& services) {
  router.post("/api/auth/google", api_route(services, [](ApiCall& call) {
                std::string credential = string_member(call.body(), "credential");
                GoogleIdentity identity =
                    verify_google_id_token(credential, call.services.google_keys, call.services.config);
                const auto& session = call.session();
                json answer = json::object();
                std::string secret;
                call.services.db.transact([&](Transaction& tx) {
                  auto linked = tx.query_one("SELECT account_id FROM google_links WHERE subject = $1", {identity.subject});
                  if (linked) {
                    // A signed-in caller on a different account is refused; one already on the
                    // linked account gets an empty answer and keeps their session.
                    if (session && session->account_id != linked->text(0))
                      throw ApiError(409, "this Google account belongs to another account");
                    if (!session) secret = start_session(tx, linked->text(0), SessionKind::cookie);
                    return;
                  }
                  if (session) {
                    // Linking lets another sign-in into the account: whoever holds
                    // only a session (a recovery, a stolen cookie) proves a passkey first.
                    if (now_ms() - session->passkey_checked > fresh_passkey_check_ms)
                      throw ApiError(403, "sign in with your passkey again before linking Google");
                    // Each account holds at most one Google link; this subject was already found
                    // unlinked above.
                    if (tx.query_one("SELECT 1 FROM google_links WHERE account_id = $1", {session->account_id}))
                      throw ApiError(409, "another Google account is linked to this account");
                    tx.execute("INSERT INTO google_links (subject, account_id) VALUES ($1, $2)",
                               {identity.subject, session->account_id});
                    answer["linked"] = true;
                    return;
                  }
                  // The new account takes the token's name claim, which is empty when the claim is
                  // absent.
                  NewAccount account = create_account(tx, identity.name, random_token(16));
                  tx.execute("INSERT INTO google_links (subject, account_id) VALUES ($1, $2)",
                             {identity.subject, account.id});
                  // The recovery code is returned only here, in the answer to the account's
                  // creation.
                  answer["recoveryCode"] = issue_recovery_code(tx, account.id);
                  secret = start_session(tx, account.id, SessionKind::cookie);
                });
                // secret stays empty after linking and for an already signed-in caller, so the
                // cookie is replaced only on a sign-in or sign-up.
                if (!secret.empty()) call.set_session_cookie(secret);
                return answer;
              }));
}

}  // namespace tw
