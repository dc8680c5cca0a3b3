// Library sync between devices of one account, as the workspace speaks it.
#include <set>
#include <thread>

#include "crypto.h"
#include "kept_bodies.h"
#include "library_sync_request.h"
#include "service_fixture.h"

namespace tw::test {
namespace {

json chapter(const std::string& id, const std::string& body, std::int64_t base_seq, const char* kind = "chapter") {
  return {{"id", id}, {"kind", kind}, {"title", ""}, {"body", body}, {"baseSeq", base_seq}};
}

json deletion(const std::string& id, std::int64_t base_seq) {
  return {{"id", id}, {"kind", "chapter"}, {"title", ""}, {"body", ""}, {"baseSeq", base_seq}, {"deleted", true}};
}

// One device's copy of one book: its cursor and the seq of each item it holds.
struct Replica {
  explicit Replica(Device& device, std::string book = random_uuid()) : device(device), book(std::move(book)) {}

  Device& device;
  std::string book;
  std::int64_t cursor = 0;
  std::map<std::string, std::int64_t> seqs;
  std::map<std::string, std::string> bodies;

  Reply exchange(json items, json extra = json::object()) {
    json body = {{"cursor", cursor}};
    for (auto& [k, v] : extra.items()) body[k] = v;
    body["items"] = std::move(items);
    Reply r = device.post("/api/books/" + book + "/sync", body);
    if (r.status != 200) return r;
    for (auto& [id, seq] : r.body["accepted"].items()) seqs[id] = seq;
    for (const json& i : r.body["items"]) {
      seqs[i["id"]] = i["seq"];
      if (i.value("deleted", false)) bodies.erase(i["id"]);
      else bodies[i["id"]] = i["body"];
    }
    cursor = r.body["cursor"];
    return r;
  }
};

class SyncTest : public ServiceTest {
 protected:
  // Two devices signed in to one account, each with its copy of one new book.
  void two_devices() {
    a_.emplace(signed_in_device(passkey_));
    b_.emplace(device());
    ASSERT_EQ(b_->sign_in(passkey_), 200);
    on_a_.emplace(Replica{*a_});
    on_b_.emplace(Replica{*b_, on_a_->book});
  }

