// Devices watching an account hear of every accepted change of it over a
// stream of server-sent events: the book and its number, never the text.
#include <filesystem>
#include <vector>

#include "base64url.h"
#include "crypto.h"
#include "event_stream.h"
#include "limited_service.h"
#include "service_fixture.h"
#include "service_process.h"

namespace tw::test {
namespace {

// Builds a sync item for a chapter; baseSeq 0 means the item is sent without an earlier version to
// build on.
json chapter(const std::string& id, const std::string& body, std::int64_t base_seq = 0) {
  return {{"id", id}, {"kind", "chapter"}, {"title", ""}, {"body", body}, {"baseSeq", base_seq}};
}

// Sends one chapter of a book; returns the book's new cursor.
std::int64_t send_chapter(Device& device, const std::string& book, const std::string& body) {
  // Always syncs from cursor 0 with one chapter under a new random id. A non-200 reply is recorded
  // as a test failure, but the function still returns, with cursor 0 when the reply has none.
  Reply r = device.post("/api/books/" + book + "/sync", {{"cursor", 0}, {"items", {chapter(random_uuid(), body)}}});
  EXPECT_EQ(r.status, 200) << r.body.dump();
  return r.body.value("cursor", std::int64_t{0});
}

// A PKCE pair: the challenge is the base64url SHA-256 of a random 48-character verifier.
struct Pkce {
  std::string verifier = random_token(48);
  std::string challenge = base64url_encode(sha256(verifier));
};

class EventsTest : public ServiceTest {
 protected:
  // A second device of the same account, signed in with the same passkey.
  Device second_device() {
    // A fresh device signs in with the fixture's passkey, so it belongs to the same account as any
    // device signed in with passkey_.
    Device d = device();
    EXPECT_EQ(d.sign_in(passkey_), 200);
    return d;
  }
  SoftAuthenticator passkey_;
};

TEST_P(EventsTest, AWatchingDeviceHearsEachChangeOfItsAccountAndNeverTheText) {
  Device a = signed_in_device(passkey_);
  Device b = second_device();
  SoftAuthenticator stranger_key;
  Device stranger = signed_in_device(stranger_key);

  EventStream stream(service_->port(), a);
  // The head must declare an event stream and turn off proxy buffering; the first event, hello,
  // carries the account's current sequence number.
  ASSERT_EQ(stream.status(), 200) << stream.head();
  EXPECT_NE(stream.head().find("text/event-stream"), std::string::npos);
  EXPECT_NE(stream.head().find("X-Accel-Buffering: no"), std::string::npos);
  auto hello = stream.next();
  ASSERT_TRUE(hello);
  ASSERT_EQ(hello->name, "hello");
  const std::int64_t start = hello->data["seq"];

  // Another account's change is not this stream's; the next event is the own account's.
  send_chapter(stranger, random_uuid(), "not yours");
  // The stranger's change comes first, so getting this device's change as the next "change" event
  // shows the stranger's was not delivered.
  const std::string book = random_uuid();
  std::int64_t cursor = send_chapter(b, book, "secret words of the second device");
  auto change = stream.next("change");
  ASSERT_TRUE(change) << stream.seen();
  // The event holds only the book id and the same sequence number the sync returned as its cursor.
  EXPECT_EQ(change->data, (json{{"book", book}, {"seq", cursor}}));
  EXPECT_GT(cursor, start);

  // Details alone, and the book's deletion, are changes too.
  Reply meta = b.post("/api/books/" + book + "/sync",
                      {{"cursor", cursor}, {"meta", {{"title", "New title"}, {"author", ""}}}, {"items", json::array()}});
  // A sync that changes only the title, with no items, still produces a change event carrying the
  // new cursor.
  ASSERT_EQ(meta.status, 200);
  change = stream.next("change");
  ASSERT_TRUE(change);
  EXPECT_EQ(change->data["book"], book);
  EXPECT_EQ(change->data["seq"], meta.body["cursor"]);
  // Deleting the book produces a change with a higher number than the title change.
  ASSERT_EQ(b.del("/api/books/" + book).status, 200);
  change = stream.next("change");
  ASSERT_TRUE(change);
  EXPECT_EQ(change->data["book"], book);
  EXPECT_GT(change->data["seq"].get<std::int64_t>(), meta.body["cursor"].get<std::int64_t>());

  // seen() holds everything the stream has delivered; none of the chapter texts or the new title
  // may appear in it.
  EXPECT_EQ(stream.seen().find("secret words"), std::string::npos);
  EXPECT_EQ(stream.seen().find("not yours"), std::string::npos);
  EXPECT_EQ(stream.seen().find("New title"), std::string::npos);
}

TEST_P(EventsTest, AStreamListsWhatTheDeviceMissedSinceItsCursorThenGoesLive) {
  Device a = signed_in_device(passkey_);
  const std::string first = random_uuid(), second = random_uuid();
  std::int64_t seen = send_chapter(a, first, "one");
  send_chapter(a, second, "two");
  std::int64_t latest_first = send_chapter(a, first, "three");

  // `since` is the cursor after the first chapter, so the stream must report what came later: the
  // second book and the first book's third chapter.
  EventStream stream(service_->port(), a, "since=" + std::to_string(seen));
  auto hello = stream.next();
  ASSERT_TRUE(hello && hello->name == "hello");
  // hello carries the latest number overall, which here is the first book's last change.
  EXPECT_EQ(hello->data["seq"], latest_first);
  // One event per book, its latest number, oldest first; the first book's
  // change at `seen` is the device's own.
  auto missed_second = stream.next();
  auto missed_first = stream.next();
  ASSERT_TRUE(missed_second && missed_first);
  EXPECT_EQ(missed_second->data["book"], second);
  EXPECT_EQ(missed_first->data, (json{{"book", first}, {"seq", latest_first}}));

  // After the backlog, the same stream reports new changes as they happen.
  std::int64_t live = send_chapter(a, second, "four");
  auto change = stream.next("change");
  ASSERT_TRUE(change);
  EXPECT_EQ(change->data, (json{{"book", second}, {"seq", live}}));
}

TEST_P(EventsTest, StreamsTellHowManyOtherDevicesWatchAndTheAccountsOldestGivesWayPastTen) {
  Device a = signed_in_device(passkey_);
  auto first = std::make_unique<EventStream>(service_->port(), a);
  auto hello = first->next();
  ASSERT_TRUE(hello);
  // `watchers` counts the account's other streams, so the first stream sees 0.
  EXPECT_EQ(hello->data["watchers"], 0);
  {
    EventStream second(service_->port(), a);
    EXPECT_EQ(second.next()->data["watchers"], 1);
    auto told = first->next("watchers");
    ASSERT_TRUE(told);
    EXPECT_EQ(told->data["watchers"], 1);
  }
  auto gone = first->next("watchers");
  ASSERT_TRUE(gone);
  EXPECT_EQ(gone->data["watchers"], 0);

  // Nine more plus the first make ten open streams, which is the most the account keeps.
  std::vector<std::unique_ptr<EventStream>> more;
  for (int i = 0; i < 9; ++i) {
    more.push_back(std::make_unique<EventStream>(service_->port(), a));
    ASSERT_TRUE(more.back()->next("hello"));
  }
  // The eleventh: the oldest is told why and ends; the others stay.
  EventStream eleventh(service_->port(), a);
  auto full = eleventh.next("hello");
  ASSERT_TRUE(full);
  // Nine others, because the oldest gives way to the eleventh.
  EXPECT_EQ(full->data["watchers"], 9);
  auto closed = first->next("closed");
  ASSERT_TRUE(closed);
  EXPECT_EQ(closed->data["reason"], "replaced");
  // After the closed event, the replaced stream must end within 30 seconds.
  EXPECT_TRUE(first->ended_within(std::chrono::seconds(30)));
  // The streams that were not replaced still hear changes.
  send_chapter(a, random_uuid(), "still heard");
  EXPECT_TRUE(more.front()->next("change"));
  EXPECT_TRUE(eleventh.next("change"));
}

TEST_P(EventsTest, OnlyASignedInDeviceMayWatchAndTheDesktopWatchesWithItsToken) {
  Device nobody = device();
  EventStream refused(service_->port(), nobody);
  EXPECT_EQ(refused.status(), 401);

  Device browser = signed_in_device(passkey_);
  // A negative cursor is refused with 400 before the stream begins.
  EventStream bad_cursor(service_->port(), browser, "since=-1");
  EXPECT_EQ(bad_cursor.status(), 400);

  Pkce pkce;
  // The signed-in browser requests a code bound to the PKCE challenge. The desktop exchanges that
  // code plus the verifier for a bearer token, and its stream then authenticates with the token
  // rather than a cookie.
  Reply code = browser.post("/api/auth/desktop/code", {{"challenge", pkce.challenge}});
  Device desktop = device();
  Reply token = desktop.post("/api/auth/desktop/token", {{"code", code.body["code"]}, {"verifier", pkce.verifier}});
  ASSERT_EQ(token.status, 200);
  desktop.bearer = token.body["token"];
  // The desktop window's page calls from its own origin, which may read the stream.
  desktop.origin = "tomewright://app";
  EventStream stream(service_->port(), desktop);
  ASSERT_EQ(stream.status(), 200);
  // The reply names the app origin as allowed to read the stream.
  EXPECT_NE(stream.head().find("Access-Control-Allow-Origin: tomewright://app"), std::string::npos) << stream.head();
  ASSERT_TRUE(stream.next("hello"));
  const std::string book = random_uuid();
  send_chapter(browser, book, "from the browser");
  auto change = stream.next("change");
  ASSERT_TRUE(change);
  EXPECT_EQ(change->data["book"], book);
}

TEST_P(EventsTest, ADeviceThatReconnectsAfterTheServiceRestartsMissesNoChange) {
  // A database of the test's own, which outlives the first service.
  char folder[] = "/tmp/tw-events-restart-XXXXXX";
  // mkdtemp replaces the X characters in place, so `folder` then names the directory it created;
  // the directory is removed at the end.
  ASSERT_TRUE(mkdtemp(folder));
  const std::string database = fresh_database(GetParam(), folder);
  // The fixture's service is replaced with one on this database, so accounts, sessions and numbers
  // outlive a restart.
  service_ = std::make_unique<TestService>(TestServiceOptions{.database = database});
  Device a = signed_in_device(passkey_);
  std::int64_t last_seen;
  {
    EventStream stream(service_->port(), a);
    auto hello = stream.next("hello");
    ASSERT_TRUE(hello);
    last_seen = hello->data["seq"];
    // Stopping the service must end the open stream.
    service_.reset();
    EXPECT_TRUE(stream.ended_within(std::chrono::seconds(30)));
  }
  // Changes land while the device is away, on the service started again.
  service_ = std::make_unique<TestService>(TestServiceOptions{.database = database});
  // The second device signs in on the restarted service.
  Device b = Device(service_->port());
  ASSERT_EQ(b.sign_in(passkey_), 200);
  const std::string book = random_uuid();
  std::int64_t cursor = send_chapter(b, book, "while away");
  Device back(service_->port());
  // The restarted service accepts the cookie issued before the restart, which shows the session is
  // kept in the database.
  back.cookie = a.cookie;
  // Resuming from the last number seen before the restart, the first event after hello is the
  // change made while the device was away.
  EventStream again(service_->port(), back, "since=" + std::to_string(last_seen));
  ASSERT_TRUE(again.next("hello"));
  auto change = again.next();
  ASSERT_TRUE(change);
  EXPECT_EQ(change->data, (json{{"book", book}, {"seq", cursor}}));
  // The service is stopped before its database folder is deleted.
  service_.reset();
  std::filesystem::remove_all(folder);
}

TW_BOTH_ENGINES(EventsTest);

TEST(EventsAcrossPrograms, AStreamOnOneProgramHearsChangesCommittedThroughAnother) {
  std::string database;
  // A failure to create the database becomes a test failure with its message.
  try {
    database = fresh_database("postgres", "/tmp");
  } catch (const std::exception& e) {
    FAIL() << e.what();
  }
  // Each program is started on the same Postgres database, with port 0 so each picks its own port;
  // wait_for_port reports which port it chose.
  auto start = [&] {
    return std::make_unique<ServiceProcess>(
        ACCOUNT_PROGRAM, std::vector<std::string>{"--db", database, "--listen", "127.0.0.1:0", "--origin", test_origin,
                                                  "--db-connections", "2"});
  };
  auto first = start(), second = start();
  int watched_port = first->wait_for_port(), writing_port = second->wait_for_port();
  SoftAuthenticator passkey;
  Device watcher(watched_port);
  watcher.create_account(passkey);
  Device writer(writing_port);
  // The writer reuses the watcher's cookie on the other program, so both act for one account.
  writer.cookie = watcher.cookie;

  EventStream stream(watched_port, watcher);
  ASSERT_TRUE(stream.next("hello"));
  // The test checks three changes in a row, each one committed through the second program and
  // heard by a stream on the first.
  for (int i = 0; i < 3; ++i) {
    const std::string book = random_uuid();
    std::int64_t cursor = send_chapter(writer, book, "through the other program");
    auto change = stream.next("change");
    ASSERT_TRUE(change) << stream.seen();
    EXPECT_EQ(change->data, (json{{"book", book}, {"seq", cursor}}));
  }
}

TEST(EventsAndConnections, StreamsCountAgainstTheClientsConnectionCap) {
  LimitedService service({"--connections-per-address", "3"});
  SoftAuthenticator passkey;
  Device account(service.port());
  {
    Device signing_up(service.port());
    signing_up.create_account(passkey);
    account.cookie = signing_up.cookie;
  }
  // The sign-up's connection is given back once the service sees it closed.
  auto open_stream = [&] {
    // Keeps trying until a stream opens, because the sign-up's connection may still count against
    // the address. Only a refused connection, with status -1, may fail along the way.
    for (;;) {
      auto stream = std::make_unique<EventStream>(service.port(), account);
      if (stream->status() == 200) return stream;
      EXPECT_EQ(stream->status(), -1) << "only a refused connection may fail";
    }
  };
  std::vector<std::unique_ptr<EventStream>> streams;
  for (int i = 0; i < 3; ++i) {
    streams.push_back(open_stream());
    ASSERT_TRUE(streams.back()->next("hello"));
  }
  // With three streams open, the address's cap of three is full, so a fourth connection is closed
  // within 10 seconds.
  RawConnection fourth(service.port());
  EXPECT_TRUE(fourth.closed_within(std::chrono::seconds(10)));
  // Closing one stream gives its place back, so another stream can open.
  streams.pop_back();
  EXPECT_TRUE(open_stream()->next("hello"));
}

}  // namespace
}  // namespace tw::test
