// Load of simulated devices, each keeping its own 40-chapter book in step with
// one changed chapter per exchange, against SQLite and PostgreSQL. Prints
// figures beside one device's, so the cost of concurrency shows; asserts none.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "crypto.h"
#include "device.h"
#include "postgres_instance.h"
#include "process_cpu.h"
#include "raw_connection.h"
#include "service_config.h"
#include "service_process.h"
#include "test_service.h"

namespace tw::test {
namespace {

constexpr int chapters = 40;
using Clock = std::chrono::steady_clock;

int env_int(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

std::string chapter_id(int i) { return "ch-" + std::to_string(i); }

std::string chapter_body(int i, int version) {
  std::string body = "# Chapter " + std::to_string(i) + "\n\n";
  for (int p = 0; p < 12; ++p) body += "A paragraph of the manuscript, long enough to weigh what a real one does. ";
  return body + "\n\nVersion " + std::to_string(version) + "\n";
}

struct Figures {
  int devices = 0;
  long exchanges = 0;
  double seconds = 0;
  double p50 = 0, p99 = 0;
  int lost = 0, duplicated = 0, failed = 0;
  // Processor time per exchange: this process (the devices, and the service
  // when it runs here), the service programs, and PostgreSQL.
  double here_ms = 0, programs_ms = 0, database_ms = 0;
  double rate() const { return exchanges / seconds; }
};

// One simulated device: the chapters it writes, and what it believes the
// service holds of them.
struct SimDevice {
  Device http;
  std::string book;
  std::vector<int> own_chapters;
  std::int64_t cursor = 0;
  std::map<std::string, std::int64_t> seq;
  std::map<std::string, std::string> sent;  // the last text of each own chapter the service took
  std::vector<double> latencies_ms;
  std::vector<std::int64_t> seqs_given;
  int failed = 0;

  // Each device speaks from an address of its own (the benchmarking range),
  // as a crowd of writers would, so no per-address limit counts them together.
  explicit SimDevice(int port) : http(port) {
    static std::atomic<int> next = 0;
    int n = next++;
    http.forwarded_for = "198.18." + std::to_string(n / 250) + "." + std::to_string(1 + n % 250);
  }

  bool exchange(const json& items) {
    json body = {{"cursor", cursor}, {"items", items}};
    auto start = Clock::now();
    Reply r;
    try {
      r = http.post("/api/books/" + book + "/sync", body);
    } catch (const std::exception& e) {
      // A transport failure counts as failed; the next exchange tries again.
      std::fprintf(stderr, "exchange failed: %s\n", e.what());
      return ++failed, false;
    }
    latencies_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (r.status != 200) return ++failed, false;
    for (const json& item : r.body["items"]) seq[item["id"]] = item["seq"];
    for (auto& [id, s] : r.body["accepted"].items()) {
      seqs_given.push_back(s);
      seq[id] = s;
    }
    cursor = r.body["cursor"];
    return true;
  }
};

json chapter_entry(int i, const std::string& body, std::int64_t base_seq) {
  return {{"id", chapter_id(i)}, {"kind", "chapter"}, {"title", ""}, {"body", body}, {"baseSeq", base_seq}};
}

// The writers of one account: they share a book, each writing its own chapters.
struct Group {
  SoftAuthenticator passkey;
  std::vector<std::unique_ptr<SimDevice>> members;

  SimDevice& owner_of(int chapter) { return *members[chapter % members.size()]; }
};

// Members are spread over the services, so one account's writers may reach
// different processes.
Group make_group(const std::vector<int>& ports, int first_member, int size) {
  Group group;
  for (int m = 0; m < size; ++m) {
    auto sim = std::make_unique<SimDevice>(ports[static_cast<std::size_t>(first_member + m) % ports.size()]);
    if (m == 0) sim->http.create_account(group.passkey);
    else if (sim->http.sign_in(group.passkey) != 200) throw std::runtime_error("sign-in refused");
    sim->book = m == 0 ? random_uuid() : group.members[0]->book;
    group.members.push_back(std::move(sim));
  }
  json items = json::array();
  for (int i = 0; i < chapters; ++i) items.push_back(chapter_entry(i, chapter_body(i, 0), 0));
  group.members[0]->exchange(items);
  for (auto& sim : group.members) {
    if (sim != group.members[0]) sim->exchange(json::array());
    sim->latencies_ms.clear();
  }
  for (int i = 0; i < chapters; ++i) {
    group.owner_of(i).own_chapters.push_back(i);
    group.owner_of(i).sent[chapter_id(i)] = chapter_body(i, 0);
  }
  return group;
}

// Each service's threads and database connections: the service's own
// defaults, or settable to see where commits stop sharing one disk sync.
int service_threads() { return env_int("BENCH_SERVICE_THREADS", ServiceConfig{}.threads); }
int service_connections() { return env_int("BENCH_DB_CONNECTIONS", ServiceConfig{}.database_connections); }

TestServiceOptions engine_options(const std::string& engine) {
  TestServiceOptions options;
  options.engine = engine;
  options.threads = service_threads();
  options.database_connections = service_connections();
  return options;
}

// The services devices talk to: one in this process, or several programs
// sharing one database as they would behind a load balancer.
struct Services {
  std::unique_ptr<TestService> in_process;
  std::vector<std::unique_ptr<ServiceProcess>> programs;
  std::vector<int> ports;
};

Services start_services(const std::string& engine, int programs) {
  Services s;
  if (programs == 0) {
    s.in_process = std::make_unique<TestService>(engine_options(engine));
    s.ports.push_back(s.in_process->port());
    return s;
  }
  std::string database = fresh_database(engine, "/tmp");
  for (int i = 0; i < programs; ++i) {
    s.programs.push_back(std::make_unique<ServiceProcess>(
        ACCOUNT_PROGRAM, std::vector<std::string>{"--db", database, "--listen", "127.0.0.1:0", "--origin", test_origin,
                                                  "--trust-proxy", "--threads", std::to_string(service_threads()),
                                                  "--db-connections", std::to_string(service_connections())}));
    s.ports.push_back(s.programs.back()->wait_for_port());
  }
  return s;
}

// `programs` 0 runs the service in this process; more run that many programs
// on one database.
Figures run(const std::string& engine, int device_count, int group_size, double seconds, int programs = 0) {
  Services services = start_services(engine, programs);
  const std::vector<int>& ports = services.ports;
  std::vector<Group> groups;
  for (int d = 0; d < device_count; d += group_size) groups.push_back(make_group(ports, d, group_size));

  // Processor time so far: this process, the service programs, the database.
  auto cpu = [&] {
    std::array<double, 3> used{process_cpu_seconds(getpid()), 0, 0};
    for (auto& program : services.programs) used[1] += process_cpu_seconds(program->pid());
    if (engine == "postgres") used[2] = PostgresInstance::get().cpu_seconds();
    return used;
  };
  const auto cpu_before = cpu();
  std::atomic<bool> stop = false;
  std::vector<std::thread> threads;
  auto start = Clock::now();
  for (auto& group : groups)
    for (auto& sim : group.members)
      threads.emplace_back([&stop, s = sim.get()] {
        for (int version = 1; !stop; ++version) {
          int i = s->own_chapters[version % s->own_chapters.size()];
          std::string body = chapter_body(i, version);
          if (s->exchange(json::array({chapter_entry(i, body, s->seq[chapter_id(i)])}))) s->sent[chapter_id(i)] = body;
        }
      });
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  stop = true;
  for (auto& t : threads) t.join();
  const auto cpu_after = cpu();

  Figures f;
  f.devices = device_count;
  f.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::vector<double> all;
  for (auto& group : groups) {
    std::set<std::int64_t> given;
    for (auto& sim : group.members) {
      all.insert(all.end(), sim->latencies_ms.begin(), sim->latencies_ms.end());
      f.failed += sim->failed;
      for (std::int64_t s : sim->seqs_given) f.duplicated += !given.insert(s).second;
    }
    // A fresh copy from cursor 0 must hold exactly the last text each writer
    // had accepted for its chapters, under the number it was given.
    Reply whole = group.members[0]->http.post("/api/books/" + group.members[0]->book + "/sync",
                                               {{"cursor", 0}, {"items", json::array()}});
    std::map<std::string, std::pair<std::string, std::int64_t>> held;
    for (const json& item : whole.body["items"]) held[item["id"]] = {item["body"], item["seq"]};
    for (int i = 0; i < chapters; ++i) {
      SimDevice& owner = group.owner_of(i);
      auto it = held.find(chapter_id(i));
      if (it == held.end() || it->second.first != owner.sent[chapter_id(i)] || it->second.second != owner.seq[chapter_id(i)])
        ++f.lost;
    }
  }
  f.exchanges = static_cast<long>(all.size());
  if (f.exchanges) {
    const double per_exchange_ms = 1000.0 / static_cast<double>(f.exchanges);
    f.here_ms = (cpu_after[0] - cpu_before[0]) * per_exchange_ms;
    f.programs_ms = (cpu_after[1] - cpu_before[1]) * per_exchange_ms;
    f.database_ms = (cpu_after[2] - cpu_before[2]) * per_exchange_ms;
  }
  std::sort(all.begin(), all.end());
  if (!all.empty()) {
    f.p50 = all[all.size() / 2];
    f.p99 = all[std::min(all.size() - 1, all.size() * 99 / 100)];
  }
  return f;
}

void print(const std::string& engine, const char* shape, const Figures& f, const Figures& one) {
  std::printf("%-9s %4d device%s %-16s %7ld exchanges %8.1f/s (x%.2f)  p50 %7.2f ms (x%.1f)  p99 %7.2f ms (x%.1f)"
              "  lost %d  duplicated %d  failed %d\n",
              engine.c_str(), f.devices, f.devices == 1 ? " " : "s", shape, f.exchanges, f.rate(), f.rate() / one.rate(), f.p50, f.p50 / one.p50,
              f.p99, f.p99 / one.p99, f.lost, f.duplicated, f.failed);
  std::printf("%42s processor time per exchange: %.2f ms in this process", "", f.here_ms);
  if (f.programs_ms > 0) std::printf(", %.2f ms service programs", f.programs_ms);
  if (f.database_ms > 0) std::printf(", %.2f ms PostgreSQL", f.database_ms);
  std::printf("\n");
}

// How often the disk under the databases completes a sync: the most commits a
// second that wait for their own flush could reach.
double disk_syncs_per_second(const std::string& dir) {
  std::string path = dir + "/tw-sync-probe-" + std::to_string(getpid());
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return 0;
  std::string page(4096, 'x');
  long syncs = 0;
  auto start = Clock::now();
  while (Clock::now() - start < std::chrono::seconds(1)) {
    if (write(fd, page.data(), page.size()) < 0 || fdatasync(fd) != 0) break;
    ++syncs;
  }
  double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  close(fd);
  unlink(path.c_str());
  return syncs / elapsed;
}

struct Latency {
  long requests = 0;
  double p50 = 0, p99 = 0;
};

Latency me_latency(int port, double seconds) {
  HttpClient client("127.0.0.1", port);
  std::vector<double> times;
  auto start = Clock::now();
  while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
    auto before = Clock::now();
    client.get("/api/me");
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
  }
  std::sort(times.begin(), times.end());
  return {static_cast<long>(times.size()), times[times.size() / 2], times[std::min(times.size() - 1, times.size() * 99 / 100)]};
}

// /api/me beside a crowd that costs the service sockets but sends nothing
// useful: idle connections, and connections trickling their head a byte a
// second. Measured within the head deadline, while all of them are open.
void crowd_bench(double seconds) {
  constexpr int idle_count = 300, trickling_count = 64, per_address = 40;
  TestService service(engine_options("sqlite"));
  Latency quiet = me_latency(service.port(), seconds);
  std::vector<RawConnection> idle, trickling;
  auto source = [&](int i) { return "127.0.1." + std::to_string(1 + i / per_address); };
  for (int i = 0; i < idle_count; ++i) idle.emplace_back(service.port(), source(i));
  for (int i = 0; i < trickling_count; ++i) {
    trickling.emplace_back(service.port(), source(idle_count + i));
    trickling.back().send("GET /api/me HTTP/1.1\r\n");
  }
  std::atomic<bool> stop = false;
  std::thread trickle([&] {
    while (!stop) {
      for (auto& c : trickling) c.send("X");
      std::this_thread::sleep_for(std::chrono::seconds(1));
    }
  });
  Latency crowded = me_latency(service.port(), seconds);
  stop = true;
  trickle.join();
  int open = 0;
  for (auto& c : idle) open += !c.closed_within(std::chrono::seconds(0));
  for (auto& c : trickling) open += !c.closed_within(std::chrono::seconds(0));
  std::printf("/api/me alone                          %7ld requests  p50 %7.2f ms  p99 %7.2f ms\n", quiet.requests, quiet.p50,
              quiet.p99);
  std::printf("/api/me beside %d idle, %d trickling  %7ld requests  p50 %7.2f ms (x%.1f)  p99 %7.2f ms (x%.1f)  (%d still open)\n",
              idle_count, trickling_count, crowded.requests, crowded.p50, crowded.p50 / quiet.p50, crowded.p99,
              crowded.p99 / quiet.p99, open);
}

// One writer's exchange latency alone, then while another account keeps
// sending `load` (the largest exchange allowed, or a stale edit that asks
// for the largest merge), each returning the new base for its next send.
struct Burden {
  const char* what;
  // The next body, from the answer to the previous one (empty at first).
  std::function<json(int version, const Reply& last)> body;
};

void beside_bench(const std::string& engine, double seconds, const Burden& burden) {
  TestService service(engine_options(engine));
  SoftAuthenticator small_key, large_key;
  SimDevice writer(service.port());
  writer.http.create_account(small_key);
  writer.book = random_uuid();
  Device other(service.port());
  other.forwarded_for = "198.19.0.1";
  other.create_account(large_key);
  auto measure = [&] {
    writer.latencies_ms.clear();
    auto start = Clock::now();
    for (int version = 1; std::chrono::duration<double>(Clock::now() - start).count() < seconds; ++version)
      writer.exchange(json::array({chapter_entry(0, chapter_body(0, version), writer.seq[chapter_id(0)])}));
    std::vector<double> sorted = writer.latencies_ms;
    std::sort(sorted.begin(), sorted.end());
    return std::pair{sorted[sorted.size() / 2], sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)]};
  };
  auto alone = measure();
  std::atomic<bool> stop = false;
  std::atomic<int> sent = 0;
  std::vector<double> other_ms;
  std::thread sender([&] {
    std::string book = "/api/books/" + random_uuid() + "/sync";
    Reply last;
    for (int version = 0; !stop; ++version) {
      json body = burden.body(version, last);
      auto before = Clock::now();
      last = other.post(book, body);
      other_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
      ++sent;
    }
  });
  auto beside = measure();
  stop = true;
  sender.join();
  double mean = 0;
  for (double ms : other_ms) mean += ms / static_cast<double>(other_ms.size());
  std::printf("%-9s one chapter alone                 p50 %7.2f ms  p99 %7.2f ms\n", engine.c_str(), alone.first, alone.second);
  std::printf("%-9s beside another account's %s (%d sent, %.0f ms each)  p50 %7.2f ms (x%.1f)  p99 %7.2f ms (x%.1f)\n",
              engine.c_str(), burden.what, sent.load(), mean, beside.first, beside.first / alone.first, beside.second,
              beside.second / alone.second);
}

