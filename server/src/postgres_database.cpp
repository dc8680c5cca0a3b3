#include "postgres_database.h"

#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_map>

namespace tw {
namespace {

constexpr const char* change_channel = "tw_changes";
// How often the listening thread looks up from its wait to see whether the
// service is stopping, and how long it waits before connecting again.
constexpr int listen_poll_ms = 1000;
constexpr auto reconnect_pause = std::chrono::seconds(1);

struct ClearResult {
  void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ClearResult>;

struct FinishConnection {
  void operator()(PGconn* c) const { PQfinish(c); }
};
using Connection = std::unique_ptr<PGconn, FinishConnection>;

// A connection of the pool and the statements it has prepared, by text. The
// service's statements are few and used again and again: prepared once, the
// server parses and plans each once per connection instead of on every use.
struct PooledConnection {
  Connection connection;
  std::unordered_map<std::string, std::string> prepared;
  std::size_t names_given = 0;
};
// Lookups of many ids have a text for each count: those of more parameters
// than a few ids are rare and run unprepared, and past a bound any new text
// does, so a connection's prepared statements stay few.
constexpr std::size_t max_prepared = 200;
constexpr std::size_t max_prepared_parameters = 16;

Connection connect(const std::string& uri) {
  Connection c(PQconnectdb(uri.c_str()));
  if (!c) throw std::runtime_error("PostgreSQL: out of memory");
  if (PQstatus(c.get()) != CONNECTION_OK) throw std::runtime_error("PostgreSQL: " + std::string(PQerrorMessage(c.get())));
  // Notices ("already exists, skipping") are the server talking to itself:
  // they are not for the service's output.
  PQsetNoticeProcessor(c.get(), [](void*, const char*) {}, nullptr);
  return c;
}

std::runtime_error failure(PGconn* c, const PGresult* r = nullptr) {
  const char* message = r ? PQresultErrorMessage(r) : nullptr;
  return std::runtime_error("PostgreSQL: " + std::string(message && *message ? message : PQerrorMessage(c)));
}

// Parameters as libpq takes them: texts, or null pointers for NULL.
struct Parameters {
  explicit Parameters(const std::vector<Value>& params) : texts(params.size()), pointers(params.size(), nullptr) {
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
  }
  std::vector<std::string> texts;
  std::vector<const char*> pointers;
};

std::vector<Row> rows_of(const PGresult* r) {
  std::vector<Row> rows;
  const int count = PQntuples(r), fields = PQnfields(r);
  rows.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    Row row;
    row.columns.reserve(static_cast<std::size_t>(fields));
    for (int f = 0; f < fields; ++f) {
      if (PQgetisnull(r, i, f)) row.columns.emplace_back(nullptr);
      else row.columns.emplace_back(std::string(PQgetvalue(r, i, f), static_cast<std::size_t>(PQgetlength(r, i, f))));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

bool succeeded(const PGresult* r) {
  auto status = PQresultStatus(r);
  return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// One statement outside any pipeline, waiting for its result.
Result exec(PGconn* c, const std::string& sql, const std::vector<Value>& params = {}) {
  Parameters p(params);
  Result r(PQexecParams(c, sql.c_str(), static_cast<int>(p.pointers.size()), nullptr, p.pointers.data(), nullptr,
                        nullptr, 0));
  if (!r || !succeeded(r.get())) throw failure(c, r.get());
  return r;
}

// One transaction on a connection in pipeline mode. Statements whose answers
// are not needed yet (writes, the BEGIN, the change note) are queued and go
// to the server together with the next one whose answer is: a transaction
// costs a round trip for each answer it waits for, not for each statement.
// The server runs them in order, each seeing the ones before it.
class PostgresTransaction : public Transaction {
 public:
  // Work that only reads needs no transaction block: at the isolation the
  // service uses (read committed) each statement sees every change committed
  // before it either way, and the block's BEGIN and COMMIT would cost the
  // server two statements and the work a round trip.
  PostgresTransaction(PooledConnection& pooled, bool only_reads)
      : c_(pooled.connection.get()), prepared_(pooled.prepared), names_given_(pooled.names_given), block_(!only_reads) {
    if (PQenterPipelineMode(c_) != 1) throw failure(c_);
    if (block_) send("BEGIN", {});
  }

  std::vector<Row> query(std::string_view sql, const std::vector<Value>& params) override {
    send(sql, params);
    return rows_of(sync().get());
  }

  std::vector<std::vector<Row>> query_all(const std::vector<Statement>& statements) override {
    if (statements.empty()) return {};
    const std::size_t first = statements_queued();
    for (const Statement& s : statements) send(s.sql, s.params);
    std::vector<Result> results = sync_all();
    std::vector<std::vector<Row>> out;
    for (std::size_t i = first; i < results.size(); ++i) out.push_back(rows_of(results[i].get()));
    return out;
  }

  std::int64_t execute(std::string_view sql, const std::vector<Value>& params) override {
    send(sql, params);
    Result r = sync();
    const char* changed = PQcmdTuples(r.get());
    return changed && *changed ? std::atoll(changed) : 0;
  }

  void write(std::string_view sql, const std::vector<Value>& params) override { send(sql, params); }

  void lock(const std::string& key) override { query("SELECT pg_advisory_xact_lock(hashtextextended($1, 0))", {key}); }

  // Delivered to every listening process once the transaction has committed,
  // and never when it rolls back. Only the account and its number travel:
  // listeners read what changed from the database, so notes of one account
  // sent from different connections may arrive in either order.
  void note_change(const std::string& account_id, std::int64_t seq) override {
    notes_.push_back(account_id + " " + std::to_string(seq));
  }

  // The notes go right after the commit, in the same round trip, each in a
  // small transaction of its own. Inside the transaction they would hold the
  // server's lock for notes across its disk sync: commits that note a change
  // would sync one after another instead of sharing a sync. A note needs no
  // sync of its own, and one that fails loses no data: it is only reported.
  void commit() {
    if (!block_ && queued_.empty() && notes_.empty()) return end_pipeline();
    if (block_) send("COMMIT", {});
    const std::size_t committed = statements_queued();
    for (const std::string& note : notes_)
      send("SELECT set_config('synchronous_commit', 'off', true), pg_notify($1, $2)",
           {std::string(change_channel), note});
    std::vector<Result> results = sync_all(committed);
    for (std::size_t i = committed; i < results.size(); ++i)
      if (!succeeded(results[i].get()))
        std::fprintf(stderr, "tomewright-account: a change note was not sent: %s", PQresultErrorMessage(results[i].get()));
    end_pipeline();
  }

  // Ends a failed or abandoned transaction; false when the connection can no
  // longer be trusted and must be replaced.
  bool roll_back() noexcept {
    if (broken_) return false;
    try {
      send("ROLLBACK", {});
      Result last;
      read_all([&](std::size_t, Result r) { last = std::move(r); });
      end_pipeline();
      return last && succeeded(last.get());
    } catch (...) {
      return false;
    }
  }

 private:
  void send(std::string_view sql, const std::vector<Value>& params) {
    Parameters p(params);
    std::string text(sql);
    const int count = static_cast<int>(p.pointers.size());
    auto known = prepared_.find(text);
    if (known == prepared_.end() && prepared_.size() < max_prepared && params.size() <= max_prepared_parameters) {
      std::string name = "tw" + std::to_string(names_given_++);
      if (PQsendPrepare(c_, name.c_str(), text.c_str(), count, nullptr) != 1) throw failure(c_);
      known = prepared_.emplace(text, std::move(name)).first;
      queued_.push_back(known->first);
    }
    if (known != prepared_.end()) {
      if (PQsendQueryPrepared(c_, known->second.c_str(), count, p.pointers.data(), nullptr, nullptr, 0) != 1)
        throw failure(c_);
    } else if (PQsendQueryParams(c_, text.c_str(), count, nullptr, p.pointers.data(), nullptr, nullptr, 0) != 1) {
      throw failure(c_);
    }
    queued_.emplace_back();
  }

  // Sends everything queued and reads each answer; the first failure among
  // the first `checked` statements fails the transaction.
  std::vector<Result> sync_all(std::size_t checked = SIZE_MAX) {
    std::vector<Result> results;
    std::optional<std::runtime_error> failed;
    read_all([&](std::size_t i, Result r) {
      if (!failed && i < checked && !succeeded(r.get()) && PQresultStatus(r.get()) != PGRES_PIPELINE_ABORTED)
        failed = failure(c_, r.get());
      results.push_back(std::move(r));
    });
    if (failed) throw *failed;
    return results;
  }

  Result sync() {
    std::vector<Result> results = sync_all();
    return std::move(results.back());
  }

  std::size_t statements_queued() const {
    return static_cast<std::size_t>(std::count(queued_.begin(), queued_.end(), std::string()));
  }

  template <typename Take>
  void read_all(Take take) {
    // Until every answer is read, the connection's state is unknown.
    broken_ = true;
    if (PQpipelineSync(c_) != 1) throw failure(c_);
    std::vector<std::string> queued = std::move(queued_);
    queued_.clear();
    std::size_t statement = 0;
    for (const std::string& preparing : queued) {
      Result r(PQgetResult(c_));
      if (!r) throw failure(c_);
      // Each statement's answer ends with a null result.
      while (Result more{PQgetResult(c_)}) r = std::move(more);
      if (preparing.empty()) take(statement++, std::move(r));
      // A statement the server did not prepare (the pipeline failed before
      // it) is prepared again at its next use.
      else if (!succeeded(r.get())) prepared_.erase(preparing);
    }
    Result synced(PQgetResult(c_));
    if (!synced || PQresultStatus(synced.get()) != PGRES_PIPELINE_SYNC) throw failure(c_);
    broken_ = false;
  }

  void end_pipeline() {
    if (PQexitPipelineMode(c_) != 1) throw failure(c_);
  }

  PGconn* c_;
  std::unordered_map<std::string, std::string>& prepared_;
  std::size_t& names_given_;
  std::vector<std::string> notes_;  // sent once the transaction commits
  bool block_;                      // in BEGIN ... COMMIT
  // What awaits an answer, in order: the text of a statement being prepared,
  // or empty for a statement run.
  std::vector<std::string> queued_;
  bool broken_ = false;
};

// A fixed set of connections; a transaction waits for a free one.
class PostgresDatabase : public Database {
 public:
  PostgresDatabase(std::string uri, std::size_t size) : uri_(std::move(uri)) {
    for (std::size_t i = 0; i < size; ++i) idle_.push_back(std::make_unique<PooledConnection>(connect(uri_)));
    // Another encoding stores bytes unchecked (SQL_ASCII) or refuses a writer's
    // characters, and byte counts of texts would drift from what is stored.
    Result encoding = exec(idle_.front()->connection.get(), "SHOW server_encoding");
    if (std::string(PQgetvalue(encoding.get(), 0, 0)) != "UTF8")
      throw std::runtime_error("the PostgreSQL database must use the UTF8 encoding (createdb -E UTF8)");
  }

  void transact(const std::function<void(Transaction&)>& work) override { run(work, Mode::write); }
  void read(const std::function<void(Transaction&)>& work) override { run(work, Mode::read); }
  void transact_exclusive(const std::function<void(Transaction&)>& work) override { run(work, Mode::exclusive); }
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
        if (!locks_ || PQstatus(locks_.get()) != CONNECTION_OK) locks_ = connect(uri_);
        Result taken = exec(locks_.get(), "SELECT pg_try_advisory_lock(hashtextextended($1, 0))", {key});
        if (std::string(PQgetvalue(taken.get(), 0, 0)) == "t") break;
      }
      std::this_thread::sleep_for(retry);
    }
    return std::shared_ptr<void>(nullptr, [this, key](void*) {
      try {
        std::lock_guard lock(lock_mutex_);
        if (locks_ && PQstatus(locks_.get()) == CONNECTION_OK)
          exec(locks_.get(), "SELECT pg_advisory_unlock(hashtextextended($1, 0))", {key});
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
  enum class Mode { write, read, exclusive };

  void run(const std::function<void(Transaction&)>& work, Mode mode) {
    std::unique_ptr<PooledConnection> pooled = acquire();
    try {
      // A connection the server dropped is replaced before it is used again.
      if (!pooled || PQstatus(pooled->connection.get()) != CONNECTION_OK)
        pooled = std::make_unique<PooledConnection>(connect(uri_));
    } catch (...) {
      release(nullptr);
      throw;
    }
    std::optional<PostgresTransaction> tx;
    try {
      tx.emplace(*pooled, mode == Mode::read);
      // Any fixed key will do: it only has to be the same in every process.
      if (mode == Mode::exclusive) tx->query("SELECT pg_advisory_xact_lock(7411)", {});
      work(*tx);
      tx->commit();
    } catch (...) {
      if (!tx || !tx->roll_back()) pooled.reset();
      release(std::move(pooled));
      throw;
    }
    release(std::move(pooled));
  }

  std::unique_ptr<PooledConnection> acquire() {
    std::unique_lock lock(mutex_);
    freed_.wait(lock, [&] { return !idle_.empty(); });
    auto c = std::move(idle_.back());
    idle_.pop_back();
    return c;
  }

  void release(std::unique_ptr<PooledConnection> c) {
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
        Connection connection = connect(uri_);
        exec(connection.get(), std::string("LISTEN ") + change_channel);
        // LISTEN is in force from here: notes committed while the connection
        // was away are lost, so every watched account looks again.
        if (!first) watcher_.missed();
        attempted();
        while (!stopping_) {
          pollfd waiting{PQsocket(connection.get()), POLLIN, 0};
          if (waiting.fd < 0) throw failure(connection.get());
          if (poll(&waiting, 1, listen_poll_ms) <= 0) continue;
          if (PQconsumeInput(connection.get()) != 1) throw failure(connection.get());
          while (PGnotify* note = PQnotifies(connection.get())) {
            hear(note->relname, note->extra);
            PQfreemem(note);
          }
        }
      } catch (const std::exception& e) {
        std::fprintf(stderr, "tomewright-account: listening for changes: %s\n", e.what());
        attempted();
        std::this_thread::sleep_for(reconnect_pause);
      }
    }
  }

  void hear(const std::string& channel, const std::string& payload) {
    auto space = payload.find(' ');
    if (channel != change_channel || space == std::string::npos) return;
    try {
      watcher_.changed(payload.substr(0, space), std::stoll(payload.substr(space + 1)));
    } catch (const std::exception&) {
      // Another program's note on the channel: not ours to read.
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
  // Null for a connection lost, made again at its next use.
  std::vector<std::unique_ptr<PooledConnection>> idle_;
  std::mutex lock_mutex_;
  Connection locks_;
};

}  // namespace

std::unique_ptr<Database> open_postgres_database(const std::string& uri, std::size_t connections) {
  return std::make_unique<PostgresDatabase>(uri, connections);
}

}  // namespace tw
