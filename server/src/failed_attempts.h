#pragma once
#include <string>

#include "database.h"

namespace tw {

// Counts failures per bucket ("address:..." or "account:...") over a sliding window.
bool too_many_failures(Transaction& tx, const std::string& bucket, int limit);
void record_failure(Transaction& tx, const std::string& bucket);

}  // namespace tw
