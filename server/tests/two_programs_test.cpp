// Two service programs on one PostgreSQL database, as behind a load
// balancer: devices of one account write through both at once, and a reader
// pulling through either sees every accepted change once, in number order.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <set>
#include <thread>

#include "crypto.h"
#include "device.h"
#include "service_process.h"
#include "test_service.h"

namespace tw::test {
namespace {

std::unique_ptr<ServiceProcess> start_program(const std::string& database) {
  return std::make_unique<ServiceProcess>(
      ACCOUNT_PROGRAM, std::vector<std::string>{"--db", database, "--listen", "127.0.0.1:0", "--origin", test_origin,
                                                "--db-connections", "4"});
}

TEST(TwoPrograms, SequenceNumbersStayInCommitOrderWithNothingLostOrDuplicated) {
  std::string database;
  try {
    database = fresh_database("postgres", "/tmp");
  } catch (const std::exception& e) {
    FAIL() << e.what();
  }
  auto first = start_program(database);
  auto second = start_program(database);
  std::vector<int> ports = {first->wait_for_port(), second->wait_for_port()};

  SoftAuthenticator passkey;
  Device owner(ports[0]);
  owner.create_account(passkey);
  const std::string sync = "/api/books/" + random_uuid() + "/sync";
  constexpr int writers = 6, rounds = 12;
  std::vector<std::map<std::string, std::int64_t>> accepted(writers);
  std::vector<std::thread> threads;
  for (int w = 0; w < writers; ++w)
    threads.emplace_back([&, w] {
      Device d(ports[w % 2]);
      d.cookie = owner.cookie;
      std::map<std::string, std::int64_t> base;
      for (int round = 0; round < rounds; ++round) {
        std::string id = "w" + std::to_string(w) + "-" + std::to_string(round % 3);
        json item = {{"id", id}, {"kind", "chapter"}, {"title", ""}, {"body", "round " + std::to_string(round)}, {"baseSeq", base[id]}};
        Reply r = d.post(sync, {{"cursor", 0}, {"items", {item}}});
        if (r.status != 200 || !r.body["accepted"].contains(id)) continue;
        base[id] = accepted[w][id] = r.body["accepted"][id];
      }
    });
  // The reader pulls through both programs in turn while the writers write.
  std::atomic<bool> done = false;
  std::map<std::string, std::int64_t> seen;
  std::int64_t cursor = 0;
  bool went_back = false;
  std::thread reader([&] {
    Device through[2] = {Device(ports[0]), Device(ports[1])};
    for (auto& d : through) d.cookie = owner.cookie;
    auto pull = [&](Device& d) {
      Reply r = d.post(sync, {{"cursor", cursor}, {"items", json::array()}});
      if (r.status != 200) return;
      for (const json& item : r.body["items"]) seen[item["id"]] = item["seq"];
      went_back = went_back || r.body["cursor"].get<std::int64_t>() < cursor;
      cursor = r.body["cursor"];
    };
    for (int turn = 0; !done; ++turn) pull(through[turn % 2]);
    // Once more through each, after the last write.
    pull(through[0]);
    pull(through[1]);
  });
  for (auto& t : threads) t.join();
  done = true;
  reader.join();

  std::set<std::int64_t> numbers;
  std::size_t changes = 0;
  for (const auto& by_writer : accepted)
    for (const auto& [id, seq] : by_writer) {
      ++changes;
      EXPECT_EQ(seen[id], seq) << id << ": the reader missed its last change";
      EXPECT_TRUE(numbers.insert(seq).second) << "number " << seq << " given twice";
    }
  EXPECT_EQ(changes, static_cast<std::size_t>(writers * 3));
  EXPECT_FALSE(went_back) << "a cursor moved backwards";
}

}  // namespace
}  // namespace tw::test
