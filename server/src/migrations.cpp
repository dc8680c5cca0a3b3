#include "migrations.h"

#include <utility>
#include <vector>

#include "clock.h"

namespace tw {
namespace {

struct Migration {
  int version;
  std::vector<const char*> statements;
  // Run after `statements`, on the engine named first: where the two SQL
  // dialects part (byte lengths of text).
  std::vector<std::pair<const char*, const char*>> engine_statements = {};
};

// Append new versions at the end; never edit one that has shipped.
const std::vector<Migration> migrations = {
    {1,
     {
         "CREATE TABLE accounts ("
         " id TEXT PRIMARY KEY,"
         " name TEXT NOT NULL,"
         " user_handle TEXT NOT NULL UNIQUE,"
         " last_seq BIGINT NOT NULL DEFAULT 0,"
         " created BIGINT NOT NULL)",

         "CREATE TABLE sessions ("
         " token_hash TEXT PRIMARY KEY,"
         " account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
         " kind TEXT NOT NULL,"
         " created BIGINT NOT NULL,"
         " expires BIGINT NOT NULL)",
         "CREATE INDEX sessions_by_account ON sessions(account_id)",
         "CREATE INDEX sessions_by_expiry ON sessions(expires)",

         "CREATE TABLE passkeys ("
         " credential_id TEXT PRIMARY KEY,"
         " account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
         " algorithm BIGINT NOT NULL,"
         " public_key TEXT NOT NULL,"
         " sign_count BIGINT NOT NULL,"
         " created BIGINT NOT NULL)",
         "CREATE INDEX passkeys_by_account ON passkeys(account_id)",

         "CREATE TABLE challenges ("
         " challenge TEXT PRIMARY KEY,"
         " purpose TEXT NOT NULL,"
         " account_id TEXT REFERENCES accounts(id) ON DELETE CASCADE,"
         " user_handle TEXT,"
         " name TEXT,"
         " expires BIGINT NOT NULL)",
         "CREATE INDEX challenges_by_expiry ON challenges(expires)",

         "CREATE TABLE recovery_codes ("
         " account_id TEXT PRIMARY KEY REFERENCES accounts(id) ON DELETE CASCADE,"
         " locator_hash TEXT NOT NULL UNIQUE,"
         " code_hash TEXT NOT NULL)",

         "CREATE TABLE failed_attempts ("
         " bucket TEXT NOT NULL,"
         " attempted BIGINT NOT NULL)",
         "CREATE INDEX failed_attempts_by_bucket ON failed_attempts(bucket, attempted)",
         "CREATE INDEX failed_attempts_by_time ON failed_attempts(attempted)",

         "CREATE TABLE google_links ("
         " subject TEXT PRIMARY KEY,"
         " account_id TEXT NOT NULL UNIQUE REFERENCES accounts(id) ON DELETE CASCADE)",

         "CREATE TABLE desktop_codes ("
         " code_hash TEXT PRIMARY KEY,"
         " account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
         " challenge TEXT NOT NULL,"
         " expires BIGINT NOT NULL)",
         "CREATE INDEX desktop_codes_by_expiry ON desktop_codes(expires)",

         "CREATE TABLE books ("
         " account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
         " id TEXT NOT NULL,"
         " deleted INTEGER NOT NULL DEFAULT 0,"
         " title TEXT NOT NULL DEFAULT '',"
         " author TEXT NOT NULL DEFAULT '',"
         " genre TEXT,"
         " lang TEXT,"
         " meta_seq BIGINT NOT NULL DEFAULT 0,"
         " item_order TEXT,"
         " order_seq BIGINT NOT NULL DEFAULT 0,"
         " PRIMARY KEY (account_id, id))",

         "CREATE TABLE items ("
         " account_id TEXT NOT NULL,"
         " book_id TEXT NOT NULL,"
         " id TEXT NOT NULL,"
         " kind TEXT NOT NULL,"
         " title TEXT NOT NULL,"
         " body TEXT NOT NULL,"
         " seq BIGINT NOT NULL,"
         " deleted INTEGER NOT NULL DEFAULT 0,"
         " PRIMARY KEY (account_id, book_id, id),"
         " FOREIGN KEY (account_id, book_id) REFERENCES books(account_id, id) ON DELETE CASCADE)",
         "CREATE INDEX items_by_change ON items(account_id, book_id, seq)",
     }},
    {2,
     {
         // Earlier texts of items, for merging edits made on an older base.
         "CREATE TABLE item_bodies ("
         " account_id TEXT NOT NULL,"
         " book_id TEXT NOT NULL,"
         " item_id TEXT NOT NULL,"
         " seq BIGINT NOT NULL,"
         " title TEXT NOT NULL,"
         " body TEXT NOT NULL,"
         " PRIMARY KEY (account_id, book_id, item_id, seq),"
         " FOREIGN KEY (account_id, book_id) REFERENCES books(account_id, id) ON DELETE CASCADE)",
         // Texts accepted before this version are the bases devices hold now.
         "INSERT INTO item_bodies (account_id, book_id, item_id, seq, title, body) "
         "SELECT account_id, book_id, id, seq, title, body FROM items WHERE deleted = 0",
     }},
    {3,
     {
         // The characters of text each account holds, kept as exchanges change it.
         "ALTER TABLE accounts ADD COLUMN text_chars BIGINT NOT NULL DEFAULT 0",
         "UPDATE accounts SET text_chars = (SELECT COALESCE(SUM(LENGTH(body) + LENGTH(title)), 0) FROM items "
         "WHERE items.account_id = accounts.id)",
         // PostgreSQL took the index by book and sequence number for lookups of one
         // item of a book it had no statistics for yet, and walked the whole book for
         // each: an exchange of a new book's thousands of items took minutes. Without
         // the book in it, the index serves only questions about sequence numbers.
         "DROP INDEX items_by_change",
         "CREATE INDEX items_by_account_change ON items(account_id, seq)",
     }},
    {4,
     {
         // The database's epoch: a random id made with it and replaced by each
         // restore, so that a device can tell its numbers come from another copy.
         "CREATE TABLE database_epoch (id TEXT PRIMARY KEY)",
         // For each epoch a restore ended, the last number each account had
         // handed out in the copy that was restored: a device's base at or
         // below it names a text that copy still holds.
         "CREATE TABLE epoch_ends ("
         " epoch TEXT NOT NULL,"
         " account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
         " last_seq BIGINT NOT NULL,"
         " PRIMARY KEY (epoch, account_id))",
         // In the book's trash on the device: recoverable, unlike a deletion.
         "ALTER TABLE items ADD COLUMN trashed INTEGER NOT NULL DEFAULT 0",
         // Bytes of title and body, so an answer can be cut into pages before
         // its texts are read.
         "ALTER TABLE items ADD COLUMN size BIGINT NOT NULL DEFAULT 0",
     },
     {
         {"sqlite", "UPDATE items SET size = LENGTH(CAST(title AS BLOB)) + LENGTH(CAST(body AS BLOB))"},
         {"postgres", "UPDATE items SET size = OCTET_LENGTH(title) + OCTET_LENGTH(body)"},
         // The account's running total, from here on in bytes.
         {"sqlite", "UPDATE accounts SET text_chars = (SELECT COALESCE(SUM(size), 0) FROM items "
                    "WHERE items.account_id = accounts.id)"},
         {"postgres", "UPDATE accounts SET text_chars = (SELECT COALESCE(SUM(size), 0) FROM items "
                      "WHERE items.account_id = accounts.id)"},
     }},
    {5,
     {
         // Each session is one signed-in device: what it is, and when it was last seen.
         "ALTER TABLE sessions ADD COLUMN device_id TEXT",
         "ALTER TABLE sessions ADD COLUMN description TEXT NOT NULL DEFAULT ''",
         "ALTER TABLE sessions ADD COLUMN last_seen BIGINT NOT NULL DEFAULT 0",
         "UPDATE sessions SET device_id = SUBSTR(token_hash, 1, 22), last_seen = created",
         // A device waiting for another one of the account to let it in.
         "CREATE TABLE device_requests ("
         " code_hash TEXT PRIMARY KEY,"
         " poll_hash TEXT NOT NULL UNIQUE,"
         " description TEXT NOT NULL,"
         " address TEXT NOT NULL,"
         " account_id TEXT REFERENCES accounts(id) ON DELETE CASCADE,"
         " created BIGINT NOT NULL,"
         " expires BIGINT NOT NULL)",
         "CREATE INDEX device_requests_by_expiry ON device_requests(expires)",
         // Why a device's session ended, so that the device can tell its writer.
         "CREATE TABLE ended_sessions ("
         " token_hash TEXT PRIMARY KEY,"
         " reason TEXT NOT NULL,"
         " ended BIGINT NOT NULL)",
         "CREATE INDEX ended_sessions_by_time ON ended_sessions(ended)",
     }},
    {6,
     {
         // When the session's holder last proved a passkey (0: never, as after
         // a recovery code): steps that widen who can sign in ask for a recent one.
         "ALTER TABLE sessions ADD COLUMN passkey_checked BIGINT NOT NULL DEFAULT 0",
     }},
    {7,
     {
         // A whole book in the trash on the devices, and the number of that
         // change: a book never flagged is not in the trash.
         "ALTER TABLE books ADD COLUMN trashed INTEGER NOT NULL DEFAULT 0",
         "ALTER TABLE books ADD COLUMN trash_seq BIGINT NOT NULL DEFAULT 0",
         // What added each passkey, so the account's list can name it.
         "ALTER TABLE passkeys ADD COLUMN description TEXT NOT NULL DEFAULT ''",
     }},
    {8,
     {
         // The writer's contact lines, one of the book's details.
         "ALTER TABLE books ADD COLUMN contact TEXT NOT NULL DEFAULT ''",
     }},
    {9,
     {
         // Each device's writing log: one row per entry, its latest state.
         "CREATE TABLE writing_log ("
         " account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
         " device_id TEXT NOT NULL,"
         " entry_id TEXT NOT NULL,"
         " end_time BIGINT NOT NULL,"
         " entry TEXT NOT NULL,"
         " size BIGINT NOT NULL,"
         " PRIMARY KEY (account_id, device_id, entry_id))",
     }},
    {10,
     {
         // Bytes of each kept text: the account's total counts everything
         // stored for it, kept texts and book details included.
         "ALTER TABLE item_bodies ADD COLUMN size BIGINT NOT NULL DEFAULT 0",
     },
     {
         {"sqlite", "UPDATE item_bodies SET size = LENGTH(CAST(title AS BLOB)) + LENGTH(CAST(body AS BLOB))"},
         {"postgres", "UPDATE item_bodies SET size = OCTET_LENGTH(title) + OCTET_LENGTH(body)"},
         {"sqlite", "UPDATE accounts SET text_chars = (SELECT COALESCE(SUM(size), 0) FROM items WHERE "
                    "items.account_id = accounts.id) + (SELECT COALESCE(SUM(size), 0) FROM item_bodies WHERE "
                    "item_bodies.account_id = accounts.id) + (SELECT COALESCE(SUM(COALESCE(LENGTH(CAST(title "
                    "AS BLOB)), 0) + COALESCE(LENGTH(CAST(author AS BLOB)), 0) + COALESCE(LENGTH(CAST(genre AS "
                    "BLOB)), 0) + COALESCE(LENGTH(CAST(lang AS BLOB)), 0) + COALESCE(LENGTH(CAST(item_order AS "
                    "BLOB)), 0) + COALESCE(LENGTH(CAST(contact AS BLOB)), 0)), 0) FROM books WHERE books.account_id = accounts.id)"
                     " + (SELECT COALESCE(SUM(size), 0) FROM writing_log WHERE writing_log.account_id = accounts.id)"},
         {"postgres", "UPDATE accounts SET text_chars = (SELECT COALESCE(SUM(size), 0) FROM items WHERE "
                    "items.account_id = accounts.id) + (SELECT COALESCE(SUM(size), 0) FROM item_bodies WHERE "
                    "item_bodies.account_id = accounts.id) + (SELECT "
                    "COALESCE(SUM(COALESCE(OCTET_LENGTH(title), 0) + COALESCE(OCTET_LENGTH(author), 0) + "
                    "COALESCE(OCTET_LENGTH(genre), 0) + COALESCE(OCTET_LENGTH(lang), 0) + "
                    "COALESCE(OCTET_LENGTH(item_order), 0) + COALESCE(OCTET_LENGTH(contact), 0)), 0) FROM books WHERE books.account_id = "
                    "accounts.id)"
                     " + (SELECT COALESCE(SUM(size), 0) FROM writing_log WHERE writing_log.account_id = accounts.id)"},
     }},
    {11,
     {
         // A chapter's word target (0: none), with each kept text too, so a
         // merge can tell which side changed it.
         "ALTER TABLE items ADD COLUMN target BIGINT NOT NULL DEFAULT 0",
         "ALTER TABLE item_bodies ADD COLUMN target BIGINT NOT NULL DEFAULT 0",
     }},
    {12,
     {
         // The last change an item took from a device of a lost copy of the
         // database (one restored away from under its devices): that copy's
         // epoch and the number the change was based on there, so that once
         // the item is deleted, an unchanged text sent again from the same
         // copy, at or below that number, leaves it deleted.
         "ALTER TABLE items ADD COLUMN lost_epoch TEXT",
         "ALTER TABLE items ADD COLUMN lost_base BIGINT NOT NULL DEFAULT 0",
     }},
};

}  // namespace

int migrate(Database& db) {
  int reached = 0;
  db.transact_exclusive([](Transaction& tx) {
    tx.execute("CREATE TABLE IF NOT EXISTS schema_migrations (version BIGINT PRIMARY KEY, applied BIGINT NOT NULL)",
               {});
  });
  for (const Migration& m : migrations) {
    db.transact_exclusive([&](Transaction& tx) {
      if (tx.query_one("SELECT 1 FROM schema_migrations WHERE version = $1", {std::int64_t{m.version}})) return;
      for (const char* sql : m.statements) tx.execute(sql, {});
      for (const auto& [engine, sql] : m.engine_statements)
        if (db.engine() == engine) tx.execute(sql, {});
      tx.execute("INSERT INTO schema_migrations (version, applied) VALUES ($1, $2)",
                 {std::int64_t{m.version}, now_ms()});
    });
    reached = m.version;
  }
  return reached;
}

}  // namespace tw
