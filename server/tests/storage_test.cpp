// Both storage engines behind the one interface: migrations and transactions.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>

#include "database.h"
#include "migrations.h"
#include "test_service.h"

namespace tw::test {
namespace {

// Tests the storage layer without a service: each test gets a fresh database under a temporary
// directory named after the process id, and TearDown removes that directory.
class StorageTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("tw-storage-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    try {
      uri_ = fresh_database(GetParam(), dir_.string());
    } catch (const std::exception& e) {
      FAIL() << e.what();
    }
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
  std::string uri_;
};
// The parameter becomes the test name's suffix, as in TW_BOTH_ENGINES.
INSTANTIATE_TEST_SUITE_P(Engines, StorageTest, ::testing::Values("sqlite", "postgres"), [](const auto& i) { return i.param; });

// The inner block closes the first connection; the reopened database reports the same newest
// version and has one schema_migrations row per version, so migrate returns the version reached,
// not how many steps it ran, and keeps earlier data.
TEST_P(StorageTest, MigrationsRunOnceAndSurviveReopening) {
  {
    auto db = open_database(uri_);
    EXPECT_EQ(migrate(*db), newest_schema_version);
    db->transact([](Transaction& tx) {
      tx.execute("INSERT INTO accounts (id, name, user_handle, last_seq, created) VALUES ($1, $2, $3, 0, 0)",
                 {std::string("a"), std::string("Ada"), std::string("h")});
    });
  }
  auto db = open_database(uri_);
  EXPECT_EQ(migrate(*db), newest_schema_version);
  db->transact([](Transaction& tx) {
    EXPECT_EQ(tx.query_one("SELECT COUNT(*) FROM schema_migrations", {})->integer(0), newest_schema_version);
    EXPECT_EQ(tx.query_one("SELECT name FROM accounts WHERE id = $1", {std::string("a")})->text(0), "Ada");
  });
}

// Several service processes may start at once on one database.
TEST_P(StorageTest, ConcurrentStartsMigrateOnce) {
  std::vector<std::thread> starts;
  std::atomic<int> reached = 0;
  // Four threads open their own connections and migrate at once; the sum shows each call reached
  // the newest version, and the row count shows no version was recorded twice.
  for (int i = 0; i < 4; ++i)
    starts.emplace_back([&] {
      try {
        auto db = open_database(uri_);
        reached += migrate(*db);
      } catch (const std::exception& e) {
        // ADD_FAILURE records the error without leaving the thread; an exception escaping a
        // std::thread would call std::terminate.
        ADD_FAILURE() << e.what();
      }
    });
  for (auto& t : starts) t.join();
  EXPECT_EQ(reached, 4 * newest_schema_version);
  open_database(uri_)->transact([](Transaction& tx) {
    EXPECT_EQ(tx.query_one("SELECT COUNT(*) FROM schema_migrations", {})->integer(0), newest_schema_version);
  });
}

TEST_P(StorageTest, AFailedTransactionLeavesNothingBehind) {
  auto db = open_database(uri_);
  migrate(*db);
  // An exception thrown inside the transaction comes out of transact with its type, and account
  // 'b' is rolled back.
  EXPECT_THROW(db->transact([](Transaction& tx) {
    tx.execute("INSERT INTO accounts (id, name, user_handle, last_seq, created) VALUES ('b', '', 'h2', 0, 0)", {});
    throw std::runtime_error("half way");
  }),
               std::runtime_error);
  // A constraint the database enforces fails the same way.
  EXPECT_ANY_THROW(db->transact([](Transaction& tx) {
    tx.execute("INSERT INTO accounts (id, name, user_handle, last_seq, created) VALUES ('c', '', 'h3', 0, 0)", {});
    // The session names an account that does not exist; EXPECT_ANY_THROW since each engine may
    // throw its own type.
    tx.execute("INSERT INTO sessions (token_hash, account_id, kind, created, expires) VALUES ('t', 'nobody', 'cookie', 0, 0)", {});
  }));
  // Zero accounts shows both 'b' and 'c' were undone.
  db->transact([](Transaction& tx) { EXPECT_EQ(tx.query_one("SELECT COUNT(*) FROM accounts", {})->integer(0), 0); });
}

TEST_P(StorageTest, ValuesKeepTheirTypesAndNulls) {
  auto db = open_database(uri_);
  migrate(*db);
  db->transact([](Transaction& tx) {
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so it reads back exactly only as a
    // 64-bit integer; the quotes and SQL in the name must come back as plain text.
    tx.execute("INSERT INTO accounts (id, name, user_handle, last_seq, created) VALUES ($1, $2, $3, $4, $5)",
               {std::string("a"), std::string("Ünïcode ✓ '; DROP TABLE accounts; --"), std::string("h"),
                std::int64_t{9007199254740993}, std::int64_t{-1}});
    tx.execute("INSERT INTO books (account_id, id, genre) VALUES ($1, $2, $3)",
               {std::string("a"), std::string("b"), nullptr});
    auto row = tx.query_one("SELECT a.name, a.last_seq, a.created, b.genre FROM accounts a JOIN books b ON b.account_id = a.id", {});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(0), "Ünïcode ✓ '; DROP TABLE accounts; --");
    EXPECT_EQ(row->integer(1), 9007199254740993);
    EXPECT_EQ(row->integer(2), -1);
    EXPECT_TRUE(row->is_null(3));
  });
}

// --db-connections sizes the pool that each service process keeps open
// (the test service asks for 4).
TEST(PostgresPool, AServiceOpensAsManyConnectionsAsConfigured) {
  std::unique_ptr<TestService> service;
  try {
    // No engine parameter here: this test runs on postgres only and fails, rather than skips, when
    // the service can't start.
    service = std::make_unique<TestService>(TestServiceOptions{.engine = "postgres"});
  } catch (const std::exception& e) {
    FAIL() << e.what();
  }
  open_database(service->database(), 1)->transact([&](Transaction& tx) {
    // pg_stat_activity lists every open server connection to this database; the probe is opened
    // with 1 as its second argument.
    auto row = tx.query_one("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database()", {});
    EXPECT_EQ(row->integer(0), 4 + 1 + 1) << "the pool, the connection that hears commits, and this probe";
  });
}

}  // namespace
}  // namespace tw::test
