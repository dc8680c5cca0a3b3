/*
 * Opens a pooled PostgreSQL implementation of the service's Database interface.
 */
#pragma once
#include <memory>
#include <string>

#include "database.h"

namespace tw {
std::unique_ptr<Database> open_postgres_database(const std::string& uri, std::size_t connections = 8);
}
