#include "database_epoch.h"

#include "crypto.h"

namespace tw {

std::string database_epoch(Database& db) {
  std::string epoch;
  // Exclusive, so several processes starting on a new database agree on one.
  db.transact_exclusive([&](Transaction& tx) {
    if (auto row = tx.query_one("SELECT id FROM database_epoch", {})) {
      epoch = row->text(0);
      return;
    }
    epoch = random_uuid();
    tx.execute("INSERT INTO database_epoch (id) VALUES ($1)", {epoch});
  });
  return epoch;
}

void end_epoch(Transaction& tx) {
  auto row = tx.query_one("SELECT id FROM database_epoch", {});
  if (row) {
    // Running the step twice keeps the first record: that is the copy's own.
    tx.execute("INSERT INTO epoch_ends (epoch, account_id, last_seq) SELECT $1, id, last_seq FROM accounts "
               "WHERE NOT EXISTS (SELECT 1 FROM epoch_ends WHERE epoch = $1 AND account_id = accounts.id)",
               {row->text(0)});
  }
  tx.execute("DELETE FROM database_epoch", {});
  tx.execute("INSERT INTO database_epoch (id) VALUES ($1)", {random_uuid()});
}

std::optional<std::int64_t> epoch_end(Transaction& tx, const std::string& epoch, const std::string& account_id) {
  auto row = tx.query_one("SELECT last_seq FROM epoch_ends WHERE epoch = $1 AND account_id = $2", {epoch, account_id});
  if (!row) return std::nullopt;
  return row->integer(0);
}

}  // namespace tw
