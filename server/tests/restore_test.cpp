// A database restored from a backup: changes made afterwards still reach
// devices whose cursors ran past what the backup holds.
#include "crypto.h"
#include "database.h"
#include "restore.h"
#include "service_fixture.h"

namespace tw::test {
namespace {

class RestoreTest : public ServiceTest {};
TW_BOTH_ENGINES(RestoreTest);

json edit(const std::string& id, const std::string& body, std::int64_t base, std::int64_t cursor) {
  return {{"cursor", cursor}, {"items", {{{"id", id}, {"kind", "chapter"}, {"title", ""}, {"body", body}, {"baseSeq", base}}}}};
}

TEST_P(RestoreTest, ChangesAfterARestoreReachDevicesThatSawMoreThanTheBackup) {
  SoftAuthenticator passkey;
  Device a = signed_in_device(passkey);
  Device b = device();
  ASSERT_EQ(b.sign_in(passkey), 200);
  const std::string sync = "/api/books/" + random_uuid() + "/sync";
  ASSERT_EQ(a.post(sync, edit("c1", "kept by the backup", 0, 0)).status, 200);
  // The backup is taken here; B then sees changes the backup never holds.
  std::int64_t backed_up = 0;
  open_database(service_->database())->transact([&](Transaction& tx) {
    backed_up = tx.query_one("SELECT MAX(last_seq) FROM accounts", {})->integer(0);
  });
  for (int i = 0; i < 5; ++i) ASSERT_EQ(a.post(sync, edit("c" + std::to_string(i + 2), "lost", 0, 0)).status, 200);
  std::int64_t b_cursor = b.post(sync, {{"cursor", 0}, {"items", json::array()}}).body["cursor"];

  // Restoring the backup, as a copy of the database would.
  auto db = open_database(service_->database(), 1);
  db->transact([&](Transaction& tx) {
    tx.execute("DELETE FROM items WHERE seq > $1", {backed_up});
    tx.execute("UPDATE accounts SET last_seq = $1", {backed_up});
  });
  EXPECT_EQ(renumber_after_restore(*db), 1) << "the one account";

  Reply written = a.post(sync, edit("c9", "written after the restore", 0, 0));
  ASSERT_EQ(written.status, 200);
  EXPECT_GT(written.body["accepted"]["c9"].get<std::int64_t>(), b_cursor);
  Reply pulled = b.post(sync, {{"cursor", b_cursor}, {"items", json::array()}});
  ASSERT_EQ(pulled.body["items"].size(), 1u);
  EXPECT_EQ(pulled.body["items"][0]["body"], "written after the restore");
}

}  // namespace
}  // namespace tw::test
