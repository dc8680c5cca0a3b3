#include "api_error.h"
#include "failed_attempts.h"
#include "recovery_codes.h"
#include "routes.h"

namespace tw {
namespace {
// A right code is 100 random bits, so these only stop guessing at scale. The
// per-address limit holds back every guesser; the per-account limit answers
// guesses at one writer's code with 429, but never the right code itself, so
// nobody can lock a writer out by guessing wrong.
constexpr int failures_per_account = 5;
constexpr int failures_per_address = 10;

// The account's passkeys, listed in the recovery's answer for the writer to
// remove the lost device's: a recovery alone never removes one, since the
// writer's other devices still sign in with theirs.
json passkeys_for_review(Transaction& tx, const std::string& account_id) {
  json keys = json::array();
  for (const Row& r : tx.query("SELECT credential_id, created FROM passkeys WHERE account_id = $1 ORDER BY created",
                               {account_id}))
    keys.push_back(json{{"id", r.text(0)}, {"created", r.integer(1)}});
  return keys;
}

json recover(ApiCall& call) {
  std::string typed = string_member(call.body(), "code");
  std::string address = "address:" + call.client_address();
  int status = 200;
  json answer;
  std::string secret;
  // Failures are counted in the same transaction that reports them, so they
  // must commit: the outcome is thrown afterwards.
  call.services.db.transact([&](Transaction& tx) {
    lock_bucket(tx, address);
    if (too_many_failures(tx, address, failures_per_address)) {
      status = 429;
      return;
    }
    RecoveryLookup lookup = look_up_recovery_code(tx, typed);
    if (!lookup.matches) {
      record_failure(tx, address);
      status = 401;
      if (!lookup.account_id) return;
      std::string account = "account:" + *lookup.account_id;
      lock_bucket(tx, account);
      if (too_many_failures(tx, account, failures_per_account)) status = 429;
      record_failure(tx, account);
      return;
    }
    // The code is spent: the writer gets a new one to keep. Whoever held the
    // lost device or the old code is signed out everywhere.
    answer = json{{"recoveryCode", issue_recovery_code(tx, *lookup.account_id)},
                  {"passkeys", passkeys_for_review(tx, *lookup.account_id)}};
    note_sessions_ending(tx, *lookup.account_id, "recovery");
    end_all_sessions(tx, *lookup.account_id);
    secret = start_session(tx, *lookup.account_id, SessionKind::cookie);
  });
  if (status == 429) throw ApiError(429, "too many attempts");
  if (status != 200) throw ApiError(status, "wrong code");
  call.set_session_cookie(secret);
  return answer;
}

}  // namespace

void add_recovery_routes(http::Router& router, Services& services) {
  router.post("/api/auth/recover", api_route(services, recover));
}

}  // namespace tw
