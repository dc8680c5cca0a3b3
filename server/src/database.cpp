/*
 * Reads typed values out of a Row and picks the engine by the address's scheme.
 */
#include "database.h"

#include <stdexcept>

#include "postgres_database.h"
#include "sqlite_database.h"

namespace tw {

std::int64_t Row::integer(std::size_t i) const {
  const Value& v = columns.at(i);
  if (auto n = std::get_if<std::int64_t>(&v)) return *n;
  // PostgreSQL hands every value back as text.
  if (auto s = std::get_if<std::string>(&v)) return std::stoll(*s);
  // Only a null column gets here.
  throw std::runtime_error("null where a number was expected");
}

const std::string& Row::text(std::size_t i) const {
  if (auto s = std::get_if<std::string>(&columns.at(i))) return *s;
  throw std::runtime_error("not a text column");
}

std::optional<std::string> Row::optional_text(std::size_t i) const {
  // Null becomes nullopt; an integer column still throws through text().
  if (is_null(i)) return std::nullopt;
  return text(i);
}

std::unique_ptr<Database> open_database(const std::string& address, std::size_t connections) {
  // Drops the seven-character "sqlite:" prefix to leave the file path; `connections` only reaches
  // PostgreSQL.
  if (address.rfind("sqlite:", 0) == 0) return open_sqlite_database(address.substr(7));
  if (address.rfind("postgres://", 0) == 0 || address.rfind("postgresql://", 0) == 0) return open_postgres_database(address, connections);
  throw std::invalid_argument("--db must be sqlite:PATH or postgres://...");
}

}  // namespace tw
