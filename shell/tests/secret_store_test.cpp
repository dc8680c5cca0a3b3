#include "secret_store.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <thread>
#include <vector>

#include "sign_in_support.h"
#include "unique_fd.h"

namespace tomewright {
namespace {

using testing_support::TemporaryDirectory;

mode_t mode_of(const std::filesystem::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 0777;
}

TEST(SecretStore, WritesOneCompactSortedFileForTheOwnerOnly) {
  TemporaryDirectory home;
  const std::string directory = home.path() + "/deeper/app.tomewright.desktop";
  const SecretStore store(directory);
  EXPECT_EQ(store.get("account"), std::nullopt);
  ASSERT_TRUE(store.set("google-drive", "1//refresh \"quoted\""));
  ASSERT_TRUE(store.set("account", "tok"));
  const auto path = std::filesystem::path(directory) / "secrets.json";
  std::ifstream in(path);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text, R"({"account":"tok","google-drive":"1//refresh \"quoted\""})");
  EXPECT_EQ(mode_of(path), 0600u);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(directory) / "secrets.tmp"));
  EXPECT_EQ(store.get("google-drive"), "1//refresh \"quoted\"");

  ASSERT_TRUE(store.remove("account"));
  EXPECT_EQ(store.get("account"), std::nullopt);
  const auto before = std::filesystem::last_write_time(path);
  struct stat first {};
  ::stat(path.c_str(), &first);
  ASSERT_TRUE(store.remove("account"));  // not there: nothing is written
  struct stat second {};
  ::stat(path.c_str(), &second);
  EXPECT_EQ(first.st_ino, second.st_ino);
  EXPECT_EQ(before, std::filesystem::last_write_time(path));
}

TEST(SecretStore, ADamagedFileReadsAsEmptyAndIsReplacedWhole) {
  const struct {
    const char* content;
    const char* account;  // nullptr: reads as empty
  } cases[] = {
      {R"({"account":"a"})", "a"},
      {R"(  { "account" : "a" , "account":"b" }  )", "b"},
      {R"({"account":"a","n":1})", nullptr},
      {R"(["account","a"])", nullptr},
      {R"({"account":{"nested":"a"}})", nullptr},
      {R"({"account":"a")", nullptr},
      {"\xff\xfe", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    TemporaryDirectory home;
    home.write("secrets.json", c.content);
    const SecretStore store(home.path());
    const auto account = store.get("account");
    if (c.account) {
      EXPECT_EQ(account, c.account) << c.content;
    } else {
      EXPECT_EQ(account, std::nullopt) << c.content;
      ASSERT_TRUE(store.set("google-drive", "r"));
      EXPECT_EQ(home.read("secrets.json"), R"({"google-drive":"r"})") << c.content;
    }
  }
}

TEST(SecretStore, WithoutADataDirectoryReadsEmptyAndRefusesWrites) {
  const SecretStore store(std::nullopt);
  EXPECT_EQ(store.get("account"), std::nullopt);
  const auto set = store.set("account", "t");
  ASSERT_FALSE(set);
  EXPECT_EQ(set.failure(), "not ready");
  EXPECT_TRUE(store.remove("account"));
}

TEST(SecretStore, SomethingThatCannotBeClearedAtTheTemporaryNameBlocksNoWrite) {
  TemporaryDirectory home;
  const SecretStore store(home.path());
  ASSERT_TRUE(store.set("account", "first"));
  // A directory with something in it where the temporary file goes: the
  // write takes a fresh name beside it, and leaves no temporary file behind.
  std::filesystem::create_directories(home.file("secrets.tmp") / "inside");
  for (const char* token : {"second", "third"}) {
    ASSERT_TRUE(store.set("account", token));
    EXPECT_EQ(store.get("account"), token);
  }
  EXPECT_EQ(mode_of(home.file("secrets.json")), 0600u);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(home.path())) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"secrets.json", "secrets.tmp"}));
}

TEST(SecretStore, AFailedWriteLeavesThePreviousFileAndSaysWhy) {
  TemporaryDirectory home;
  const SecretStore store(home.path());
  ASSERT_TRUE(store.set("account", "kept"));
  // The file's own name taken by a directory with something in it: the
  // new file cannot replace it, so the write fails and says so.
  std::filesystem::remove(home.file("secrets.json"));
  std::filesystem::create_directories(home.file("secrets.json") / "inside");
  const auto set = store.set("account", "lost");
  ASSERT_FALSE(set);
  EXPECT_FALSE(set.failure().empty());
}

