#pragma once
#include <optional>

#include "database.h"
#include "library_sync_request.h"

namespace tw {

// What the service holds for an item when a device's edit arrives.
struct ServiceItem {
  std::string kind;
  std::string title;
  std::string body;
  bool deleted = false;
};

// A sent edit based on an older sequence number than the service's, merged
// three-way with what other devices did since that base: the item to store,
// or nothing when the base is no longer kept, either side is a deletion, the
// kinds differ, both renamed it differently, or the texts overlap.
std::optional<SentItem> merge_sent_item(Transaction& tx, const std::string& account_id, const std::string& book_id,
                                        const SentItem& sent, const ServiceItem& service);

}  // namespace tw