Burden large_exchanges() {
  constexpr int items = 10'000;
  return {"10000-item exchanges", [](int version, const Reply&) {
            json body = {{"cursor", 0}, {"items", json::array()}};
            for (int i = 0; i < items; ++i)
              body["items"].push_back(
                  chapter_entry(i, "A short scene of a long book, version " + std::to_string(version), 0));
            return body;
          }};
}

// Edits of a chapter of many short lines, each on the base before the
// service's newest: the largest merge the service runs, asked for again and again.
Burden hostile_merges() {
  return {"stale edits of 19,000 two-letter lines",
          [older = std::int64_t{0}, newest = std::int64_t{0}](int version, const Reply& last) mutable {
            if (last.status == 200 && last.body["accepted"].contains(chapter_id(0))) {
              older = newest;
              newest = last.body["accepted"][chapter_id(0)];
            }
            std::string lines;
            for (int i = 0; i < 19'000; ++i) lines += i == version % 19'000 ? "xy\n" : "ab\n";
            return json{{"cursor", 0}, {"items", json::array({chapter_entry(0, lines, older ? older : newest)})}};
          }};
}

// The service's resident memory after whole-book pulls of a large book, each
// from cursor 0 and page by page, against its memory before them.
long resident_kib() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  char line[256];
  long kib = 0;
  while (status && std::fgets(line, sizeof line, status))
    if (std::sscanf(line, "VmRSS: %ld kB", &kib) == 1) break;
  if (status) std::fclose(status);
  return kib;
}

