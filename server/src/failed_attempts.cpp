/*
 * Keeps failure timestamps per bucket in a table. too_many_failures counts the rows of the last
 * fifteen minutes, and record_failure prunes expired rows and adds one. lock_bucket takes a
 * transaction lock named after the bucket, so a test followed by a record runs for one caller at a
 * time.
 */
#include "failed_attempts.h"

#include "clock.h"

namespace tw {
namespace {
constexpr std::int64_t window_ms = 15 * 60 * 1000;
}

void lock_bucket(Transaction& tx, const std::string& bucket) { tx.lock("attempts:" + bucket); }

bool too_many_failures(Transaction& tx, const std::string& bucket, int limit) {
  auto row = tx.query_one("SELECT COUNT(*) FROM failed_attempts WHERE bucket = $1 AND attempted > $2",
                          {bucket, now_ms() - window_ms});
  // No row counts as under the limit; with a limit of 5, the fifth recorded failure inside the
  // window makes this true.
  return row && row->integer(0) >= limit;
}

void record_failure(Transaction& tx, const std::string& bucket) {
  std::int64_t now = now_ms();
  // Failures older than the window count for nobody any more.
  tx.execute("DELETE FROM failed_attempts WHERE attempted <= $1", {now - window_ms});
  tx.execute("INSERT INTO failed_attempts (bucket, attempted) VALUES ($1, $2)", {bucket, now});
}

}  // namespace tw
