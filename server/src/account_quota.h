#pragma once
// What one account may keep: the text and titles of its items, counted in
// characters (about a byte each for most languages).
#include <cstdint>
#include <string>

#include "database.h"
#include "library_sync_request.h"

namespace tw {

// True when the exchange stores any text (a deletion stores none).
bool stores_text(const SyncRequest& request);

// Inside the exchange's transaction, after its writes: throws ApiError 507,
// undoing them, when the account now holds more than `quota`.
void check_account_quota(Transaction& tx, const std::string& account_id, std::int64_t quota);

}  // namespace tw
