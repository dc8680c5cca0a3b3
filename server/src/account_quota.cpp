/*
 * Rejects with status 507 an account whose stored text exceeds its quota, and decides whether a
 * sync request would store text at all.
 */
#include "account_quota.h"

#include "api_error.h"

namespace tw {

bool stores_text(const SyncRequest& request) {
  if (request.meta || request.order) return true;
  // Deleted items and items with both body and title empty store nothing, so they still pass when
  // the account is full.
  for (const SentItem& item : request.items)
    if (!item.deleted && !(item.body.empty() && item.title.empty())) return true;
  return false;
}

void check_account_quota(Transaction& tx, const std::string& account_id, std::int64_t quota) {
  auto used = tx.query_one("SELECT text_chars FROM accounts WHERE id = $1", {account_id});
  // With no account row, nothing is checked.
  if (used) check_account_quota(used->integer(0), quota);
}

void check_account_quota(std::int64_t used, std::int64_t quota) {
  // The check is strictly greater, so usage equal to the quota passes; quota >> 20 shows whole
  // MiB, so 104857600 prints as 100.
  if (used > quota)
    throw ApiError(507, "this account's storage is full (" + std::to_string(quota >> 20) +
                            " MiB of text); delete books or chapters to make room");
}

}  // namespace tw
