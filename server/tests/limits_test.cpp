// Limits that hold under concurrency on both engines: the passkey counter,
// anonymous challenges and each account's storage.
#include <atomic>
#include <thread>

#include "crypto.h"
#include "database.h"
#include "service_fixture.h"

namespace tw::test {
namespace {

class LimitsTest : public ServiceTest {};
TW_BOTH_ENGINES(LimitsTest);

// Sixteen sign-ins presenting the same counter at once: a cloned
// authenticator's, replayed in parallel. Only one may pass.
TEST_P(LimitsTest, OneCounterValueSignsInOnceEvenInParallel) {
  SoftAuthenticator passkey;
  device().create_account(passkey);
  // Each of the sixteen devices asks for its own options below, so every answer signs a distinct
  // challenge, and only the counter is shared.
  constexpr int attempts = 16;
  std::vector<Device> devices;
  std::vector<json> results;
  for (int i = 0; i < attempts; ++i) {
    devices.push_back(device());
    Reply options = devices.back().post("/api/auth/login/options", json::object());
    // Every answer carries counter 5, so any refusal after the first comes from the counter check,
    // not from a spent challenge.
    results.push_back(passkey.sign_in_with(options.body, test_origin, {.counter = 5}));
  }
  // Atomic because the threads below count successes concurrently; both vectors are filled before
  // any thread starts and are not resized while the threads read them.
  std::atomic<int> accepted = 0;
  std::vector<std::thread> threads;
  for (int i = 0; i < attempts; ++i)
    threads.emplace_back([&, i] {
      if (devices[i].post("/api/auth/login/verify", {{"response", results[i]}}).status == 200) ++accepted;
    });
  for (auto& t : threads) t.join();
  // Exactly one: zero would mean even a first use of counter 5 was refused, two or more that
  // parallel requests each read the old counter before any of them stored 5.
  EXPECT_EQ(accepted, 1);
}

TEST_P(LimitsTest, AnonymousChallengesAreCappedPerAddressAndInAll) {
  Device stranger = device();
  stranger.forwarded_for = "203.0.113.9";
  int status = 200, asked = 0;
  while (status == 200 && asked < 200) {
    status = stranger.post("/api/auth/login/options", json::object()).status;
    ++asked;
  }
  EXPECT_EQ(status, 429);
  // 61 requests: the first 60 from this address got 200 and the 61st was the first 429, so one
  // address may hold 60 open challenges.
  EXPECT_EQ(asked, 61);
  Device other = device();
  other.forwarded_for = "198.51.100.20";
  // Another address is still served, and registration options are answered too, so the cap above
  // counted only the first address.
  EXPECT_EQ(other.post("/api/auth/register/options", {{"name", "x"}}).status, 200);

  // However many addresses ask, the waiting challenges stay bounded.
  open_database(service_->database(), 1)->transact([](Transaction& tx) {
    // Writes 100,000 login challenges straight into the table, each with a distant expiry so none
    // lapse, filling the overall pool without going through any address.
    tx.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
               "INSERT INTO challenges (challenge, purpose, expires) SELECT 'c' || i, 'login', $1 FROM n",
               {std::int64_t{1} << 50});
  });
  Device third = device();
  third.forwarded_for = "198.51.100.21";
  // An address that has asked for nothing yet gets 503, not 429: the refusal comes from the
  // overall bound, not from a per-address count.
  EXPECT_EQ(third.post("/api/auth/login/options", json::object()).status, 503);
}

class QuotaTest : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Engines, QuotaTest, ::testing::Values("sqlite", "postgres"), [](const auto& i) { return i.param; });

