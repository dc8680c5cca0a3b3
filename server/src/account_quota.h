#pragma once
// What one account may keep, in bytes of everything stored for it: its
// items' texts and titles, the earlier texts kept to merge against, and its
// books' details and order.
#include <cstdint>
#include <string>

#include "database.h"
#include "library_sync_request.h"

namespace tw {

// True when the exchange may store anything (a deletion stores nothing).
bool stores_text(const SyncRequest& request);

// Inside the exchange's transaction, after its writes: throws ApiError 507,
// undoing them, when the account now holds more than `quota`.
void check_account_quota(Transaction& tx, const std::string& account_id, std::int64_t quota);
// The same, for a transaction that already knows what the account holds.
void check_account_quota(std::int64_t used, std::int64_t quota);

}  // namespace tw
