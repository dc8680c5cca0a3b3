#pragma once
// The database's epoch: a random id created with the database and replaced
// each time it is restored from a backup. Devices keep the epoch their cursor
// and sequence numbers came from; one that presents another epoch holds
// numbers this copy may never have handed out, or handed out for other texts.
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

// The last number `account_id` had handed out when `epoch` ended by a restore
// of this copy, or nothing for an epoch this copy never ended (a device's
// numbers from a copy restored away from under it again): none of its bases
// can be trusted.
std::optional<std::int64_t> epoch_end(Transaction& tx, const std::string& epoch, const std::string& account_id);

}  // namespace tw