  SoftAuthenticator passkey_;
  std::optional<Device> a_, b_;
  std::optional<Replica> on_a_, on_b_;
};
TW_BOTH_ENGINES(SyncTest);

TEST_P(SyncTest, ABookMadeOnOneDeviceReachesTheOther) {
  two_devices();
  Device &b = *b_;
  Replica &on_a = *on_a_, &on_b = *on_b_;
  json meta = {{"title", "Kitap"}, {"author", "Ada"}, {"contact", "1 Quay Street\nada@example.org"}, {"genre", "roman"}};
  Reply first = on_a.exchange({chapter("c1", "# One\n", 0), chapter("s1", "scene", 0, "scene"), chapter("p1", "", 0, "part")},
                              {{"meta", meta}, {"order", {"p1", "c1", "s1"}}});
  ASSERT_EQ(first.status, 200) << first.body;
  EXPECT_EQ(first.body["accepted"].size(), 3u);
  EXPECT_TRUE(first.body["items"].empty()) << "a device is not sent back what it just sent";
  EXPECT_TRUE(first.body["conflicts"].empty());
  EXPECT_FALSE(first.body.contains("metadataConflicts"));

  Reply listed = b.get("/api/books");
  ASSERT_EQ(listed.body["books"].size(), 1u);
  EXPECT_EQ(listed.body["books"][0], json({{"id", on_a.book}, {"title", "Kitap"}, {"author", "Ada"}}));

  Reply pulled = on_b.exchange(json::array());
  EXPECT_EQ(pulled.body["items"].size(), 3u);
  EXPECT_EQ(on_b.bodies["c1"], "# One\n");
  EXPECT_EQ(pulled.body["meta"], meta);
  EXPECT_EQ(pulled.body["order"], json({"p1", "c1", "s1"}));
  EXPECT_EQ(pulled.body["items"][1]["kind"], "scene");
  EXPECT_EQ(pulled.body["cursor"], first.body["cursor"]);
  EXPECT_TRUE(on_b.exchange(json::array()).body["items"].empty()) << "nothing new after the cursor";
}

TEST_P(SyncTest, EditsOnBothSidesOfOneItemConflictAndLoseNeitherText) {
  two_devices();
  Replica &on_a = *on_a_, &on_b = *on_b_;
  on_a.exchange({chapter("c1", "base", 0)});
  on_b.exchange(json::array());
  std::int64_t base = on_b.seqs["c1"];

  ASSERT_EQ(on_a.exchange({chapter("c1", "text of A", base)}).body["accepted"].size(), 1u);
  Reply clash = on_b.exchange({chapter("c1", "text of B", base)});
  EXPECT_EQ(clash.body["conflicts"], json::array({{{"id", "c1"}}}));
  EXPECT_TRUE(clash.body["accepted"].empty());
  ASSERT_EQ(clash.body["items"].size(), 1u);
  EXPECT_EQ(clash.body["items"][0]["body"], "text of A");

  // B keeps its text in its history and may send it again on the new base.
  Reply resent = on_b.exchange({chapter("c1", "text of B", on_b.seqs["c1"])});
  EXPECT_EQ(resent.body["accepted"].size(), 1u);
  on_a.exchange(json::array());
  EXPECT_EQ(on_a.bodies["c1"], "text of B");

  // The same text from both sides is no conflict.
  std::int64_t old = on_a.seqs["c1"];
  on_a.exchange({chapter("c1", "same", old)});
  EXPECT_TRUE(on_b.exchange({chapter("c1", "same", old)}).body["conflicts"].empty());
}

TEST_P(SyncTest, EditsOfDifferentParagraphsOnAnOlderBaseAreMerged) {
  two_devices();
  Replica &on_a = *on_a_, &on_b = *on_b_;
  on_a.exchange({chapter("c1", "# One\n\nFirst paragraph.\n\nMiddle.\n\nLast paragraph.\n", 0)});
  on_b.exchange(json::array());
  std::int64_t base = on_b.seqs["c1"];

  on_a.exchange({chapter("c1", "# One\n\nFirst paragraph, by A.\n\nMiddle.\n\nLast paragraph.\n", base)});
  Reply merged = on_b.exchange({chapter("c1", "# One\n\nFirst paragraph.\n\nMiddle.\n\nLast paragraph, by B.\n", base)});
  const std::string both = "# One\n\nFirst paragraph, by A.\n\nMiddle.\n\nLast paragraph, by B.\n";
  EXPECT_TRUE(merged.body["conflicts"].empty()) << merged.body;
  ASSERT_EQ(merged.body["accepted"].count("c1"), 1u) << merged.body;
  ASSERT_EQ(merged.body["items"].size(), 1u) << "the sender is given the merged text";
  EXPECT_EQ(merged.body["items"][0]["body"], both);
  EXPECT_EQ(merged.body["items"][0]["seq"], merged.body["accepted"]["c1"]);
  on_a.exchange(json::array());
  EXPECT_EQ(on_a.bodies["c1"], both);

  // The merged text is the new base: the next edit on it is taken as it is.
  Reply next = on_a.exchange({chapter("c1", both + "More.\n", on_a.seqs["c1"])});
  EXPECT_EQ(next.body["accepted"].count("c1"), 1u);
}

TEST_P(SyncTest, TextsBeyondTheMergeBoundsKeepBothSidesAsAConflict) {
  two_devices();
  Replica &on_a = *on_a_, &on_b = *on_b_;
  // Many short lines: merge work grows with lines, and a hostile text has millions.
  std::string lines;
  for (int i = 0; i < 25'000; ++i) lines += "ab\n";
  on_a.exchange({chapter("c1", lines, 0)});
  on_b.exchange(json::array());
  std::int64_t base = on_b.seqs["c1"];
  on_a.exchange({chapter("c1", "first\n" + lines, base)});
  Reply clash = on_b.exchange({chapter("c1", lines + "last\n", base)});
  EXPECT_EQ(clash.body["conflicts"], json::array({{{"id", "c1"}}})) << "different lines, but too many to merge";
  ASSERT_EQ(clash.body["items"].size(), 1u);
  EXPECT_EQ(clash.body["items"][0]["body"], "first\n" + lines);
}

TEST_P(SyncTest, OverlappingEditsDeletionsAndForgottenBasesStillConflict) {
  two_devices();
  Replica &on_a = *on_a_, &on_b = *on_b_;
  on_a.exchange({chapter("c1", "one\n\ntwo\n", 0), chapter("c2", "keep\n\nme\n", 0), chapter("c3", "x\n\ny\n", 0)});
  on_b.exchange(json::array());
  std::int64_t c1 = on_b.seqs["c1"], c2 = on_b.seqs["c2"], c3 = on_b.seqs["c3"];

  // The same line changed on both sides.
  on_a.exchange({chapter("c1", "one by A\n\ntwo\n", c1)});
  Reply same_line = on_b.exchange({chapter("c1", "one by B\n\ntwo\n", c1)});
  EXPECT_EQ(same_line.body["conflicts"], json::array({{{"id", "c1"}}}));
  EXPECT_EQ(on_b.bodies["c1"], "one by A\n\ntwo\n");

  // A deletion is never merged with an edit.
  on_a.exchange({chapter("c2", "keep\n\nme, edited\n", c2)});
  EXPECT_EQ(on_b.exchange({deletion("c2", c2)}).body["conflicts"], json::array({{{"id", "c2"}}}));

  // A base older than the kept texts: the plain conflict rule.
  std::int64_t seq = on_a.seqs["c3"];
  for (int i = 0; i < kept_bodies_per_item; ++i) {
    on_a.exchange({chapter("c3", "x" + std::to_string(i) + "\n\ny\n", seq)});
    seq = on_a.seqs["c3"];
  }
  Reply stale = on_b.exchange({chapter("c3", "x\n\ny by B\n", c3)});
  EXPECT_EQ(stale.body["conflicts"], json::array({{{"id", "c3"}}}));
}

TEST_P(SyncTest, DeletionsTravelAndConflictWithEdits) {
  two_devices();
  Replica &on_a = *on_a_, &on_b = *on_b_;
  on_a.exchange({chapter("c1", "one", 0), chapter("c2", "two", 0), chapter("c3", "three", 0)});
  on_b.exchange(json::array());

  on_a.exchange({deletion("c1", on_a.seqs["c1"])});
  Reply got = on_b.exchange(json::array());
  ASSERT_EQ(got.body["items"].size(), 1u);
  EXPECT_EQ(got.body["items"][0]["deleted"], true);
  EXPECT_EQ(on_b.bodies.count("c1"), 0u);

  // A deletion of an item changed elsewhere is refused; the item comes back.
  on_a.exchange({chapter("c2", "two, edited", on_a.seqs["c2"])});
  Reply refused = on_b.exchange({deletion("c2", on_a.seqs["c2"] - 1)});
  EXPECT_EQ(refused.body["conflicts"], json::array({{{"id", "c2"}}}));
  EXPECT_EQ(on_b.bodies["c2"], "two, edited");

  // An edit of an item deleted elsewhere brings it back rather than looping,
  // and the book's order comes with it, so the deleting device puts it back
  // in its place instead of at the end.
  on_a.exchange(json::array(), {{"order", {"c2", "c3"}}});
  on_b.exchange(json::array());
  on_a.exchange({deletion("c3", on_a.seqs["c3"])});
  Reply revived = on_b.exchange({chapter("c3", "three, kept", on_b.seqs["c3"])});
  EXPECT_EQ(revived.body["accepted"].count("c3"), 1u);
  Reply back = on_a.exchange(json::array());
  EXPECT_EQ(on_a.bodies["c3"], "three, kept");
  EXPECT_EQ(back.body["order"], json({"c2", "c3"}));

  // An order the deleting device sent without the item names it again, at
  // the end, so every device puts it in one place.
  on_a.exchange({deletion("c2", on_a.seqs["c2"])}, {{"order", {"c3"}}});
  on_b.exchange({chapter("c2", "two, kept", on_b.seqs["c2"])});
  EXPECT_EQ(on_a.exchange(json::array()).body["order"], json({"c3", "c2"}));
}

// A device sending again what it holds (after a restore of the service)
// re-sends items it never changed; a later text or a deletion from another
// device stands over them, and nothing new is numbered for them.
TEST_P(SyncTest, CopiesSentAgainUnchangedLeaveLaterTextsAndDeletionsStanding) {
  two_devices();
  Replica &on_a = *on_a_, &on_b = *on_b_;
  on_a.exchange({chapter("c1", "one", 0), chapter("c2", "two", 0), chapter("c3", "three\n", 0), chapter("c4", "four", 0)});
  on_b.exchange(json::array());
  const std::map<std::string, std::int64_t> b_had = on_b.seqs;

  on_a.exchange({deletion("c1", on_a.seqs["c1"])});
  on_a.exchange({chapter("c2", "two, edited", on_a.seqs["c2"])});
  on_a.exchange({chapter("c3", "three\n\nand more\n", on_a.seqs["c3"])});
  const std::int64_t a_cursor = on_a.cursor;

  auto unchanged = [](json item) {
    item["unchanged"] = true;
    return item;
  };
  on_b.cursor = 0;
  Reply resent = on_b.exchange({unchanged(chapter("c1", "one", b_had.at("c1"))), unchanged(chapter("c2", "two", b_had.at("c2"))),
                                // As a device that predates the flag sends it: merged, and the merge adds nothing.
                                chapter("c3", "three\n", b_had.at("c3")),
                                // In the trash on the device for a deletion this copy does not hold: it stays as it is.
                                [&] {
                                  json trashed = unchanged(chapter("c4", "four", b_had.at("c4")));
                                  trashed["trashed"] = true;
                                  return trashed;
                                }()});
  ASSERT_EQ(resent.status, 200);
  EXPECT_EQ(resent.body["conflicts"], json::array());
  EXPECT_EQ(resent.body["accepted"].count("c1"), 0u) << "the deletion stands";
  EXPECT_EQ(on_b.bodies.count("c1"), 0u);
  EXPECT_EQ(on_b.bodies["c2"], "two, edited");
  EXPECT_EQ(on_b.bodies["c3"], "three\n\nand more\n");
  EXPECT_EQ(on_b.seqs["c3"], on_a.seqs["c3"]);
  EXPECT_EQ(resent.body["accepted"].count("c4"), 0u);
  EXPECT_EQ(on_b.seqs["c4"], b_had.at("c4"));
  // Nothing changed on the service: the other device has nothing to pull.
  Reply pulled = on_a.exchange(json::array());
  EXPECT_EQ(pulled.body["items"], json::array());
  EXPECT_EQ(on_a.cursor, a_cursor);
}

TEST_P(SyncTest, DetailsAndOrderChangedElsewhereConflict) {
  two_devices();
  Device &a = *a_;
  Replica &on_a = *on_a_, &on_b = *on_b_;
  json meta = {{"title", "T"}, {"author", "A"}};
  on_a.exchange({chapter("c1", "1", 0), chapter("c2", "2", 0)}, {{"meta", meta}, {"order", {"c1", "c2"}}});
  on_b.exchange(json::array());

  json meta_a = {{"title", "T by A"}, {"author", "A"}, {"contact", "A's lines"}, {"lang", "tr"}};
  on_a.exchange(json::array(), {{"meta", meta_a}, {"order", {"c2", "c1"}}});
  Reply clash = on_b.exchange(json::array(), {{"meta", {{"title", "T by B"}, {"author", "B"}}}, {"order", {"c1", "c2"}}});
  EXPECT_EQ(clash.body["metadataConflicts"], json({"meta", "order"}));
  EXPECT_EQ(clash.body["meta"], meta_a);
  EXPECT_EQ(clash.body["order"], json({"c2", "c1"}));

  // "Apply my change" sends the kept version again, from the new cursor.
  Reply applied = on_b.exchange(json::array(), {{"meta", {{"title", "T by B"}, {"author", "B"}}}});
  EXPECT_FALSE(applied.body.contains("metadataConflicts"));
  EXPECT_EQ(a.get("/api/books").body["books"][0]["title"], "T by B");
}

TEST_P(SyncTest, AWholeBooksTrashAndRestoreTravelAndTheLaterDeviceAgrees) {
  two_devices();
  Replica &on_a = *on_a_, &on_b = *on_b_;
  on_a.exchange({chapter("c1", "words", 0)}, {{"meta", {{"title", "T"}, {"author", ""}}}});
  EXPECT_FALSE(on_b.exchange(json::array()).body.contains("trashed")) << "a book never trashed says nothing of it";

  Reply binned = on_a.exchange(json::array(), {{"trashed", true}});
  ASSERT_EQ(binned.status, 200) << binned.body;
  EXPECT_FALSE(binned.body.contains("trashed")) << "the sender is not told its own change";
  EXPECT_EQ(on_b.exchange(json::array()).body["trashed"], true);
  EXPECT_FALSE(on_b.exchange(json::array()).body.contains("trashed")) << "told once, as of its cursor";
  Replica fresh{*b_, on_a.book};
  EXPECT_EQ(fresh.exchange(json::array()).body["trashed"], true) << "a device new to the book learns it";

  // A device that has not seen the trashing restores on an older cursor: the
  // service's state stands and comes back to it.
  std::int64_t seen = on_b.cursor;
  on_b.exchange(json::array(), {{"trashed", false}});
  EXPECT_EQ(on_a.exchange(json::array()).body["trashed"], false);
  on_a.cursor = seen;
  Reply late = on_a.exchange(json::array(), {{"trashed", true}});
  EXPECT_EQ(late.body["trashed"], false);
  EXPECT_TRUE(late.body["accepted"].empty());

  // A device that predates the flag changes nothing by leaving it out.
  on_b.exchange({chapter("c1", "more words", on_b.seqs["c1"])});
  EXPECT_FALSE(on_a.exchange(json::array()).body.contains("trashed"));
  EXPECT_EQ(on_a.exchange(json::array(), {{"trashed", "yes"}}).status, 400);
}

TEST_P(SyncTest, ContactLinesOutliveDetailsFromADeviceThatDoesNotKnowThem) {
  two_devices();
  Replica &on_a = *on_a_, &on_b = *on_b_;
  on_a.exchange({chapter("c1", "1", 0)}, {{"meta", {{"title", "T"}, {"author", "A"}, {"contact", "1 Quay Street"}}}});
  on_b.exchange(json::array());

  // An older device renames the book and sends its details without contact lines.
  Reply renamed = on_b.exchange(json::array(), {{"meta", {{"title", "T2"}, {"author", "A"}}}});
  ASSERT_EQ(renamed.status, 200) << renamed.body;
  EXPECT_FALSE(renamed.body.contains("metadataConflicts"));
  EXPECT_EQ(on_a.exchange(json::array()).body["meta"], json({{"title", "T2"}, {"author", "A"}, {"contact", "1 Quay Street"}}));

  // Cleared lines travel as empty ones.
  on_a.exchange(json::array(), {{"meta", {{"title", "T2"}, {"author", "A"}, {"contact", ""}}}});
  EXPECT_EQ(on_b.exchange(json::array()).body["meta"]["contact"], "");
}

json with_target(json item, json target) {
  item["target"] = std::move(target);
  return item;
}

TEST_P(SyncTest, ChapterTargetsTravelAndOutliveDevicesThatDoNotKnowThem) {
  two_devices();
  Replica &on_a = *on_a_, &on_b = *on_b_;
  ASSERT_EQ(on_a.exchange({with_target(chapter("c1", "one", 0), 3000), chapter("c2", "two", 0)}).status, 200);
  Reply pulled = on_b.exchange(json::array());
  ASSERT_EQ(pulled.body["items"].size(), 2u);
  EXPECT_EQ(pulled.body["items"][0]["target"], 3000);
  EXPECT_FALSE(pulled.body["items"][1].contains("target")) << "no target is no member";

  // A device older than targets edits the chapter: the target stays.
  on_b.exchange({chapter("c1", "one, edited", on_b.seqs["c1"])});
  EXPECT_EQ(on_a.exchange(json::array()).body["items"][0]["target"], 3000);
  // Resending the same text with the same target is no change; 0 takes the target away.
  Reply same = on_a.exchange({with_target(chapter("c1", "one, edited", on_a.seqs["c1"]), 3000)});
  EXPECT_EQ(same.body["accepted"]["c1"], on_a.seqs["c1"]);
  on_a.exchange({with_target(chapter("c1", "one, edited", on_a.seqs["c1"]), 0)});
  EXPECT_FALSE(on_b.exchange(json::array()).body["items"][0].contains("target"));

  for (json bad : {json(-1), json(1.5), json("3000"), json(max_chapter_target + 1)})
    EXPECT_EQ(on_a.exchange({with_target(chapter("c2", "two", on_a.seqs["c2"]), bad)}).status, 400) << bad;
}

TEST_P(SyncTest, AMergeKeepsTheTargetOfTheSideThatChangedIt) {
  two_devices();
  Replica &on_a = *on_a_, &on_b = *on_b_;
  const std::string base_text = "# One\n\nFirst.\n\nMiddle.\n\nLast.\n";
  on_a.exchange({with_target(chapter("c1", base_text, 0), 3000)});
  on_b.exchange(json::array());
  std::int64_t base = on_b.seqs["c1"];

  // B sets a new target; A, on the older base, edits the text and still holds the old target.
  on_b.exchange({with_target(chapter("c1", base_text, base), 5000)});
  Reply merged = on_a.exchange({with_target(chapter("c1", "# One\n\nFirst, by A.\n\nMiddle.\n\nLast.\n", base), 3000)});
  ASSERT_TRUE(merged.body["conflicts"].empty()) << merged.body;
  EXPECT_EQ(merged.body["items"][0]["target"], 5000);

  // Now A changes the target on an older base while B edited the text.
  base = on_a.seqs["c1"];
  on_b.exchange(json::array());
  on_b.exchange({with_target(chapter("c1", "# One\n\nFirst, by A.\n\nMiddle.\n\nLast, by B.\n", base), 5000)});
  Reply retargeted = on_a.exchange({with_target(chapter("c1", "# One\n\nFirst, by A.\n\nMiddle.\n\nLast.\n", base), 2000)});
  ASSERT_TRUE(retargeted.body["conflicts"].empty()) << retargeted.body;
  EXPECT_EQ(retargeted.body["items"][0]["target"], 2000);
  EXPECT_EQ(retargeted.body["items"][0]["body"], "# One\n\nFirst, by A.\n\nMiddle.\n\nLast, by B.\n");
}

TEST_P(SyncTest, ADeletedBookAnswers410) {
  SoftAuthenticator passkey;
  Device a = signed_in_device(passkey);
  Replica on_a{a};
  on_a.exchange({chapter("c1", "text", 0)}, {{"meta", {{"title", "Gone"}, {"author", ""}}}});
  EXPECT_EQ(a.del("/api/books/" + on_a.book).status, 200);
  EXPECT_EQ(on_a.exchange({chapter("c1", "more", on_a.seqs["c1"])}).status, 410);
  EXPECT_TRUE(a.get("/api/books").body["books"].empty());
  EXPECT_EQ(a.del("/api/books/" + on_a.book).status, 200) << "deleting again is no error";
  EXPECT_EQ(a.del("/api/books/" + random_uuid()).status, 200) << "nor is a book the service never had";
}

TEST_P(SyncTest, LibraryCallsNeedASession) {
  Device nobody = device();
  std::string book = random_uuid();
  EXPECT_EQ(nobody.get("/api/books").status, 401);
  EXPECT_EQ(nobody.del("/api/books/" + book).status, 401);
  EXPECT_EQ(nobody.post("/api/books/" + book + "/sync", {{"cursor", 0}, {"items", json::array()}}).status, 401);
}

TEST_P(SyncTest, AnotherAccountsIdsReadNothingAndChangeNothing) {
  SoftAuthenticator owner_key, other_key;
  Device owner = signed_in_device(owner_key);
  Device other = signed_in_device(other_key);
  Replica mine{owner};
  mine.exchange({chapter("c1", "private text", 0)}, {{"meta", {{"title", "Private"}, {"author", "O"}}}});

  Replica theirs{other, mine.book};
  Reply peek = theirs.exchange({chapter("c1", "overwrite", mine.seqs["c1"])});
  ASSERT_EQ(peek.status, 200);
  EXPECT_TRUE(peek.body["items"].empty());
  EXPECT_FALSE(peek.body.contains("meta"));
  EXPECT_EQ(other.del("/api/books/" + mine.book).status, 200);

  Reply check = Replica{owner, mine.book}.exchange(json::array());
  ASSERT_EQ(check.status, 200);
  ASSERT_EQ(check.body["items"].size(), 1u);
  EXPECT_EQ(check.body["items"][0]["body"], "private text");
  EXPECT_EQ(owner.get("/api/books").body["books"][0]["title"], "Private");
}

// Devices write at once through two service processes on one database while
// another reads with its cursor: every change must reach the reader, and
// sequence numbers are never handed out twice.
TEST_P(SyncTest, CursorsNeverSkipAChangeUnderConcurrentWritesThroughTwoServices) {
  TestService second({.database = service_->database()});
  SoftAuthenticator passkey;
  Device first = signed_in_device(passkey);
  std::string book = random_uuid();
  constexpr int writers = 4, rounds = 8;
  std::vector<std::map<std::string, std::int64_t>> accepted(writers);
  std::atomic<bool> done = false;
  std::vector<std::thread> threads;
  for (int w = 0; w < writers; ++w)
    threads.emplace_back([&, w] {
      Device d(w % 2 ? second.port() : service_->port());
      d.cookie = first.cookie;
      Replica r{d, book};
      for (int round = 0; round < rounds; ++round) {
        std::string id = std::to_string(w) + "-" + std::to_string(round % 3);
        r.exchange({chapter(id, "round " + std::to_string(round), r.seqs[id])});
        for (auto& [k, v] : r.seqs) accepted[w][k] = std::max(accepted[w][k], v);
      }
    });
  Device reader_device = device();
  reader_device.cookie = first.cookie;
  Replica reader{reader_device, book};
  std::set<std::int64_t> seen_cursors;
  std::thread reading([&] {
    while (!done) {
      std::int64_t before = reader.cursor;
      if (reader.exchange(json::array()).status == 200) {
        EXPECT_GE(reader.cursor, before);
      }
    }
  });
  for (auto& t : threads) t.join();
  done = true;
  reading.join();
  reader.exchange(json::array());

  std::map<std::string, std::int64_t> latest;
  std::set<std::int64_t> all_seqs;
  for (const auto& m : accepted)
    for (const auto& [id, seq] : m) latest[id] = std::max(latest[id], seq);
  for (const auto& [id, seq] : latest) {
    EXPECT_EQ(reader.seqs[id], seq) << id << " was skipped";
    EXPECT_TRUE(all_seqs.insert(seq).second) << "seq " << seq << " given twice";
  }
  EXPECT_EQ(latest.size(), static_cast<std::size_t>(writers * 3));
}

}  // namespace
}  // namespace tw::test
