#include "sessions.h"

#include "clock.h"
#include "crypto.h"

namespace tw {
namespace {
constexpr std::int64_t day_ms = 24LL * 3600 * 1000;
// The desktop keeps its token until the writer signs out, so it lives longer.
constexpr std::int64_t cookie_lifetime_ms = 90 * day_ms;
constexpr std::int64_t bearer_lifetime_ms = 365 * day_ms;
}  // namespace

std::string start_session(Transaction& tx, const std::string& account_id, SessionKind kind, bool passkey_checked) {
  std::string secret = random_token(32);
  std::int64_t now = now_ms();
  tx.execute("DELETE FROM sessions WHERE expires <= $1", {now});
  tx.execute("INSERT INTO sessions (token_hash, account_id, kind, created, expires, passkey_checked) "
             "VALUES ($1, $2, $3, $4, $5, $6)",
             {secret_hash(secret), account_id, std::string(kind == SessionKind::cookie ? "cookie" : "bearer"), now,
              now + (kind == SessionKind::cookie ? cookie_lifetime_ms : bearer_lifetime_ms),
              passkey_checked ? now : std::int64_t{0}});
  return secret;
}

std::optional<SignedIn> find_session(Transaction& tx, const std::string& secret) {
  if (secret.empty() || secret.size() > 256) return std::nullopt;
  std::string hash = secret_hash(secret);
  auto row = tx.query_one(
      "SELECT s.account_id, a.name, s.expires, s.passkey_checked FROM sessions s JOIN accounts a ON a.id = s.account_id "
      "WHERE s.token_hash = $1",
      {hash});
  if (!row) return std::nullopt;
  if (row->integer(2) <= now_ms()) {
    end_session(tx, hash);
    return std::nullopt;
  }
  return SignedIn{row->text(0), row->text(1), hash, row->integer(3)};
}

void end_session(Transaction& tx, const std::string& token_hash) {
  tx.execute("DELETE FROM sessions WHERE token_hash = $1", {token_hash});
}

void end_all_sessions(Transaction& tx, const std::string& account_id) {
  tx.execute("DELETE FROM sessions WHERE account_id = $1", {account_id});
}

}  // namespace tw
