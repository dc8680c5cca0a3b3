// What an exchange's answer carries beyond the items: the trash flag of each
// item, the database's epoch, and pages of a long book; and pages of a long
// list of books.
#include <set>

#include "crypto.h"
#include "library_sync_request.h"
#include "service_fixture.h"

namespace tw::test {
namespace {

class ExchangePagesTest : public ServiceTest {};
// The tests below are TEST_P, so each body runs once for every parameter this macro supplies; the
// quota test in the history suite passes that parameter to TestService as its engine.
TW_BOTH_ENGINES(ExchangePagesTest);

// Every item is a chapter with an empty title. `base` is the baseSeq the device last saw, 0 for a
// new item. The trashed key is added only when true, so an item sent without it counts as out of
// the trash.
json item(const std::string& id, const std::string& body, std::int64_t base = 0, bool trashed = false) {
  json out{{"id", id}, {"kind", "chapter"}, {"title", ""}, {"body", body}, {"baseSeq", base}};
  if (trashed) out["trashed"] = true;
  return out;
}

// Keys in `extra`, such as epoch, meta or resend, are copied over the body after cursor and items
// are set. An extra key named cursor or items would therefore replace them.
Reply exchange(Device& d, const std::string& book, std::int64_t cursor, json items, json extra = json::object()) {
  json body{{"cursor", cursor}, {"items", std::move(items)}};
  for (auto& [k, v] : extra.items()) body[k] = v;
  return d.post("/api/books/" + book + "/sync", body);
}

// Pulls a book from cursor 0 as a device does: again while `more` is said.
std::vector<Reply> pull_all(Device& d, const std::string& book) {
  // Each reply's cursor becomes the next request's cursor. The loop ends when a reply lacks `more`
  // or has it false, or after 50 pages, so a service that always says more cannot hold the test
  // forever.
  std::vector<Reply> pages;
  std::int64_t cursor = 0;
  do {
    pages.push_back(exchange(d, book, cursor, json::array()));
    EXPECT_EQ(pages.back().status, 200);
    cursor = pages.back().body["cursor"];
  } while (pages.back().body.value("more", false) && pages.size() < 50);
  return pages;
}

TEST_P(ExchangePagesTest, TheTrashFlagTravelsAndEveryItemCarriesIt) {
  SoftAuthenticator passkey;
  Device a = signed_in_device(passkey);
  const std::string book = random_uuid();
  // c1 and c2 are both new (base 0); only c2 is sent into the trash.
  Reply first = exchange(a, book, 0, {item("c1", "kept"), item("c2", "binned", 0, true)});
  ASSERT_EQ(first.status, 200) << first.body;
  // The sequence the service gave c2 is kept as the base for the restore below.
  std::int64_t c2 = first.body["accepted"]["c2"];

  Reply pulled = exchange(a, book, 0, json::array());
  std::map<std::string, bool> trashed;
  // at() throws when the key is absent, so every pulled item must carry the flag, including a
  // false one.
  for (const json& i : pulled.body["items"]) trashed[i["id"]] = i.at("trashed").get<bool>();
  EXPECT_EQ(trashed, (std::map<std::string, bool>{{"c1", false}, {"c2", true}}));
  EXPECT_TRUE(pulled.body.at("epoch").is_string());
  // A book this short fits in one page, so the answer has no `more` key at all.
  EXPECT_FALSE(pulled.body.contains("more"));

  // Taking an item out of the trash is a change like any other.
  Reply restored = exchange(a, book, pulled.body["cursor"], {item("c2", "binned", c2)});
  // c2 is sent without the flag and based on its accepted sequence; a larger sequence shows the
  // restore was taken as a new change.
  EXPECT_GT(restored.body["accepted"]["c2"].get<std::int64_t>(), c2);
  // Index 1 relies on c2 coming after c1 in the pull.
  EXPECT_EQ(exchange(a, book, 0, json::array()).body["items"][1]["trashed"], false);
  // An epoch one byte longer than max_epoch_bytes fails the whole exchange with 400.
  EXPECT_EQ(exchange(a, book, 0, {item("c3", "x", 0)}, {{"epoch", std::string(max_epoch_bytes + 1, 'e')}}).status, 400);
}

TEST_P(ExchangePagesTest, ALongBookArrivesInPagesThatTogetherHoldEveryItem) {
  SoftAuthenticator passkey;
  Device a = signed_in_device(passkey);
  const std::string big = random_uuid(), many = random_uuid();
  // Three texts of 1.5 MiB: two fit in a page of 4 MiB, the third waits.
  const std::string chunk(3 << 19, 'w');
  for (char i : {'0', '1', '2'}) {
    std::string text = chunk;
    // The appended digit makes the three texts differ.
    text.push_back(i);
    ASSERT_EQ(exchange(a, big, 0, {item(std::string{'c', i}, text)}).status, 200);
  }
  std::vector<Reply> pages = pull_all(a, big);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].body["items"].size(), 2u);
  EXPECT_TRUE(pages[0].body["more"].get<bool>());
  ASSERT_EQ(pages[1].body["items"].size(), 1u);
  // The item left for the second page is the last one sent, c2.
  EXPECT_EQ(pages[1].body["items"][0]["id"], "c2");

