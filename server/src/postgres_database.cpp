#include "postgres_database.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <thread>
#include <mutex>
#include <pqxx/pqxx>
#include <stdexcept>
#include <thread>

namespace tw {
namespace {

constexpr const char* change_channel = "tw_changes";
// How often the listening thread looks up from its wait to see whether the
// service is stopping, and how long it waits before connecting again.
constexpr long listen_poll_seconds = 1;
constexpr auto reconnect_pause = std::chrono::seconds(1);

// Hears the channel on a connection of its own and passes each note on.
class ChangeListener : public pqxx::notification_receiver {
 public:
  ChangeListener(pqxx::connection_base& connection, const Database::ChangeWatcher& watcher)
      : pqxx::notification_receiver(connection, change_channel), watcher_(watcher) {}

  void operator()(const std::string& payload, int) override {
    auto space = payload.find(' ');
    if (space == std::string::npos) return;
    try {
      watcher_.changed(payload.substr(0, space), std::stoll(payload.substr(space + 1)));
    } catch (const std::exception&) {
      // Another program's note on the channel: not ours to read.
    }
  }

 private:
  const Database::ChangeWatcher& watcher_;
};

class PostgresTransaction : public Transaction {
 public:
  explicit PostgresTransaction(pqxx::work& work) : work_(work) {}

