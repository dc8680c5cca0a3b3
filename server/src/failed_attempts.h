#pragma once
#include <string>

#include "database.h"

namespace tw {

// Counts failures per bucket ("address:..." or "account:...") over a sliding
// window. A caller that tests and then records must lock the bucket first
// (lock_bucket), or concurrent attempts all pass the same test.
void lock_bucket(Transaction& tx, const std::string& bucket);
bool too_many_failures(Transaction& tx, const std::string& bucket, int limit);
void record_failure(Transaction& tx, const std::string& bucket);

}  // namespace tw
