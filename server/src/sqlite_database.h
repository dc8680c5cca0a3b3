/*
 * Declares open_sqlite_database, which returns a Database for the given path.
 */
#pragma once
#include <memory>
#include <string>

#include "database.h"

namespace tw {
std::unique_ptr<Database> open_sqlite_database(const std::string& path);
}
