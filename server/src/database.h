#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tw {

// Every value the service stores is an integer, a text or null; binary data is
// kept as base64url text, so one SQL text serves both engines.
using Value = std::variant<std::nullptr_t, std::int64_t, std::string>;

struct Row {
  std::vector<Value> columns;
  std::int64_t integer(std::size_t i) const;
  const std::string& text(std::size_t i) const;
  std::optional<std::string> optional_text(std::size_t i) const;
  bool is_null(std::size_t i) const { return std::holds_alternative<std::nullptr_t>(columns.at(i)); }
};

struct Statement {
  std::string sql;
  std::vector<Value> params;
};

// One transaction of either engine. Statements use $1, $2, ... placeholders
// and the subset of SQL that SQLite and PostgreSQL share.
class Transaction {
 public:
  virtual ~Transaction() = default;
  virtual std::vector<Row> query(std::string_view sql, const std::vector<Value>& params) = 0;
  // Number of rows changed.
  virtual std::int64_t execute(std::string_view sql, const std::vector<Value>& params) = 0;
  // A statement whose outcome the caller does not wait for: it runs before
  // any later statement of the transaction, and its failure fails the
  // transaction. PostgreSQL sends such statements along with the next one
  // that is waited for, saving a round trip each.
  virtual void write(std::string_view sql, const std::vector<Value>& params) { execute(sql, params); }
  // Runs the statements in order and returns each one's rows: PostgreSQL
  // sends them all in one round trip.
  virtual std::vector<std::vector<Row>> query_all(const std::vector<Statement>& statements) {
    std::vector<std::vector<Row>> out;
    for (const Statement& s : statements) out.push_back(query(s.sql, s.params));
    return out;
  }

  // Holds a lock named by `key` until the transaction ends, so that a read,
  // a test and a write under the same key happen one transaction at a time
  // (SQLite's write transactions are one at a time already).
  virtual void lock(const std::string& key) { (void)key; }

  // Notes that this transaction changed the account's data up to number
  // `seq`: once it commits, every process serving the database hears of it
  // (Database::watch_changes). Nothing is heard of a rolled-back one.
  virtual void note_change(const std::string& account_id, std::int64_t seq) = 0;

  std::optional<Row> query_one(std::string_view sql, const std::vector<Value>& params) {
    auto rows = query(sql, params);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
  }
};

class Database {
 public:
  virtual ~Database() = default;
  // Runs `work` in one transaction, committed when it returns and rolled back
  // when it throws (the exception goes on to the caller).
  virtual void transact(const std::function<void(Transaction&)>& work) = 0;
  // Runs `work`, which only reads. Each statement sees every change
  // committed before it (PostgreSQL runs them outside a transaction block),
  // and need not wait for the writes queued for a commit.
  virtual void read(const std::function<void(Transaction&)>& work) { transact(work); }
  // Runs `work` in one transaction that holds the engine's lock for schema
  // changes, so several service processes starting at once migrate once.
  virtual void transact_exclusive(const std::function<void(Transaction&)>& work) = 0;
  virtual std::string engine() const = 0;
  // Holds the lock named by `key` against every other process using the
  // database, outside any transaction, until the returned object goes; waits
  // while another process holds it. One process's own holders must already
  // take turns. SQLite's database serves one process: nothing to hold.
  virtual std::shared_ptr<void> hold_across_processes(const std::string& key) {
    (void)key;
    return nullptr;
  }

  struct ChangeWatcher {
    // An account's data changed up to this number, in this process or another.
    std::function<void(const std::string& account_id, std::int64_t seq)> changed;
    // Notes may have been missed (the connection that hears them was lost
    // and is back): every watched account should look again.
    std::function<void()> missed;
  };
  // Starts telling `watcher` of committed changes; called at most once, and
  // the watcher outlives the database's use. Calls come from a thread of the
  // any thread, never inside a transaction.
  virtual void watch_changes(ChangeWatcher watcher) = 0;
};

// "sqlite:PATH" or a "postgres://..." / "postgresql://..." connection URI.
// `connections` sizes PostgreSQL's pool; SQLite keeps one connection.
std::unique_ptr<Database> open_database(const std::string& address, std::size_t connections = 8);

}  // namespace tw
