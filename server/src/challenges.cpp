#include "challenges.h"

#include "clock.h"
#include "crypto.h"

namespace tw {
namespace {
constexpr std::int64_t lifetime_ms = 5 * 60 * 1000;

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

std::optional<PendingChallenge> take_challenge(Transaction& tx, const std::string& challenge, const std::string& purpose) {
  auto row = tx.query_one(
      "DELETE FROM challenges WHERE challenge = $1 RETURNING purpose, account_id, user_handle, name, expires",
      {challenge});
  if (!row || row->text(0) != purpose || row->integer(4) < now_ms()) return std::nullopt;
  return PendingChallenge{row->text(0), row->optional_text(1), row->optional_text(2), row->optional_text(3)};
}

}  // namespace tw
