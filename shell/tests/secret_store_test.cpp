#include "secret_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <thread>
#include <vector>

#include "sign_in_support.h"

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

TEST(SecretStore, AFailedWriteLeavesThePreviousFileAndSaysWhy) {
  TemporaryDirectory home;
  const SecretStore store(home.path());
  ASSERT_TRUE(store.set("account", "kept"));
  // A directory where the temporary file must go.
  std::filesystem::create_directory(home.file("secrets.tmp"));
  const auto set = store.set("account", "lost");
  ASSERT_FALSE(set);
  EXPECT_EQ(set.failure(), "Is a directory");
  EXPECT_EQ(store.get("account"), "kept");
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