void memory_bench(const std::string& engine) {
  constexpr int chapters_of_1mib = 100, pulls = 16;
  TestService service(engine_options(engine));
  SoftAuthenticator key;
  Device d(service.port());
  d.create_account(key);
  const std::string book = "/api/books/" + random_uuid() + "/sync";
  const std::string text(1 << 20, 'w');
  for (int start = 0; start < chapters_of_1mib; start += 8) {
    json items = json::array();
    for (int i = start; i < std::min(chapters_of_1mib, start + 8); ++i) items.push_back(chapter_entry(i, text, 0));
    d.post(book, {{"cursor", 0}, {"items", items}});
  }
  long idle = resident_kib();
  int pages = 0;
  std::vector<std::thread> pullers;
  for (int p = 0; p < pulls; ++p)
    pullers.emplace_back([&, port = service.port()] {
      Device reader(port);
      reader.cookie = d.cookie;
      json answer;
      std::int64_t cursor = 0;
      do {
        Reply r = reader.post(book, {{"cursor", cursor}, {"items", json::array()}});
        if (r.status != 200) return;
        cursor = r.body["cursor"];
        answer = std::move(r.body);
        ++pages;
      } while (answer.value("more", false));
    });
  for (auto& t : pullers) t.join();
  std::printf("%-9s %d pulls at once of a %d MiB book (%d pages in all): resident memory %ld MiB above %ld MiB idle "
              "(this process holds the service and the 16 readers)\n",
              engine.c_str(), pulls, chapters_of_1mib, pages, (resident_kib() - idle) >> 10, idle >> 10);
}

}  // namespace
}  // namespace tw::test

