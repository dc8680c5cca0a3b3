#include "sqlite_database.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <mutex>

namespace tw {
namespace {

class SqliteTransaction : public Transaction {
 public:
  explicit SqliteTransaction(SQLite::Database& db) : db_(db) {}

  std::vector<Row> query(std::string_view sql, const std::vector<Value>& params) override {
    SQLite::Statement statement(db_, std::string(sql));
    bind(statement, params);
    std::vector<Row> rows;
    while (statement.executeStep()) {
      Row row;
      for (int i = 0; i < statement.getColumnCount(); ++i) {
        SQLite::Column c = statement.getColumn(i);
        if (c.isNull()) row.columns.emplace_back(nullptr);
        else if (c.isInteger()) row.columns.emplace_back(c.getInt64());
        else row.columns.emplace_back(c.getString());
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }

  std::int64_t execute(std::string_view sql, const std::vector<Value>& params) override {
    SQLite::Statement statement(db_, std::string(sql));
    bind(statement, params);
    return statement.exec();
  }

 private:
  // "$1" is a named parameter to SQLite; binding by that name keeps the
  // numbering of the shared SQL text whatever order the names appear in.
  static void bind(SQLite::Statement& statement, const std::vector<Value>& params) {
    for (std::size_t i = 0; i < params.size(); ++i) {
      std::string name = "$";
      name += std::to_string(i + 1);  // not one expression: GCC 12 warns falsely on it
      int index = statement.getIndex(name.c_str());
      if (index == 0) continue;  // a parameter this statement does not use
      std::visit(
          [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>) statement.bind(index);
            else statement.bind(index, v);
          },
          params[i]);
    }
  }

  SQLite::Database& db_;
};

// One connection behind a mutex: SQLite writes one transaction at a time
// anyway, and this keeps "database is locked" out of a single process.
class SqliteDatabase : public Database {
 public:
  explicit SqliteDatabase(const std::string& path)
      : db_(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_FULLMUTEX) {
    // Other processes on the same file wait instead of failing at once; set
    // first, since switching to WAL needs the file to itself for a moment.
    db_.setBusyTimeout(10000);
    db_.exec("PRAGMA journal_mode = WAL");
    db_.exec("PRAGMA foreign_keys = ON");
    db_.exec("PRAGMA synchronous = NORMAL");
  }

  void transact(const std::function<void(Transaction&)>& work) override {
    std::lock_guard lock(mutex_);
    // IMMEDIATE takes the write lock up front, so a transaction that reads and
    // then writes can never be refused half way by another process.
    db_.exec("BEGIN IMMEDIATE");
    try {
      SqliteTransaction tx(db_);
      work(tx);
      db_.exec("COMMIT");
    } catch (...) {
      db_.exec("ROLLBACK");
      throw;
    }
  }

  void transact_exclusive(const std::function<void(Transaction&)>& work) override { transact(work); }

  std::string engine() const override { return "sqlite"; }

 private:
  std::mutex mutex_;
  SQLite::Database db_;
};

}  // namespace

std::unique_ptr<Database> open_sqlite_database(const std::string& path) {
  return std::make_unique<SqliteDatabase>(path);
}

}  // namespace tw
