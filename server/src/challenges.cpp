#include "challenges.h"

#include "clock.h"
#include "api_error.h"
#include "crypto.h"
#include "failed_attempts.h"

namespace tw {
namespace {
constexpr std::int64_t lifetime_ms = 5 * 60 * 1000;
// A writer retrying a passkey prompt asks a few times; a household behind one
// address a few dozen in a quarter of an hour.
constexpr int anonymous_per_address = 60;
// Far more ceremonies than run at once on one service; bounds the table.
constexpr std::int64_t max_waiting = 100'000;

Value optional_value(const std::optional<std::string>& v) { return v ? Value(*v) : Value(nullptr); }
}  // namespace

std::string issue_challenge(Transaction& tx, const PendingChallenge& pending) {
  std::int64_t now = now_ms();
  // Answered or not, old challenges are of no use to anyone.
  tx.execute("DELETE FROM challenges WHERE expires < $1", {now});
  std::string challenge = random_token(32);
  tx.execute("INSERT INTO challenges (challenge, purpose, account_id, user_handle, name, expires) "
             "VALUES ($1, $2, $3, $4, $5, $6)",
             {challenge, pending.purpose, optional_value(pending.account_id), optional_value(pending.user_handle),
              optional_value(pending.name), now + lifetime_ms});
  return challenge;
}

void admit_anonymous_challenge(Transaction& tx, const std::string& address) {
  // Counted with the failed attempts' window: each anonymous challenge is an
  // event of its address.
  std::string bucket = "challenges:" + address;
  lock_bucket(tx, bucket);
  if (too_many_failures(tx, bucket, anonymous_per_address)) throw ApiError(429, "too many sign-in attempts");
  record_failure(tx, bucket);
  auto waiting = tx.query_one("SELECT COUNT(*) FROM challenges WHERE expires >= $1", {now_ms()});
  if (waiting && waiting->integer(0) >= max_waiting) throw ApiError(503, "too many sign-ins at once, try again");
}

std::optional<PendingChallenge> take_challenge(Transaction& tx, const std::string& challenge, const std::string& purpose) {
  auto row = tx.query_one(
      "DELETE FROM challenges WHERE challenge = $1 RETURNING purpose, account_id, user_handle, name, expires",
      {challenge});
  if (!row || row->text(0) != purpose || row->integer(4) < now_ms()) return std::nullopt;
  return PendingChallenge{row->text(0), row->optional_text(1), row->optional_text(2), row->optional_text(3)};
}

}  // namespace tw
