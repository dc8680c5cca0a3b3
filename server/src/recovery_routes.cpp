#include "api_error.h"
#include "failed_attempts.h"
#include "recovery_codes.h"
#include "routes.h"

namespace tw {
namespace {
// A right code is 100 random bits, so these only stop guessing at scale; the
// per-account limit protects one writer, the per-address limit everyone else.
constexpr int failures_per_account = 5;
constexpr int failures_per_address = 10;
}  // namespace

void add_recovery_routes(http::Router& router, Services& services) {
  router.post("/api/auth/recover", api_route(services, [](ApiCall& call) {
                std::string typed = string_member(call.body(), "code");
                std::string address = "address:" + call.client_address();
                int status = 200;
                json answer;
                std::string secret;
                // Failures are counted in the same transaction that reports
                // them, so they must commit: the outcome is thrown afterwards.
                call.services.db.transact([&](Transaction& tx) {
                  if (too_many_failures(tx, address, failures_per_address)) {
                    status = 429;
                    return;
                  }
                  RecoveryLookup lookup = look_up_recovery_code(tx, typed);
                  std::string account = lookup.account_id ? "account:" + *lookup.account_id : "";
                  if (lookup.account_id && too_many_failures(tx, account, failures_per_account)) {
                    status = 429;
                    return;
                  }
                  if (!lookup.matches) {
                    record_failure(tx, address);
                    if (lookup.account_id) record_failure(tx, account);
                    status = 401;
                    return;
                  }
                  // The code is spent: the writer gets a new one to keep.
                  answer = json{{"recoveryCode", issue_recovery_code(tx, *lookup.account_id)}};
                  secret = start_session(tx, *lookup.account_id, SessionKind::cookie);
                });
                if (status == 429) throw ApiError(429, "too many attempts");
                if (status != 200) throw ApiError(status, "wrong code");
                call.set_session_cookie(secret);
                return answer;
              }));
}

}  // namespace tw