  // And by count: more small items than one page holds.
  json items = json::array();
  // The test expects exactly two answers for 1001 items, so a page holds at least 501 items and at
  // most 1000.
  for (int i = 0; i < 1001; ++i) {
    std::string id = "s";
    id.append(std::to_string(i));
    items.push_back(item(id, "line of " + id));
  }
  ASSERT_EQ(exchange(a, many, 0, items).status, 200);
  std::set<std::string> seen;
  std::size_t answers = 0;
  for (const Reply& page : pull_all(a, many)) {
    ++answers;
    // insert() returns false in `second` for an id already seen, so an item sent on two pages
    // fails here.
    for (const json& i : page.body["items"]) EXPECT_TRUE(seen.insert(i["id"]).second) << "sent once: " << i["id"];
  }
  EXPECT_EQ(seen.size(), 1001u);
  EXPECT_EQ(answers, 2u);
}

TEST_P(ExchangePagesTest, ADeviceFromAnotherEpochIsAskedToSendWhatItHolds) {
  SoftAuthenticator passkey;
  Device a = signed_in_device(passkey);
  const std::string book = random_uuid();
  Reply first = exchange(a, book, 0, {item("c1", "text")});
  const std::string epoch = first.body.at("epoch");
  // When the device names the service's own epoch, the answer has no resend key.
  EXPECT_EQ(exchange(a, book, first.body["cursor"], json::array(), {{"epoch", epoch}}).body.count("resend"), 0u);

  // Cursor 7 and base 1 are numbers from a copy whose epoch differs from the service's.
  Reply other = exchange(a, book, 7, {item("c1", "changed elsewhere", 1)}, {{"epoch", "an-older-copy"}});
  ASSERT_EQ(other.status, 200);
  EXPECT_EQ(other.body["resend"], true);
  // The answer carries the service's epoch, not the one the device sent.
  EXPECT_EQ(other.body["epoch"], epoch);
  EXPECT_TRUE(other.body["accepted"].empty()) << "nothing is taken on numbers from another copy";
  // A copy this database never was: no base is trusted, so a differing text is a conflict.
  Reply resent = exchange(a, book, 0, {item("c1", "changed elsewhere", 1)},
                          {{"epoch", "an-older-copy"}, {"resend", true}});
  EXPECT_EQ(resent.body["conflicts"], json::array({{{"id", "c1"}}}));
  ASSERT_EQ(resent.body["items"].size(), 1u);
  // The answer returns the stored text for c1, so the device holds both versions of the conflict.
  EXPECT_EQ(resent.body["items"][0]["body"], "text");
}

TEST_P(ExchangePagesTest, ALongListOfBooksComesInPagesThatMissNone) {
  SoftAuthenticator passkey;
  Device a = signed_in_device(passkey);
  std::set<std::string> made;
  // Each book is made by an exchange with meta and no items.
  for (int i = 0; i < 502; ++i) {
    std::string book = random_uuid();
    ASSERT_EQ(exchange(a, book, 0, json::array(), {{"meta", {{"title", "Book " + std::to_string(i)}, {"author", ""}}}}).status,
              200);
    made.insert(book);
  }
  // The deleted book is the lowest id in string order, which leaves 501 books for the list.
  ASSERT_EQ(a.del("/api/books/" + *made.begin()).status, 200);
  made.erase(made.begin());

  std::set<std::string> listed;
  std::string after;
  int pages = 0;
  for (bool more = true; more && pages < 10; ++pages) {
    // The first request has no `after`; each later one passes the previous page's `next`.
    Reply page = a.get("/api/books" + (after.empty() ? "" : "?after=" + after));
    ASSERT_EQ(page.status, 200);
    EXPECT_LE(page.body["books"].size(), 500u);
    for (const json& b : page.body["books"]) EXPECT_TRUE(listed.insert(b["id"]).second) << "listed twice";
    more = page.body.value("more", false);
    if (more) after = page.body["next"];
  }
  // 501 books at no more than 500 per page take exactly 2 pages; the cap of 10 only bounds the
  // loop.
  EXPECT_EQ(pages, 2);
  EXPECT_EQ(listed, made);
}

}  // namespace
}  // namespace tw::test
