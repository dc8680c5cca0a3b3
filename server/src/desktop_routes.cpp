#include "api_error.h"
#include "base64url.h"
#include "clock.h"
#include "crypto.h"
#include "routes.h"

namespace tw {
namespace {

constexpr std::int64_t code_lifetime_ms = 5 * 60 * 1000;

bool url_safe(const std::string& s, std::size_t min, std::size_t max, bool allow_pkce_extras) {
  if (s.size() < min || s.size() > max) return false;
  for (char c : s) {
    bool ok = std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ||
              (allow_pkce_extras && (c == '.' || c == '~'));
    if (!ok) return false;
  }
  return true;
}

}  // namespace

void add_desktop_routes(http::Router& router, Services& services) {
  // The approval page asks for a code bound to the desktop's S256 challenge.
  router.post("/api/auth/desktop/code", api_route(services, [](ApiCall& call) {
                const SignedIn& user = call.signed_in();
                std::string challenge = string_member(call.body(), "challenge");
                if (!url_safe(challenge, 43, 43, false)) throw ApiError(400, "challenge must be 43 base64url characters");
                std::string code = random_token(32);
                call.services.db.transact([&](Transaction& tx) {
                  tx.execute("DELETE FROM desktop_codes WHERE expires < $1", {now_ms()});
                  tx.execute("INSERT INTO desktop_codes (code_hash, account_id, challenge, expires) VALUES ($1, $2, $3, $4)",
                             {secret_hash(code), user.account_id, challenge, now_ms() + code_lifetime_ms});
                });
                return json{{"code", code}};
              }));

  // The desktop trades the code and its verifier for a bearer token. The code
  // is spent by the first attempt, right or wrong, so an intercepted code
  // gives a thief one guess at a 256-bit verifier and nothing more.
  router.post("/api/auth/desktop/token", api_route(services, [](ApiCall& call) {
                std::string code = string_member(call.body(), "code");
                std::string verifier = string_member(call.body(), "verifier");
                if (code.size() > 256) throw ApiError(400, "unknown code");
                std::optional<Row> row;
                call.services.db.transact([&](Transaction& tx) {
                  row = tx.query_one("DELETE FROM desktop_codes WHERE code_hash = $1 RETURNING account_id, challenge, expires",
                                     {secret_hash(code)});
                });
                if (!row || row->integer(2) < now_ms()) throw ApiError(400, "unknown, used or expired code");
                if (!url_safe(verifier, 43, 128, true) ||
                    !constant_time_equal(base64url_encode(sha256(verifier)), row->text(1)))
                  throw ApiError(400, "wrong verifier");
                std::string token;
                call.services.db.transact([&](Transaction& tx) { token = start_session(tx, row->text(0), SessionKind::bearer); });
                return json{{"token", token}};
              }, CookieUse::no));
}

}  // namespace tw
