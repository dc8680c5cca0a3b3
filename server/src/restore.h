#pragma once
// After a database is restored from a backup, devices may hold cursors past
// the numbers the restored copy has handed out; changes numbered from there
// would stay below those cursors and never reach them. Raising every
// account's counter far past anything handed out since the backup makes every
// later change travel again. The database also gets a new epoch, so devices
// that saw changes the copy lacks re-send what they hold (library_sync.h).
#include "database.h"

namespace tw {

// More changes than any account makes between a backup and its restore.
inline constexpr std::int64_t restore_gap = 1'000'000'000;

// Starts a new epoch and raises every account's change counter by
// restore_gap; returns the accounts changed.
std::int64_t renumber_after_restore(Database& db);

}  // namespace tw
