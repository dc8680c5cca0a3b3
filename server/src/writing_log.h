#pragma once
// Each device's writing log of an account: sessions of writing kept by entry
// id. A device only adds entries or sends a later state of one (its `end` has
// moved on); nothing it sends removes an entry, and no device writes another's.
#include <cstdint>
#include <string>
#include <vector>

#include "database.h"
#include "request_json.h"

namespace tw {

struct LogEntry {
  std::string id;
  std::int64_t end = 0;
  // The entry as the device sent it, re-serialised.
  std::string text;
};

// Stores each entry that is new or later than the stored state of it; returns
// the change in bytes the account holds.
std::int64_t store_log_entries(Transaction& tx, const std::string& account_id, const std::string& device_id,
                               const std::vector<LogEntry>& entries);

// Every entry of every device of the account, as stored.
std::vector<std::string> log_entries(Transaction& tx, const std::string& account_id);

std::int64_t log_entry_count(Transaction& tx, const std::string& account_id);

}  // namespace tw