int main() {
  using namespace tw::test;
  // BENCH_ENGINES=sqlite or =postgres measures one engine only.
  const char* only = std::getenv("BENCH_ENGINES");
  auto wanted = [only](const std::string& engine) { return !only || !*only || std::string(only).find(engine) != std::string::npos; };
  PostgresInstance::keep_fsync();
  int devices = env_int("BENCH_DEVICES", 50);
  constexpr int writers_per_book = 5;
  double seconds = env_int("BENCH_SECONDS", 5);
  std::printf("Account service sync: %d-chapter books, one changed chapter per exchange, %.0f s per run; ratios (x) are\n"
              "against one device. Either every device has an account and book of its own, or %d devices of one\n"
              "account share a book, each writing its own chapters and pulling the others'. PostgreSQL also runs\n"
              "the service as one program and as two programs on one database with the devices spread over both\n"
              "(that line's ratios are against the one-program line). Service, devices and\n"
              "PostgreSQL share this machine; the processor time each used per exchange shows what a busy\n"
              "machine's rates hide. Both engines are durable: every exchange is on disk before its\n"
              "answer (SQLite synchronous=FULL with grouped commits; PostgreSQL fsync and synchronous_commit on).\n",
              chapters, seconds, writers_per_book);
  std::printf("The disk completes %.0f syncs a second (4 KiB fdatasync in /tmp): the most exchanges a second\n"
              "that each waited for a sync of their own could reach.\n",
              disk_syncs_per_second("/tmp"));
  devices = std::max(writers_per_book, devices - devices % writers_per_book);
  for (const std::string engine : {"sqlite", "postgres"}) {
    if (!wanted(engine)) continue;
    try {
      Figures one = run(engine, 1, 1, seconds);
      print(engine, "", one, one);
      print(engine, "(own books)", run(engine, devices, 1, seconds), one);
      print(engine, "(5 per book)", run(engine, devices, writers_per_book, seconds), one);
      if (engine == "postgres") {
        // Beside one program, two programs on one database, devices spread over both.
        Figures one_program = run(engine, devices, writers_per_book, seconds, 1);
        print(engine, "(1 program)", one_program, one);
        print(engine, "(2 programs)", run(engine, devices, writers_per_book, seconds, 2), one_program);
      }
    } catch (const std::exception& e) {
      std::printf("%s: could not run: %s\n", engine.c_str(), e.what());
      return 1;
    }
  }
  if (std::getenv("BENCH_SYNC_ONLY")) return 0;
  crowd_bench(std::min(seconds, 5.0));
  for (const std::string engine : {"sqlite", "postgres"}) {
    if (!wanted(engine)) continue;
    beside_bench(engine, seconds, large_exchanges());
    beside_bench(engine, seconds, hostile_merges());
    memory_bench(engine);
  }
  return 0;
}
