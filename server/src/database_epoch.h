#pragma once
// The database's epoch: a random id created with the database and replaced
// each time it is restored from a backup. Devices keep the epoch their cursor
// and sequence numbers came from; one that presents another epoch holds
// numbers this copy may never have handed out, or handed out for other texts.
// An epoch names its lineage: its own id, then the ids of the epochs it was
// restored from, nearest first, joined by '/'. A copy restored twice from one
// backup never saw the epoch the first restore began, but finds in its
// lineage the epoch that backup came from, whose numbers both copies share.
#include <cstdint>
#include <optional>
#include <string>

#include "database.h"

namespace tw {

// The current epoch, created on first use (a new or an older database).
std::string database_epoch(Database& db);

// Ends the current epoch after a restore: records each account's last number
// in the restored copy, then replaces the id. Inside the caller's transaction.
void end_epoch(Transaction& tx);

// Ancestors an epoch names, its own id included: restores of restores beyond
// these are too old for any device still to hold numbers from.
inline constexpr std::size_t max_epoch_lineage = 8;

// The epoch's own id, the first of its lineage.
std::string epoch_head(const std::string& epoch);

struct EpochEnd {
  // The last number the account had handed out in the copy that was restored:
  // the device's numbers at or below it are texts this copy holds too.
  std::int64_t last_seq = 0;
  // Whether the device's own epoch ended here, rather than one it descends
  // from: only then are its numbers above `last_seq` apart from this copy's own.
  bool own = false;
};

// Where a device's epoch meets this copy's history: the nearest epoch of its
// lineage that a restore of this copy ended, or nothing when none did (a
// device's numbers from a copy this one never descended from): none of its
// bases can be trusted.
std::optional<EpochEnd> epoch_end(Transaction& tx, const std::string& epoch, const std::string& account_id);

}  // namespace tw
