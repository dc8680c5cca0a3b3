/*
 * Keeps each device's writing log entries in the writing_log table and reports how much they
 * change an account's stored bytes. store_log_entries inserts or updates rows keyed by account,
 * device and entry id. The two readers return an account's entries or their count. All three work
 * inside the caller's Transaction.
 */
#include "writing_log.h"

namespace tw {

std::int64_t store_log_entries(Transaction& tx, const std::string& account_id, const std::string& device_id,
                               const std::vector<LogEntry>& entries) {
  std::int64_t grown = 0;
  for (const LogEntry& e : entries) {
    // The size is the byte count of the re-serialised text, which is the unit of the returned
    // change.
    auto size = static_cast<std::int64_t>(e.text.size());
    auto had = tx.query_one(
        "SELECT end_time, size FROM writing_log WHERE account_id = $1 AND device_id = $2 AND entry_id = $3",
        {account_id, device_id, e.id});
    if (!had) {
      tx.execute(
          "INSERT INTO writing_log (account_id, device_id, entry_id, end_time, entry, size) VALUES ($1, $2, $3, $4, $5, $6)",
          {account_id, device_id, e.id, e.end, e.text, size});
      grown += size;
    } else if (had->integer(0) < e.end) {
      tx.execute(
          "UPDATE writing_log SET end_time = $4, entry = $5, size = $6 "
          "WHERE account_id = $1 AND device_id = $2 AND entry_id = $3",
          {account_id, device_id, e.id, e.end, e.text, size});
      // This can be negative: a stored 140-byte entry replaced by 100 bytes adds -40.
      grown += size - had->integer(1);
    }
  }
  return grown;
}

std::vector<std::string> log_entries(Transaction& tx, const std::string& account_id) {
  std::vector<std::string> out;
  // Entries are grouped by device, then ordered by end time within each device.
  for (const Row& row : tx.query("SELECT entry FROM writing_log WHERE account_id = $1 ORDER BY device_id, end_time",
                                 {account_id}))
    out.push_back(row.text(0));
  return out;
}

std::int64_t log_entry_count(Transaction& tx, const std::string& account_id) {
  // COUNT(*) always yields one row, so the result of query_one is present.
  return tx.query_one("SELECT COUNT(*) FROM writing_log WHERE account_id = $1", {account_id})->integer(0);
}

}  // namespace tw
