#pragma once
#include <optional>
#include <string>

#include "database.h"

namespace tw {

// Replaces the account's recovery code with a new one and returns it, as
// "XXXXX-XXXXX-XXXXX-XXXXX". Only a hash is stored.
std::string issue_recovery_code(Transaction& tx, const std::string& account_id);

struct RecoveryLookup {
  std::optional<std::string> account_id;  // whose code the typed one claims to be
  bool matches = false;
};

// Finds the account a typed code points at and whether the whole code is right.
RecoveryLookup look_up_recovery_code(Transaction& tx, const std::string& typed);

}  // namespace tw
