/*
 * Keeps sign-in sessions in the sessions table keyed by a hash of a random secret that only the
 * client holds. start_session prunes expired rows and inserts a row whose lifetime depends on its
 * kind. find_session checks a secret, ends expired sessions and limits last-seen writes; given
 * write_due it only reports that a write is due. note_sessions_ending copies token hashes into
 * ended_sessions and reads the sessions table, so it must run before those sessions are deleted;
 * ended_session_reason later reads that reason for a signed-out device.
 */
#include "sessions.h"

#include "clock.h"
#include "crypto.h"

namespace tw {
namespace {
constexpr std::int64_t day_ms = 24LL * 3600 * 1000;
// The desktop keeps its token until the writer signs out, so it lives longer.
constexpr std::int64_t cookie_lifetime_ms = 90 * day_ms;
constexpr std::int64_t bearer_lifetime_ms = 365 * day_ms;
// "Last seen" is shown to the minute; writing it more often would only cost writes.
constexpr std::int64_t seen_step_ms = 60 * 1000;
}  // namespace

std::string start_session(Transaction& tx, const std::string& account_id, SessionKind kind,
                          const std::string& description, bool passkey_checked) {
  std::string secret = random_token(32);
  std::int64_t now = now_ms();
  // Each new session first removes expired rows.
  tx.execute("DELETE FROM sessions WHERE expires <= $1", {now});
  tx.execute("INSERT INTO sessions (token_hash, account_id, kind, created, expires, device_id, description, last_seen, "
             "passkey_checked) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)",
             {secret_hash(secret), account_id, std::string(kind == SessionKind::cookie ? "cookie" : "bearer"), now,
              now + (kind == SessionKind::cookie ? cookie_lifetime_ms : bearer_lifetime_ms), random_token(16),
              description, now, passkey_checked ? now : std::int64_t{0}});
  return secret;
}

std::optional<SignedIn> find_session(Transaction& tx, const std::string& secret, const std::string& seen_as,
                                     bool* write_due) {
  // Empty or overlong secrets are refused before hashing or querying.
  if (secret.empty() || secret.size() > 256) return std::nullopt;
  std::string hash = secret_hash(secret);
  auto row = tx.query_one(
      "SELECT s.account_id, a.name, s.expires, s.device_id, s.last_seen, s.description, s.passkey_checked "
      "FROM sessions s JOIN accounts a ON a.id = s.account_id "
      "WHERE s.token_hash = $1",
      {hash});
  if (!row) return std::nullopt;
  // An expiry equal to now already counts as expired, matching the <= prune in start_session.
  if (row->integer(2) <= now_ms()) {
    if (write_due) *write_due = true;
    else end_session(tx, hash);
    return std::nullopt;
  }
  std::int64_t now = now_ms();
  // Seen 30 s ago with a description, nothing is written; seen 61 s ago, or with no description
  // while seen_as is given, the row is updated. The CASE keeps any description already set.
  if (row->integer(4) < now - seen_step_ms || (row->text(5).empty() && !seen_as.empty())) {
    if (write_due) *write_due = true;
    else
      tx.write("UPDATE sessions SET last_seen = $2, description = CASE WHEN description = '' THEN $3 ELSE description END "
               "WHERE token_hash = $1",
               {hash, now, seen_as});
  }
  // A NULL device_id reads as an empty string.
  return SignedIn{row->text(0), row->text(1), hash, row->optional_text(3).value_or(""), row->integer(6)};
}

void mark_passkey_checked(Transaction& tx, const std::string& token_hash) {
  tx.execute("UPDATE sessions SET passkey_checked = $2 WHERE token_hash = $1", {token_hash, now_ms()});
}

void end_session(Transaction& tx, const std::string& token_hash) {
  tx.execute("DELETE FROM sessions WHERE token_hash = $1", {token_hash});
}

void end_all_sessions(Transaction& tx, const std::string& account_id) {
  tx.execute("DELETE FROM sessions WHERE account_id = $1", {account_id});
}

void note_sessions_ending(Transaction& tx, const std::string& account_id, const std::string& reason,
                          const std::optional<std::string>& device_id) {
  std::int64_t now = now_ms();
  // Ended-session notes are kept for the longest lifetime a session can have, the bearer one.
  tx.execute("DELETE FROM ended_sessions WHERE ended <= $1", {now - bearer_lifetime_ms});
  std::string sql =
      "INSERT INTO ended_sessions (token_hash, reason, ended) SELECT token_hash, $2, $3 FROM sessions "
      "WHERE account_id = $1";
  // $4 appears only when a device is given, and the parameter list grows to match.
  if (device_id) sql += " AND device_id = $4";
  // A session noted twice keeps its first reason.
  sql += " ON CONFLICT (token_hash) DO NOTHING";
  std::vector<Value> params{account_id, reason, now};
  if (device_id) params.push_back(*device_id);
  tx.execute(sql, params);
}

std::optional<std::string> ended_session_reason(Transaction& tx, const std::string& secret) {
  if (secret.empty() || secret.size() > 256) return std::nullopt;
  auto row = tx.query_one("SELECT reason FROM ended_sessions WHERE token_hash = $1", {secret_hash(secret)});
  if (!row) return std::nullopt;
  return row->text(0);
}

}  // namespace tw