  std::vector<Row> query(std::string_view sql, const std::vector<Value>& params) override {
    pqxx::result result = run(sql, params);
    std::vector<Row> rows;
    rows.reserve(result.size());
    for (const auto& r : result) {
      Row row;
      for (const auto& field : r) {
        if (field.is_null()) row.columns.emplace_back(nullptr);
        else row.columns.emplace_back(std::string(field.c_str(), field.size()));
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }

  std::int64_t execute(std::string_view sql, const std::vector<Value>& params) override {
    return run(sql, params).affected_rows();
  }

  void lock(const std::string& key) override {
    run("SELECT pg_advisory_xact_lock(hashtextextended($1, 0))", {key});
  }

  // Delivered to every listening process when the transaction commits, in
  // commit order, and never when it rolls back. Only the account and its
  // number travel: listeners read what changed from the database.
  void note_change(const std::string& account_id, std::int64_t seq) override {
    run("SELECT pg_notify($1, $2)", {std::string(change_channel), account_id + " " + std::to_string(seq)});
  }

 private:
  pqxx::result run(std::string_view sql, const std::vector<Value>& params) {
    std::vector<std::string> texts(params.size());
    std::vector<const char*> pointers(params.size(), nullptr);
    for (std::size_t i = 0; i < params.size(); ++i) {
      if (auto n = std::get_if<std::int64_t>(&params[i])) texts[i] = std::to_string(*n);
      else if (auto s = std::get_if<std::string>(&params[i])) {
        // libpq reads text parameters up to their first NUL: a text holding
        // one would be stored cut short, so it fails the transaction instead.
        if (s->find('\0') != std::string::npos) throw std::invalid_argument("a text holds U+0000");
        texts[i] = *s;
      } else continue;
      pointers[i] = texts[i].c_str();
    }
    return work_.exec_params(std::string(sql), pqxx::prepare::make_dynamic_params(pointers));
  }

  pqxx::work& work_;
};

// A fixed set of connections; a transaction waits for a free one.
class PostgresDatabase : public Database {
 public:
  PostgresDatabase(std::string uri, std::size_t size) : uri_(std::move(uri)) {
    for (std::size_t i = 0; i < size; ++i) idle_.push_back(std::make_unique<pqxx::connection>(uri_));
    // Another encoding stores bytes unchecked (SQL_ASCII) or refuses a writer's
    // characters, and byte counts of texts would drift from what is stored.
    if (pqxx::nontransaction(*idle_.front()).exec1("SHOW server_encoding")[0].as<std::string>() != "UTF8")
      throw std::runtime_error("the PostgreSQL database must use the UTF8 encoding (createdb -E UTF8)");
  }

  void transact(const std::function<void(Transaction&)>& work) override { run(work, false); }
  void transact_exclusive(const std::function<void(Transaction&)>& work) override { run(work, true); }
  std::string engine() const override { return "postgres"; }

  std::shared_ptr<void> hold_across_processes(const std::string& key) override {
    // Session locks on a connection of their own, which never runs a
    // transaction: a holder takes no connection of the pool while it works,
    // and a process that dies lets go of its locks with its connection. A
    // lock held elsewhere is asked for again shortly, so this connection is
    // never stuck waiting and serves every other key meanwhile.
    constexpr auto retry = std::chrono::milliseconds(20);
    for (;;) {
      {
        std::lock_guard lock(lock_mutex_);
        if (!locks_ || !locks_->is_open()) locks_ = std::make_unique<pqxx::connection>(uri_);
        if (pqxx::nontransaction(*locks_).exec_params1("SELECT pg_try_advisory_lock(hashtextextended($1, 0))", key)[0].as<bool>())
          break;
      }
      std::this_thread::sleep_for(retry);
    }
    return std::shared_ptr<void>(nullptr, [this, key](void*) {
      try {
        std::lock_guard lock(lock_mutex_);
        if (locks_ && locks_->is_open())
          pqxx::nontransaction(*locks_).exec_params("SELECT pg_advisory_unlock(hashtextextended($1, 0))", key);
      } catch (...) {
        // A lost connection has let go of every lock it held.
      }
    });
  }

  void watch_changes(ChangeWatcher watcher) override {
    watcher_ = std::move(watcher);
    listening_ = std::thread([this] { listen(); });
    // A stream that reads the account's number after this returns must hear
    // of every commit after it: the first LISTEN is in force (or failed, and
    // its return will be told as missed notes) before serving starts.
    std::unique_lock lock(mutex_);
    first_attempt_.wait(lock, [&] { return first_attempt_done_; });
  }

  ~PostgresDatabase() override {
    stopping_ = true;
    if (listening_.joinable()) listening_.join();
  }

 private:
  void run(const std::function<void(Transaction&)>& work, bool exclusive) {
    auto connection = acquire();
    try {
      // A connection the server dropped is replaced before it is used again.
      if (!connection || !connection->is_open()) connection = std::make_unique<pqxx::connection>(uri_);
      pqxx::work w(*connection);
      // Any fixed key will do: it only has to be the same in every process.
      if (exclusive) w.exec("SELECT pg_advisory_xact_lock(7411)");
      PostgresTransaction tx(w);
      work(tx);
      w.commit();
    } catch (...) {
      release(std::move(connection));
      throw;
    }
    release(std::move(connection));
  }

  std::unique_ptr<pqxx::connection> acquire() {
    std::unique_lock lock(mutex_);
    freed_.wait(lock, [&] { return !idle_.empty(); });
    auto c = std::move(idle_.back());
    idle_.pop_back();
    return c;
  }

  void release(std::unique_ptr<pqxx::connection> c) {
    {
      std::lock_guard lock(mutex_);
      idle_.push_back(std::move(c));
    }
    freed_.notify_one();
  }

  void listen() {
    bool first = true;
    auto attempted = [&] {
      if (!first) return;
      first = false;
      {
        std::lock_guard lock(mutex_);
        first_attempt_done_ = true;
      }
      first_attempt_.notify_all();
    };
    while (!stopping_) {
      try {
        pqxx::connection connection(uri_);
        ChangeListener listener(connection, watcher_);
        // LISTEN is in force from here: notes committed while the connection
        // was away are lost, so every watched account looks again.
        if (!first) watcher_.missed();
        attempted();
        while (!stopping_) connection.await_notification(listen_poll_seconds, 0);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "tomewright-account: listening for changes: %s\n", e.what());
        attempted();
        std::this_thread::sleep_for(reconnect_pause);
      }
    }
  }

  std::string uri_;
  ChangeWatcher watcher_;
  std::atomic<bool> stopping_ = false;
  std::thread listening_;
  bool first_attempt_done_ = false;
  std::condition_variable first_attempt_;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<std::unique_ptr<pqxx::connection>> idle_;
  std::mutex lock_mutex_;
  std::unique_ptr<pqxx::connection> locks_;
};

}  // namespace

std::unique_ptr<Database> open_postgres_database(const std::string& uri, std::size_t connections) {
  return std::make_unique<PostgresDatabase>(uri, connections);
}

}  // namespace tw
