// Change streams: how many idle streams one service process holds and what
// they cost it in resident memory, how soon every stream of an account hears
// of a change among them, and what telling other PostgreSQL processes of each
// commit (NOTIFY) costs a commit. Prints figures, asserts none.
#include <poll.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "accounts.h"
#include "crypto.h"
#include "database.h"
#include "device.h"
#include "migrations.h"
#include "postgres_instance.h"
#include "raw_connection.h"
#include "service_process.h"
#include "sessions.h"
#include "test_service.h"

namespace tw::test {
namespace {

using Clock = std::chrono::steady_clock;

long resident_kib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// Waits until the connection has received `needle` (or closed, or the limit passed).
bool received(RawConnection& c, std::string& got, const std::string& needle, Clock::time_point until) {
  while (got.find(needle) == std::string::npos) {
    auto more = c.read_some(until);
    if (!more || more->empty()) return false;
    got += *more;
  }
  return true;
}

void idle_streams(int streams) {
  constexpr int per_account = 10;
  const int accounts = (streams + per_account - 1) / per_account;
  auto dir = std::filesystem::temp_directory_path() / ("tw-events-bench-" + random_token(8));
  std::filesystem::create_directories(dir);
  const std::string database = "sqlite:" + (dir / "account.db").string();
  // Accounts and sessions made in the database directly: the bench is about
  // streams, not sign-ins.
  std::vector<std::string> secrets, ids;
  {
    auto db = open_database(database);
    migrate(*db);
    db->transact([&](Transaction& tx) {
      for (int i = 0; i < accounts; ++i) {
        NewAccount account = create_account(tx, "Bench " + std::to_string(i), random_token(16));
        ids.push_back(account.id);
        secrets.push_back(start_session(tx, account.id, SessionKind::bearer, "bench"));
      }
    });
  }
  ServiceProcess service(ACCOUNT_PROGRAM, {"--db", database, "--listen", "127.0.0.1:0", "--origin", test_origin,
                                           "--connections-per-address", std::to_string(streams + 100)});
  int port = service.wait_for_port();
  Device warm(port);
  warm.bearer = secrets[0];
  warm.get("/api/books");
  const long before = resident_kib(service.pid());

  std::vector<std::unique_ptr<RawConnection>> open;
  open.reserve(static_cast<std::size_t>(streams));
  int hello = 0;
  auto started = Clock::now();
  for (int i = 0; i < streams; ++i) {
    auto c = std::make_unique<RawConnection>(port);
    if (!c->connected()) break;
    c->send("GET /api/events HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + secrets[i % accounts] + "\r\n\r\n");
    std::string got;
    if (received(*c, got, "event: hello", Clock::now() + std::chrono::seconds(30))) ++hello;
    open.push_back(std::move(c));
  }
  double opening_s = std::chrono::duration<double>(Clock::now() - started).count();
  const long after = resident_kib(service.pid());

  // One change of the first account: how long until all of its streams hear of it.
  std::vector<RawConnection*> of_first;
  for (std::size_t i = 0; i < open.size(); i += static_cast<std::size_t>(accounts)) of_first.push_back(open[i].get());
  Device writer(port);
  writer.bearer = secrets[0];
  auto sent = Clock::now();
  writer.post("/api/books/" + random_uuid() + "/sync",
              {{"cursor", 0}, {"items", {{{"id", random_uuid()}, {"kind", "chapter"}, {"title", ""}, {"body", "x"}, {"baseSeq", 0}}}}});
  int heard = 0;
  for (RawConnection* c : of_first) {
    std::string got;
    heard += received(*c, got, "event: change", Clock::now() + std::chrono::seconds(30));
  }
  double told_ms = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();

  std::printf("%d idle streams asked, %d open with their hello in %.1f s; service resident memory %ld MiB "
              "(%ld MiB before them, %.1f KiB a stream; goal: 10,000 within 200 MB)\n",
              streams, hello, opening_s, after >> 10, before >> 10, hello ? double(after - before) / hello : 0.0);
  std::printf("one exchange among them: all %zu streams of its account told within %.1f ms (%d heard)\n",
              of_first.size(), told_ms, heard);
  open.clear();
  service.stop();
  std::filesystem::remove_all(dir);
}

// Commits a second from `threads` threads, each changing its own account's
// counter, with and without a NOTIFY in each transaction.
double commits_per_second(Database& db, const std::vector<std::string>& accounts, bool notify, double seconds) {
  std::atomic<long> commits = 0;
  std::atomic<bool> stop = false;
  std::vector<std::thread> threads;
  for (const std::string& id : accounts)
    threads.emplace_back([&, id] {
      while (!stop) {
        db.transact([&](Transaction& tx) {
          auto row = tx.query_one("UPDATE accounts SET last_seq = last_seq + 1 WHERE id = $1 RETURNING last_seq", {id});
          if (notify) tx.note_change(id, row->integer(0));
        });
        ++commits;
      }
    });
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  stop = true;
  for (auto& t : threads) t.join();
  return double(commits) / seconds;
}

void notify_cost(double seconds) {
  constexpr int writers = 8;
  auto db = open_database(PostgresInstance::get().create_database(), writers);
  migrate(*db);
  std::vector<std::string> accounts;
  db->transact([&](Transaction& tx) {
    for (int i = 0; i < writers; ++i) accounts.push_back(create_account(tx, "Bench", random_token(16)).id);
  });
  // A process listening, as every service process does.
  db->watch_changes({[](const std::string&, std::int64_t) {}, [] {}});
  double plain = commits_per_second(*db, accounts, false, seconds);
  double told = commits_per_second(*db, accounts, true, seconds);
  std::printf("postgres  %d writers, durable commits: %.0f/s plain, %.0f/s each with a NOTIFY (x%.2f)\n", writers, plain,
              told, told / plain);
}

}  // namespace
}  // namespace tw::test

int main() {
  using namespace tw::test;
  PostgresInstance::keep_fsync();
  // The bench holds one end of every stream: room for them in this process too.
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
  int streams = std::min<int>(10'000, static_cast<int>(limit.rlim_cur) - 200);
  std::printf("Change streams (service in its own process, SQLite; this process holds the clients' ends):\n");
  idle_streams(streams);
  try {
    notify_cost(5);
  } catch (const std::exception& e) {
    std::printf("postgres: could not run: %s\n", e.what());
  }
  return 0;
}
