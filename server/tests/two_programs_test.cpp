// Two service programs on one PostgreSQL database, as behind a load
// balancer: devices of one account write through both at once, and a reader
// pulling through either sees every accepted change once, in number order;
// one account's merges take turns across both programs without holding up
// another account.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <map>
#include <pqxx/pqxx>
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

json chapter(const std::string& body, std::int64_t base) {
  return {{"id", "c1"}, {"kind", "chapter"}, {"title", ""}, {"body", body}, {"baseSeq", base}};
}

// A chapter of many two-letter lines, the costliest kind to merge, with one
// line changed by each writer that names it.
std::string many_lines(const std::map<int, std::string>& changed) {
  std::string text;
  for (int i = 0; i < 19'000; ++i) {
    auto it = changed.find(i);
    text += (it == changed.end() ? "ab" : it->second) + "\n";
  }
  return text;
}

TEST(TwoPrograms, OneAccountsMergesTakeTurnsAcrossProgramsWhileOtherAccountsGoOn) {
  std::string database;
  try {
    database = fresh_database("postgres", "/tmp");
  } catch (const std::exception& e) {
    GTEST_SKIP() << e.what();
  }
  auto first = start_program(database);
  auto second = start_program(database);
  const int ports[2] = {first->wait_for_port(), second->wait_for_port()};

  SoftAuthenticator passkey, other_passkey;
  Device writer(ports[0]);
  writer.create_account(passkey);
  const std::string sync = "/api/books/" + random_uuid() + "/sync";
  const std::int64_t base = writer.post(sync, {{"cursor", 0}, {"items", {chapter(many_lines({}), 0)}}}).body["accepted"]["c1"];
  Reply newer = writer.post(sync, {{"cursor", 0}, {"items", {chapter(many_lines({{0, "A0"}}), base)}}});
  ASSERT_EQ(newer.status, 200);

  // The account's merge lock, held here as a merge running elsewhere would
  // hold it: stale edits sent through either program must wait for it.
  pqxx::connection holder(database);
  pqxx::nontransaction lock(holder);
  const std::string key = "merge:" + writer.account_id();
  lock.exec_params("SELECT pg_advisory_lock(hashtextextended($1, 0))", key);

  // Two stale edits of one account, one through each program, each on the
  // base before the newest text: both need a merge. Each also brings a new
  // chapter, stored before its merge begins.
  const std::map<int, std::string> edits[2] = {{{9'000, "B1"}}, {{18'000, "C2"}}};
  std::future<Reply> stale[2];
  for (int p = 0; p < 2; ++p)
    stale[p] = std::async(std::launch::async, [&, p] {
      Device d(ports[p]);
      d.cookie = writer.cookie;
      json items = {chapter(many_lines(edits[p]), base),
                    {{"id", "new" + std::to_string(p)}, {"kind", "chapter"}, {"title", ""}, {"body", "new"}, {"baseSeq", 0}}};
      return d.post(sync, {{"cursor", 0}, {"items", items}});
    });
  // Both merges are under way once both new chapters are stored.
  for (std::size_t stored = 0; stored < 2;) {
    Reply pulled = writer.post(sync, {{"cursor", newer.body["cursor"]}, {"items", json::array()}});
    ASSERT_EQ(pulled.status, 200);
    stored = pulled.body["items"].size();
  }

  // Meanwhile another account signs up and syncs through either program.
  Device other(ports[1]);
  other.create_account(other_passkey);
  const std::string other_sync = "/api/books/" + random_uuid() + "/sync";
  for (int p = 0; p < 2; ++p) {
    Device d(ports[p]);
    d.cookie = other.cookie;
    Reply r = d.post(other_sync, {{"cursor", 0}, {"items", {{{"id", "o" + std::to_string(p)}, {"kind", "chapter"},
                                                             {"title", ""}, {"body", "words"}, {"baseSeq", 0}}}}});
    EXPECT_EQ(r.status, 200);
  }
  for (auto& f : stale)
    EXPECT_EQ(f.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << "a merge ran while another held the lock";

  lock.exec_params("SELECT pg_advisory_unlock(hashtextextended($1, 0))", key);
  // Each stale edit is merged in or comes back as a conflict for its device to
  // keep; the newest text stands in every case.
  std::map<int, std::string> kept = {{0, "A0"}};
  for (int p = 0; p < 2; ++p) {
    Reply r = stale[p].get();
    ASSERT_EQ(r.status, 200) << r.body;
    if (r.body["accepted"].contains("c1")) kept.insert(edits[p].begin(), edits[p].end());
    else EXPECT_EQ(r.body["conflicts"], json::array({{{"id", "c1"}}})) << r.body;
  }
  EXPECT_GT(kept.size(), 1u) << "neither merge was taken";
  Reply whole = writer.post(sync, {{"cursor", 0}, {"items", json::array()}});
  ASSERT_EQ(whole.body["items"].size(), 3u);
  for (const json& item : whole.body["items"])
    if (item["id"] == "c1") {
      EXPECT_EQ(item["body"], many_lines(kept)) << "an accepted edit is missing from the text";
    }
}

}  // namespace
}  // namespace tw::test
