#include "sqlite_database.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <sqlite3.h>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace tw {
namespace {

// Statements compiled once and kept by their text: compiling took as long
// as running most of them. Bounded, since lookups of many ids vary in length.
class StatementCache {
 public:
  explicit StatementCache(SQLite::Database& db) : db_(db) {}

  // A statement ready to bind, reset when the returned holder goes.
  struct Held {
    SQLite::Statement& statement;
    // A failed statement's error was thrown by its step; resetting only
    // reports it again.
    ~Held() {
      statement.tryReset();
      try {
        statement.clearBindings();
      } catch (...) {
      }
    }
  };

  Held get(std::string_view sql) {
    auto found = statements_.find(sql);
    if (found == statements_.end()) {
      if (statements_.size() >= max_statements) statements_.clear();
      std::string text(sql);
      auto statement = std::make_unique<SQLite::Statement>(db_, text);
      found = statements_.emplace(std::move(text), std::move(statement)).first;
    }
    return Held{*found->second};
  }

 private:
  static constexpr std::size_t max_statements = 256;
  SQLite::Database& db_;
  std::map<std::string, std::unique_ptr<SQLite::Statement>, std::less<>> statements_;
};

class SqliteTransaction : public Transaction {
 public:
  SqliteTransaction(SQLite::Database& db, StatementCache& cache) : db_(db), cache_(cache) {}

  std::vector<Row> query(std::string_view sql, const std::vector<Value>& params) override {
    StatementCache::Held held = cache_.get(sql);
    SQLite::Statement& statement = held.statement;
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
    StatementCache::Held held = cache_.get(sql);
    bind(held.statement, params);
    return held.statement.exec();
  }

  void note_change(const std::string& account_id, std::int64_t seq) override {
    if (notes) notes->emplace_back(account_id, seq);
  }

  // Where the notes of the transaction in hand go; they count once it commits.
  std::vector<std::pair<std::string, std::int64_t>>* notes = nullptr;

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
  StatementCache& cache_;
};

// One connection, and commits grouped: an acknowledged transaction must be on
// disk, and the disk syncs only a few hundred times a second. Callers queue
// their work; whichever finds no batch running runs everything queued, each
// transaction inside a savepoint of one database transaction, and one commit
// (one sync) makes the whole batch durable before any caller returns.
class SqliteDatabase : public Database {
 public:
  explicit SqliteDatabase(const std::string& path)
      : db_(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_FULLMUTEX) {
    // Other processes on the same file wait instead of failing at once; set
    // first, since switching to WAL needs the file to itself for a moment.
    db_.setBusyTimeout(busy_wait_ms);
    switch_to_wal();
    db_.exec("PRAGMA foreign_keys = ON");
    // A commit returns once the log is on disk: an acknowledged exchange
    // survives a power cut.
    db_.exec("PRAGMA synchronous = FULL");
    reader_ = std::make_unique<SQLite::Database>(db_.getFilename(), SQLite::OPEN_READONLY | SQLite::OPEN_FULLMUTEX,
                                                 busy_wait_ms);
    read_statements_ = std::make_unique<StatementCache>(*reader_);
  }

  // Switching a new file to WAL takes it for a moment, and SQLite refuses the
  // switch at once, without its busy wait, when another process holds it: keep
  // asking for as long as any other statement would wait.
  void switch_to_wal() {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(busy_wait_ms);
    for (;;) {
      try {
        db_.exec("PRAGMA journal_mode = WAL");
        return;
      } catch (const SQLite::Exception& e) {
        if (e.getErrorCode() != SQLITE_BUSY || std::chrono::steady_clock::now() >= give_up) throw;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  void transact(const std::function<void(Transaction&)>& work) override {
    Pending me{&work, nullptr, false};
    std::unique_lock lock(mutex_);
    queue_.push_back(&me);
    while (!me.done) {
      if (running_) {
        finished_.wait(lock);
        continue;
      }
      running_ = true;
      std::vector<Pending*> batch;
      std::size_t take = std::min(queue_.size(), max_batch);
      batch.assign(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(take));
      queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(take));
      lock.unlock();
      run_batch(batch);
      lock.lock();
      running_ = false;
      for (Pending* p : batch) p->done = true;
      finished_.notify_all();
    }
    if (me.error) std::rethrow_exception(me.error);
  }

  void transact_exclusive(const std::function<void(Transaction&)>& work) override { transact(work); }

  // A connection of its own, so reads never wait for a batch and its sync:
  // in WAL mode a reader sees the last commit while a writer works.
  void read(const std::function<void(Transaction&)>& work) override {
    std::lock_guard lock(read_mutex_);
    reader_->exec("BEGIN");
    try {
      SqliteTransaction tx(*reader_, *read_statements_);
      work(tx);
    } catch (...) {
      reader_->exec("ROLLBACK");
      throw;
    }
    reader_->exec("COMMIT");
  }

  std::string engine() const override { return "sqlite"; }

  // One process serves an SQLite database: its own commits are all there is to hear.
  void watch_changes(ChangeWatcher watcher) override { watcher_ = std::move(watcher); }

 private:
  // Enough to share one sync among every waiting device, few enough that the
  // first of them does not wait long for the last.
  static constexpr std::size_t max_batch = 64;
  // How long a statement waits for another process's lock before failing.
  static constexpr int busy_wait_ms = 10000;

  struct Pending {
    const std::function<void(Transaction&)>* work;
    std::exception_ptr error;
    bool done = false;
    std::vector<std::pair<std::string, std::int64_t>> notes = {};
  };

  void run_batch(const std::vector<Pending*>& batch) {
    try {
      // IMMEDIATE takes the write lock up front, so a transaction that reads
      // and then writes can never be refused half way by another process.
      db_.exec("BEGIN IMMEDIATE");
    } catch (...) {
      for (Pending* p : batch) p->error = std::current_exception();
      return;
    }
    SqliteTransaction tx(db_, statements_);
    try {
      for (Pending* p : batch) {
        db_.exec("SAVEPOINT work");
        tx.notes = &p->notes;
        try {
          (*p->work)(tx);
          db_.exec("RELEASE work");
        } catch (...) {
          p->error = std::current_exception();
          p->notes.clear();
          db_.exec("ROLLBACK TO work");
          db_.exec("RELEASE work");
        }
        tx.notes = nullptr;
      }
      db_.exec("COMMIT");
    } catch (...) {
      // Nothing of the batch is stored: every caller hears of it.
      for (Pending* p : batch)
        if (!p->error) p->error = std::current_exception();
      try {
        db_.exec("ROLLBACK");
      } catch (...) {
      }
      return;
    }
    if (watcher_.changed)
      for (Pending* p : batch)
        for (const auto& [account_id, seq] : p->notes) watcher_.changed(account_id, seq);
  }

  std::mutex mutex_;
  std::condition_variable finished_;
  std::vector<Pending*> queue_;
  bool running_ = false;
  ChangeWatcher watcher_;
  SQLite::Database db_;
  StatementCache statements_{db_};
  std::mutex read_mutex_;
  // Opened once the file is in WAL mode.
  std::unique_ptr<SQLite::Database> reader_;
  std::unique_ptr<StatementCache> read_statements_;
};

}  // namespace

std::unique_ptr<Database> open_sqlite_database(const std::string& path) {
  return std::make_unique<SqliteDatabase>(path);
}

}  // namespace tw