TEST(SecretStore, ADataDirectoryOpenToOthersIsClosedAndOneOfAnotherUserRefused) {
  TemporaryDirectory home;
  const std::string directory = home.path() + "/app.tomewright.desktop";
  std::filesystem::create_directory(directory);
  ::chmod(directory.c_str(), 0777);
  ASSERT_TRUE(SecretStore(directory).set("account", "t"));
  EXPECT_EQ(mode_of(directory), 0700u);

  if (::geteuid() != 0) GTEST_SKIP() << "only root can give the directory to another user";
  ASSERT_EQ(::chown(directory.c_str(), 4242, 4242), 0);
  const auto set = SecretStore(directory).set("account", "u");
  ASSERT_FALSE(set);
  EXPECT_NE(set.failure().find("belongs to another user"), std::string::npos);
}

// What another process or an earlier crash may leave at "secrets.tmp": each is
// cleared away, the tokens reach only a new file of the store's own, and the
// thing the planted name pointed to is never written.
TEST(SecretStore, WhateverWaitsAtTheTemporaryNameIsClearedNotWrittenThrough) {
  enum class Planted { symlink, empty_directory, hard_link, stale_file_held_open };
  for (const Planted planted : {Planted::symlink, Planted::empty_directory, Planted::hard_link,
                                Planted::stale_file_held_open}) {
    TemporaryDirectory home;
    const SecretStore store(home.path());
    const auto outside = home.file("outside.txt");
    home.write("outside.txt", "someone else's");
    const auto temporary = home.file("secrets.tmp");
    UniqueFd held;
    switch (planted) {
      case Planted::symlink: std::filesystem::create_symlink(outside, temporary); break;
      case Planted::empty_directory: std::filesystem::create_directory(temporary); break;
      case Planted::hard_link: std::filesystem::create_hard_link(outside, temporary); break;
      case Planted::stale_file_held_open:
        home.write("secrets.tmp", "stale");
        held = UniqueFd(::open(temporary.c_str(), O_RDONLY | O_CLOEXEC));
        break;
    }
    const int round = static_cast<int>(planted);
    // Both sign-ins go on writing, not only the first after the plant.
    ASSERT_TRUE(store.set("google-drive", "refresh")) << round;
    ASSERT_TRUE(store.set("account", "token")) << round;
    EXPECT_EQ(store.get("google-drive"), "refresh") << round;
    EXPECT_EQ(home.read("outside.txt"), "someone else's") << round;
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temporary))) << round;
    EXPECT_EQ(mode_of(home.file("secrets.json")), 0600u) << round;
    if (held.valid()) {
      // The other holder of the old file sees none of the tokens.
      char buffer[64] = {};
      EXPECT_EQ(::pread(held.get(), buffer, sizeof buffer - 1, 0), 5) << round;
      EXPECT_STREQ(buffer, "stale");
    }
  }
}

// A FIFO at the store's name would block a plain read forever; a symlink could
// lead the read anywhere. Only a regular file of the store's own is read.
TEST(SecretStore, OnlyARegularFileIsRead) {
  TemporaryDirectory home;
  home.write("elsewhere.json", R"({"account":"planted"})");
  const SecretStore store(home.path());
  const auto stored = home.file("secrets.json");

  ASSERT_EQ(::mkfifo(stored.c_str(), 0600), 0);
  EXPECT_EQ(store.get("account"), std::nullopt);
  std::filesystem::remove(stored);

  std::filesystem::create_symlink(home.file("elsewhere.json"), stored);
  EXPECT_EQ(store.get("account"), std::nullopt);
  // Writing replaces the link itself and leaves its target alone.
  ASSERT_TRUE(store.set("google-drive", "r"));
  EXPECT_FALSE(std::filesystem::is_symlink(stored));
  EXPECT_EQ(home.read("elsewhere.json"), R"({"account":"planted"})");
  std::filesystem::remove(stored);

  std::filesystem::create_directory(stored);
  EXPECT_EQ(store.get("account"), std::nullopt);
}

TEST(SecretStore, MakesItsDirectoryForTheOwnerAlone) {
  TemporaryDirectory home;
  const std::string directory = home.path() + "/data/app.tomewright.desktop";
  ASSERT_TRUE(SecretStore(directory).set("account", "t"));
  EXPECT_EQ(mode_of(directory), 0700u);
}

TEST(SecretStore, ConcurrentWritersLoseNothing) {
  TemporaryDirectory home;
  const SecretStore store(home.path());
  std::vector<std::thread> writers;
  for (int i = 0; i < 8; ++i) {
    writers.emplace_back([&store, i] {
      for (int round = 0; round < 10; ++round) {
        EXPECT_TRUE(store.set("key-" + std::to_string(i) + "-" + std::to_string(round), "v"));
      }
    });
  }
  for (auto& writer : writers) writer.join();
  for (int i = 0; i < 8; ++i) {
    for (int round = 0; round < 10; ++round) {
      EXPECT_EQ(store.get("key-" + std::to_string(i) + "-" + std::to_string(round)), "v");
    }
  }
}

}  // namespace
}  // namespace tomewright
