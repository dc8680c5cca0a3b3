/*
 * Ends the database epoch and raises every account's change counter in one exclusive transaction,
 * so both happen together or neither does.
 */
#include "restore.h"

#include "database_epoch.h"

namespace tw {

std::int64_t renumber_after_restore(Database& db) {
  std::int64_t changed = 0;
  db.transact_exclusive([&](Transaction& tx) {
    end_epoch(tx);
    changed = tx.execute("UPDATE accounts SET last_seq = last_seq + $1", {restore_gap});
  });
  return changed;
}

}  // namespace tw
