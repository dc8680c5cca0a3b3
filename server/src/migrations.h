#pragma once
#include "database.h"

namespace tw {

// Brings the schema up to the newest version, each step in its own
// transaction; returns the version reached.
int migrate(Database& db);

// The version the last step of `migrate` reaches.
inline constexpr int newest_schema_version = 12;

}  // namespace tw
