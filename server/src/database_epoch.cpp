/*
 * Keeps one epoch row in database_epoch; end_epoch records every account's last_seq under the
 * ending epoch's head and writes a new id carrying that lineage, and epoch_end walks a device's
 * lineage nearest first to find where it meets those records.
 */
#include "database_epoch.h"

#include <algorithm>
#include <vector>

#include "crypto.h"
#include "library_sync_request.h"

namespace tw {

std::string database_epoch(Database& db) {
  std::string epoch;
  // Exclusive, so several processes starting on a new database agree on one.
  db.transact_exclusive([&](Transaction& tx) {
    // An existing id is kept; only an empty table gets a new UUID.
    if (auto row = tx.query_one("SELECT id FROM database_epoch", {})) {
      epoch = row->text(0);
      return;
    }
    epoch = random_uuid();
    tx.execute("INSERT INTO database_epoch (id) VALUES ($1)", {epoch});
  });
  return epoch;
}

namespace {

// A device's epoch is a lineage this copy made: UUIDs and their separators.
static_assert(max_epoch_lineage * 37 <= max_epoch_bytes);

std::vector<std::string> lineage(const std::string& epoch) {
  std::vector<std::string> ids;
  // Splits on '/', keeping at most max_epoch_lineage ids: "a/b/c" gives {a, b, c}, and text
  // without '/' gives itself alone.
  for (std::size_t start = 0; ids.size() < max_epoch_lineage;) {
    std::size_t end = epoch.find('/', start);
    ids.push_back(epoch.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return ids;
}

}  // namespace

std::string epoch_head(const std::string& epoch) { return epoch.substr(0, epoch.find('/')); }

void end_epoch(Transaction& tx) {
  auto row = tx.query_one("SELECT id FROM database_epoch", {});
  std::string next = random_uuid();
  if (row) {
    const std::string ended = row->text(0);
    // Running the step twice keeps the first record: that is the copy's own.
    tx.execute("INSERT INTO epoch_ends (epoch, account_id, last_seq) SELECT $1, id, last_seq FROM accounts "
               "WHERE NOT EXISTS (SELECT 1 FROM epoch_ends WHERE epoch = $1 AND account_id = accounts.id)",
               {epoch_head(ended)});
    std::vector<std::string> ancestors = lineage(ended);
    // Keeps seven ancestors so the new id plus them stay within eight: ending "A/B" yields
    // "N/A/B".
    ancestors.resize(std::min(ancestors.size(), max_epoch_lineage - 1));
    for (const std::string& id : ancestors) next += "/" + id;
  }
  // Delete then insert leaves one row; with none before, the new id is a lone UUID and no ends
  // were recorded.
  tx.execute("DELETE FROM database_epoch", {});
  tx.execute("INSERT INTO database_epoch (id) VALUES ($1)", {next});
}

std::optional<EpochEnd> epoch_end(Transaction& tx, const std::string& epoch, const std::string& account_id) {
  std::vector<std::string> ids = lineage(epoch);
  // Index 0 is the device's own epoch, so only a match there sets own.
  for (std::size_t i = 0; i < ids.size(); ++i)
    if (auto row = tx.query_one("SELECT last_seq FROM epoch_ends WHERE epoch = $1 AND account_id = $2",
                                {ids[i], account_id}))
      return EpochEnd{row->integer(0), i == 0};
  return std::nullopt;
}

}  // namespace tw
