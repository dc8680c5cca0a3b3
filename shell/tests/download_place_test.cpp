/*
 * Tests download placement: safe_name turns a suggested name into one plain file name within
 * max_name_bytes, and numbered adds " (n)" before the extension. place_without_overwrite moves a
 * finished temporary file into a folder under the first free name, never replacing an existing
 * file, even when several downloads finish at once. When the folder is missing it fails with the
 * system's error text.
 */
#include "download_place.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <thread>
#include <vector>

#include "sign_in_support.h"

namespace tomewright::downloads {
namespace {

using testing_support::TemporaryDirectory;

TEST(DownloadPlace, SuggestedNamesBecomePlainFileNamesWithinTheLimit) {
  const std::string long_stem(10'000, 'a');
  // "ş" is two bytes: a cut inside it would leave half a letter.
  std::string turkish;
  for (int i = 0; i < 5'000; ++i) turkish += "ş";
  // Directory parts are dropped, control characters removed, names that are empty or only dots
  // become "download", and an invalid byte is replaced.
  const struct {
    std::string suggested;
    std::string name;
  } cases[] = {
      {"notes.md", "notes.md"},
      {"../../.bashrc", "bashrc"},
      {"a/b\\c.epub", "c.epub"},
      {"line\nbreak\x7f.md", "linebreak.md"},
      {"...", "download"},
      {"", "download"},
      {"bad \xff byte.md", "bad \xef\xbf\xbd byte.md"},
      {long_stem + ".epub", std::string(max_name_bytes - 5, 'a') + ".epub"},
      {turkish + ".md", turkish.substr(0, max_name_bytes - 4 - (max_name_bytes - 4) % 2) + ".md"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(safe_name(c.suggested), c.name) << c.suggested.substr(0, 40);
    // Every result, cut or not, must fit the limit.
    EXPECT_LE(safe_name(c.suggested).size(), max_name_bytes);
  }
  EXPECT_EQ(numbered("notes.md", 2), "notes (2).md");
  EXPECT_EQ(numbered("notes", 3), "notes (3)");
}

TEST(DownloadPlace, NeverReplacesAFileAndTakesTheFirstFreeNumber) {
  TemporaryDirectory folder;
  folder.write("notes.md", "the writer's own notes");
  folder.write("notes (3).md", "kept too");
  // With "notes.md" and "notes (3).md" taken, the first file gets (2), and the second skips (3) to
  // get (4). Each file's content is its expected name, which shows which file landed where.
  for (const char* expected : {"notes (2).md", "notes (4).md"}) {
    const std::string temporary = temporary_path(folder.path(), "notes.md");
    TemporaryDirectory::write_path(temporary, expected);
    const auto placed = place_without_overwrite(temporary, folder.path(), "notes.md");
    ASSERT_TRUE(placed) << placed.failure();
    EXPECT_EQ(placed.value(), (folder.file(expected)).string());
    EXPECT_EQ(folder.read(expected), std::string(expected));
    // The temporary file is moved away rather than copied.
    EXPECT_FALSE(std::filesystem::exists(temporary));
  }
  EXPECT_EQ(folder.read("notes.md"), "the writer's own notes");
  EXPECT_EQ(folder.read("notes (3).md"), "kept too");
}

// Eight threads place the same name together, and eight distinct contents afterwards show that
// none overwrote another.
TEST(DownloadPlace, DownloadsFinishingTogetherEachGetTheirOwnName) {
  TemporaryDirectory folder;
  std::vector<std::thread> downloads;
  for (int i = 0; i < 8; ++i) {
    downloads.emplace_back([&folder, i] {
      const std::string temporary = temporary_path(folder.path(), "book.epub");
      TemporaryDirectory::write_path(temporary, std::to_string(i));
      EXPECT_TRUE(place_without_overwrite(temporary, folder.path(), "book.epub"));
    });
  }
  for (auto& download : downloads) download.join();
  std::set<std::string> contents;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    contents.insert(TemporaryDirectory::read_path(entry.path()));
  }
  EXPECT_EQ(contents.size(), 8u);
}

TEST(DownloadPlace, AFolderThatCannotBeWrittenFailsAndSaysWhy) {
  TemporaryDirectory folder;
  const std::string temporary = temporary_path(folder.path(), "a.md");
  TemporaryDirectory::write_path(temporary, "x");
  // The target folder does not exist, so placement fails with the operating system's message.
  const auto placed = place_without_overwrite(temporary, folder.path() + "/missing", "a.md");
  ASSERT_FALSE(placed);
  EXPECT_EQ(placed.failure(), "No such file or directory");
}

}  // namespace
}  // namespace tomewright::downloads
