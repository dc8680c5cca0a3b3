// Writing logs of an account's devices over real HTTP: merged by entry id, a
// later state of a session replaces the earlier one, nothing goes back, and
// no device writes another's log or another account's.
#include <memory>

#include "crypto.h"
#include "service_fixture.h"

namespace tw::test {
namespace {

class HistoryTest : public ServiceTest {};
TW_BOTH_ENGINES(HistoryTest);

// Every entry has the same day, start 1000 and book. Only the end and the added count vary, so two
// states of one session can be told apart.
json entry(const std::string& id, const std::string& device, std::int64_t end, int added) {
  return {{"id", id}, {"device", device}, {"day", "2026-12-01"}, {"start", 1000}, {"end", end},
          {"book", "b"}, {"items", json::array({"i"})}, {"added", added}, {"removed", 0}};
}

// -1 for an absent id makes a missing entry fail the comparison instead of matching.
int added_of(const json& entries, const std::string& id) {
  for (const json& e : entries)
    if (e["id"] == id) return e["added"];
  return -1;
}

TEST_P(HistoryTest, TwoDevicesSeeBothLogsAndALaterStateOfASessionWins) {
  SoftAuthenticator passkey;
  Device a = signed_in_device(passkey);
  ASSERT_EQ(a.post("/api/history/dev-a", {{"entries", {entry("s1", "dev-a", 2000, 50)}}}).status, 200);
  // The session went on; then an old copy of it arrives late and changes nothing.
  ASSERT_EQ(a.post("/api/history/dev-a", {{"entries", {entry("s1", "dev-a", 5000, 120)}}}).status, 200);
  // The copy that ends at 2000 arrives after the state that ends at 5000. The read below expects
  // 120, so the stale copy changes nothing.
  ASSERT_EQ(a.post("/api/history/dev-a", {{"entries", {entry("s1", "dev-a", 2000, 50)}}}).status, 200);
  ASSERT_EQ(a.post("/api/history/dev-b", {{"entries", {entry("s2", "dev-b", 3000, 80)}}}).status, 200);
  // Sent twice, counted once.
  ASSERT_EQ(a.post("/api/history/dev-b", {{"entries", {entry("s2", "dev-b", 3000, 80)}}}).status, 200);

  Reply read = a.get("/api/history");
  ASSERT_EQ(read.status, 200);
  // Two entries remain: s1's three posts and s2's two posts each merge by id.
  ASSERT_EQ(read.body["entries"].size(), 2u);
  EXPECT_EQ(added_of(read.body["entries"], "s1"), 120);
  EXPECT_EQ(added_of(read.body["entries"], "s2"), 80);

  SoftAuthenticator other_key;
  Device other = signed_in_device(other_key);
  EXPECT_EQ(other.get("/api/history").body["entries"].size(), 0u) << "logs stay with their account";
  // Without a session both reading and writing get 401.
  EXPECT_EQ(device().get("/api/history").status, 401);
  EXPECT_EQ(device().post("/api/history/dev-a", {{"entries", json::array()}}).status, 401);
}

TEST_P(HistoryTest, MalformedOrForeignEntriesAreRefusedWhole) {
  SoftAuthenticator passkey;
  Device a = signed_in_device(passkey);
  // The 2000 items hold 56,890 bytes of text: 50,000 bytes of prefixes and x's, plus 6,890 digits.
  // That is enough for 413.
  json big = entry("s3", "dev-a", 10, 1);
  big["items"] = json::array();
  for (int i = 0; i < 2000; ++i) big["items"].push_back("item-" + std::to_string(i) + std::string(20, 'x'));
  json many = json::array();
  // With 1001 entries, a count the service refuses with 413.
  for (int i = 0; i < 1001; ++i) many.push_back(entry("m" + std::to_string(i), "dev-a", 10, 1));
  struct Case {
    const char* what;
    std::string path;
    json body;
    int status;
  } cases[] = {
      {"another device's entry", "/api/history/dev-a", {{"entries", {entry("s1", "dev-b", 10, 1)}}}, 400},
      {"an id that is no id", "/api/history/dev-a", {{"entries", {entry("../x", "dev-a", 10, 1)}}}, 400},
      {"a device that is no id", "/api/history/a%20b", {{"entries", json::array()}}, 404},
      {"no end", "/api/history/dev-a", {{"entries", {json{{"id", "s1"}, {"device", "dev-a"}}}}}, 400},
      {"not a list", "/api/history/dev-a", {{"entries", "s1"}}, 400},
      {"an entry too large", "/api/history/dev-a", {{"entries", {big}}}, 413},
      {"too many entries", "/api/history/dev-a", {{"entries", many}}, 413},
  };
  // Each case holds a single request and is refused as a whole, with the status shown.
  for (const Case& c : cases) EXPECT_EQ(a.post(c.path, c.body).status, c.status) << c.what;
  EXPECT_EQ(a.get("/api/history").body["entries"].size(), 0u) << "a refused request stores nothing";
}

TEST_P(HistoryTest, TheLogCountsTowardTheAccountsQuota) {
  // This service gets a quota of 1 << 20, which is 1,048,576 bytes.
  std::unique_ptr<TestService> small;
  // A service that fails to start makes the test fail with its message, not with an uncaught
  // exception.
  try {
    small = std::make_unique<TestService>(TestServiceOptions{.engine = GetParam(), .account_quota = 1 << 20});
  } catch (const std::exception& e) {
    FAIL() << e.what();
  }
  SoftAuthenticator passkey;
  // The writer talks to the small service's port, not the fixture's.
  Device writer(small->port());
  writer.create_account(passkey);
  // A text is stored twice (as it is and as the base of the next merge), so
  // this chapter takes 900,000 bytes of the megabyte.
  json chapter = {{"cursor", 0},
                  {"items", {{{"id", "c1"}, {"kind", "chapter"}, {"title", ""}, {"body", std::string(450'000, 'w')}, {"baseSeq", 0}}}}};
  ASSERT_EQ(writer.post("/api/books/" + random_uuid() + "/sync", chapter).status, 200);
  json entries = json::array();
  // Each entry has 250 items of 65 to 67 bytes: 16,890 bytes per entry, 168,900 for ten. That is
  // more than the 148,576 bytes left after the chapter.
  for (int i = 0; i < 10; ++i) {
    json e = entry("q" + std::to_string(i), "dev-a", 10, 1);
    e["items"] = json::array();
    for (int k = 0; k < 250; ++k) e["items"].push_back("item-" + std::to_string(k) + std::string(60, 'x'));
    entries.push_back(e);
  }
  EXPECT_EQ(writer.post("/api/history/dev-a", {{"entries", entries}}).status, 507);
  EXPECT_EQ(writer.get("/api/history").body["entries"].size(), 0u) << "a refused log stores nothing";
  // A single small entry still fits in the space that is left.
  EXPECT_EQ(writer.post("/api/history/dev-a", {{"entries", {entry("q0", "dev-a", 10, 1)}}}).status, 200) << "a small one still fits";
}

}  // namespace
}  // namespace tw::test