TEST_P(QuotaTest, AFullAccountIsRefusedWithAClearErrorAndKeepsWhatItHad) {
  std::unique_ptr<TestService> service;
  try {
    // 2 << 20 is 2,097,152 bytes; every chapter size below is chosen against this number.
    service = std::make_unique<TestService>(TestServiceOptions{.engine = GetParam(), .account_quota = 2 << 20});
  } catch (const std::exception& e) {
    FAIL() << e.what();
  }
  SoftAuthenticator passkey;
  Device writer(service->port());
  writer.create_account(passkey);
  const std::string sync = "/api/books/" + random_uuid() + "/sync";
  auto chapter = [](const std::string& id, std::size_t size, std::int64_t base) {
    return json{{"cursor", 0},
                {"items", {{{"id", id}, {"kind", "chapter"}, {"title", ""}, {"body", std::string(size, 'w')}, {"baseSeq", base}}}}};
  };
  // Every stored byte counts: a text and the copy kept to merge against.
  Reply first = writer.post(sync, chapter("c1", 600'000, 0));
  ASSERT_EQ(first.status, 200) << first.body;
  // c1 already takes 600,000 bytes twice, 1,200,000; c2 would add another 1,200,000, making
  // 2,400,000, which is over 2,097,152, so 507.
  Reply full = writer.post(sync, chapter("c2", 600'000, 0));
  EXPECT_EQ(full.status, 507);
  EXPECT_NE(full.body["error"].get<std::string>().find("full"), std::string::npos) << full.body;
  Reply held = writer.post(sync, {{"cursor", 0}, {"items", json::array()}});
  // A pull from cursor 0 that sends no items returns everything stored, which is only c1.
  ASSERT_EQ(held.body["items"].size(), 1u) << "the refused chapter was not stored";
  // Shortening a chapter makes room, less its kept earlier text.
  EXPECT_EQ(writer.post(sync, chapter("c1", 100, first.body["accepted"]["c1"])).status, 200);
  EXPECT_EQ(writer.post(sync, chapter("c2", 600'000, 0)).status, 200);

  // The account's total follows deleted books and chapters, and counts bytes as stored.
  const std::string book = "/api/books/" + random_uuid();
  EXPECT_EQ(writer.post(book + "/sync", chapter("c3", 600'000, 0)).status, 507);
  // Dropping the trailing "/sync" leaves the book's own path, and deleting that book frees c1 and
  // c2.
  EXPECT_EQ(writer.del(sync.substr(0, sync.size() - 5)).status, 200);
  Reply third = writer.post(book + "/sync", chapter("c3", 600'000, 0));
  ASSERT_EQ(third.status, 200);
  // c3 now takes 1,200,000, so c4 would bring the total to 2,400,000.
  EXPECT_EQ(writer.post(book + "/sync", chapter("c4", 600'000, 0)).status, 507);
  json gone = {{"cursor", 0},
               {"items", {{{"id", "c3"}, {"kind", "chapter"}, {"title", ""}, {"body", ""}, {"deleted", true},
                           {"baseSeq", third.body["accepted"]["c3"]}}}}};
  // An empty item marked deleted, carrying c3's accepted sequence, removes c3; its bytes leave the
  // total, so c4 fits next.
  EXPECT_EQ(writer.post(book + "/sync", gone).status, 200);
  EXPECT_EQ(writer.post(book + "/sync", chapter("c4", 600'000, 0)).status, 200);
  auto accents = [](int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += "\u00e9";
    return json{{"cursor", 0}, {"items", {{{"id", "c5"}, {"kind", "chapter"}, {"title", ""}, {"body", out}, {"baseSeq", 0}}}}};
  };
  EXPECT_EQ(writer.post(book + "/sync", accents(400'000)).status, 507) << "400,000 characters in 800,000 bytes beside 600,000, each kept twice";
  EXPECT_EQ(writer.post(book + "/sync", accents(200'000)).status, 200) << "200,000 characters in 400,000 bytes beside 600,000, each kept twice";
  // A book's order counts too: 3,000 ids do not fit in the 97,152 bytes left.
  json order = json::array();
  // Each id is 36 characters, so 3,000 of them are 108,000 bytes before any separators. That is
  // above the 97,152 left after c4's 1,200,000 and c5's 800,000.
  for (int i = 0; i < 3000; ++i) order.push_back(random_uuid());
  EXPECT_EQ(writer.post("/api/books/" + random_uuid() + "/sync", {{"cursor", 0}, {"order", order}, {"items", json::array()}}).status,
            507);
}

}  // namespace
}  // namespace tw::test
