// Load of simulated devices, each keeping its own 40-chapter book in step with
// one changed chapter per exchange, against SQLite and PostgreSQL. Prints
// figures beside one device's, so the cost of concurrency shows; asserts none.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "crypto.h"
#include "device.h"
#include "postgres_instance.h"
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

// One simulated device: its own account and book, and what it believes the
// service holds.
struct SimDevice {
  Device http;
  std::string book = random_uuid();
  std::int64_t cursor = 0;
  std::map<std::string, std::int64_t> seq;
  std::map<std::string, std::string> sent;
  std::vector<double> latencies_ms;
  std::set<std::int64_t> seqs_given;
  int duplicated = 0;
  int failed = 0;

  explicit SimDevice(int port) : http(port) {}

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
    for (auto& [id, s] : r.body["accepted"].items()) {
      if (!seqs_given.insert(s.get<std::int64_t>()).second) ++duplicated;
      seq[id] = s;
    }
    cursor = r.body["cursor"];
    return true;
  }
};

struct Figures {
  int devices = 0;
  long exchanges = 0;
  double seconds = 0;
  double p50 = 0, p99 = 0;
  int lost = 0, duplicated = 0, failed = 0;
  double rate() const { return exchanges / seconds; }
};

Figures run(const std::string& engine, int device_count, double seconds) {
  TestServiceOptions options;
  options.engine = engine;
  TestService service(options);
  std::vector<std::unique_ptr<SimDevice>> devices;
  for (int d = 0; d < device_count; ++d) {
    auto sim = std::make_unique<SimDevice>(service.port());
    SoftAuthenticator passkey;
    sim->http.create_account(passkey);
    json items = json::array();
    for (int i = 0; i < chapters; ++i) {
      sim->sent[chapter_id(i)] = chapter_body(i, 0);
      items.push_back({{"id", chapter_id(i)}, {"kind", "chapter"}, {"title", ""}, {"body", chapter_body(i, 0)}, {"baseSeq", 0}});
    }
    sim->exchange(items);
    sim->latencies_ms.clear();
    devices.push_back(std::move(sim));
  }

  std::atomic<bool> stop = false;
  std::vector<std::thread> threads;
  auto start = Clock::now();
  for (auto& sim : devices)
    threads.emplace_back([&stop, s = sim.get()] {
      for (int version = 1; !stop; ++version) {
        int i = version % chapters;
        std::string id = chapter_id(i), body = chapter_body(i, version);
        if (s->exchange(json::array({{{"id", id}, {"kind", "chapter"}, {"title", ""}, {"body", body}, {"baseSeq", s->seq[id]}}})))
          s->sent[id] = body;
      }
    });
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  stop = true;
  for (auto& t : threads) t.join();

  Figures f;
  f.devices = device_count;
  f.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::vector<double> all;
  for (auto& sim : devices) {
    all.insert(all.end(), sim->latencies_ms.begin(), sim->latencies_ms.end());
    f.duplicated += sim->duplicated;
    f.failed += sim->failed;
    // A fresh copy from cursor 0 must hold exactly the last accepted text of
    // every chapter under the number the device was given for it.
    Reply whole = sim->http.post("/api/books/" + sim->book + "/sync", {{"cursor", 0}, {"items", json::array()}});
    std::map<std::string, std::pair<std::string, std::int64_t>> held;
    for (const json& item : whole.body["items"]) held[item["id"]] = {item["body"], item["seq"]};
    for (int i = 0; i < chapters; ++i) {
      auto it = held.find(chapter_id(i));
      if (it == held.end() || it->second.first != sim->sent[chapter_id(i)] || it->second.second != sim->seq[chapter_id(i)])
        ++f.lost;
    }
  }
  f.exchanges = static_cast<long>(all.size());
  std::sort(all.begin(), all.end());
  if (!all.empty()) {
    f.p50 = all[all.size() / 2];
    f.p99 = all[std::min(all.size() - 1, all.size() * 99 / 100)];
  }
  return f;
}

void print(const std::string& engine, const Figures& f, const Figures& one) {
  std::printf("%-9s %4d devices  %7ld exchanges  %8.1f /s (x%.2f of one device)  p50 %7.2f ms (x%.2f)  p99 %7.2f ms (x%.2f)"
              "  lost %d  duplicated %d  failed %d\n",
              engine.c_str(), f.devices, f.exchanges, f.rate(), f.rate() / one.rate(), f.p50, f.p50 / one.p50, f.p99,
              f.p99 / one.p99, f.lost, f.duplicated, f.failed);
}

}  // namespace
}  // namespace tw::test

int main() {
  using namespace tw::test;
  PostgresInstance::keep_fsync();
  int devices = env_int("BENCH_DEVICES", 50);
  double seconds = env_int("BENCH_SECONDS", 5);
  std::printf("Account service sync: each device keeps its own %d-chapter book, one changed chapter per exchange, %.0f s per run\n"
              "(service, devices and PostgreSQL share this machine; both engines write with fsync, commits not waiting for it)\n",
              chapters, seconds);
  for (const std::string engine : {"sqlite", "postgres"}) {
    try {
      Figures one = run(engine, 1, seconds);
      print(engine, one, one);
      print(engine, run(engine, devices, seconds), one);
    } catch (const std::exception& e) {
      std::printf("%s: could not run: %s\n", engine.c_str(), e.what());
      return 1;
    }
  }
  return 0;
}
