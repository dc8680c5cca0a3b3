/*
 * Checks four things against the fixture web folder and the program's own table. It checks the
 * compiled asset table, the answers built from it for asset requests, and host extraction from
 * custom-scheme addresses. It also checks MIME types chosen by file extension.
 */
#include "asset_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "asset_response.h"
#include "content_policy.h"
#include "mime_type.h"

namespace tomewright {

std::span<const AssetEntry> fixture_assets();

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Binary mode reads every byte as stored, so the table's decompressed bytes can be compared
  // exactly.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(AssetTable, HoldsEveryFileOfTheFolderCompressedAndSorted) {
  const AssetTable table(fixture_assets());
  std::size_t files = 0;
  // Only regular files are counted, and each one is read back through the table. Together with the
  // size check below, this shows the table holds exactly the folder's files.
  for (const auto& item : fs::recursive_directory_iterator(FIXTURE_WEB_DIR)) {
    if (!item.is_regular_file()) continue;
    ++files;
    // Table paths start with '/' and use forward slashes, and generic_string gives that form.
    const std::string path = "/" + fs::relative(item.path(), FIXTURE_WEB_DIR).generic_string();
    const auto bytes = table.read(path);
    ASSERT_TRUE(bytes) << path;
    EXPECT_EQ(*bytes, read_file(item.path())) << path;
  }
  EXPECT_EQ(table.entries().size(), files);
  // Strictly increasing paths mean the entries are sorted and hold no duplicates.
  for (std::size_t i = 1; i < table.entries().size(); ++i) {
    EXPECT_LT(table.entries()[i - 1].path, table.entries()[i].path);
  }
}

TEST(AssetTable, AnswersOnlyWhatItHolds) {
  const AssetTable table(fixture_assets());
  const struct {
    const char* host;
    const char* path;
    int status;
    const char* type;
    bool policy;
  } cases[] = {
      {"app", "/index.html", 200, "text/html", true},
      {"app", "/", 200, "text/html", true},
      {"app", "/assets/app-Fx1.css", 200, "text/css", false},
      {"app", "/assets/app-Fx1.js", 200, "text/javascript", false},
      {"app", "/favicon.svg", 200, "image/svg+xml", false},
      {"app", "/assets/KaTeX_Main-Regular.woff2", 200, "font/woff2", false},
      {"app", "/assets/empty.txt", 200, "text/plain", false},
      {"app", "/missing.js", 404, "text/plain", false},
      {"app", "/assets/../index.html", 404, "text/plain", false},
      {"app", "/etc/passwd", 404, "text/plain", false},
      {"app", "index.html", 404, "text/plain", false},
      {"other", "/index.html", 404, "text/plain", false},
  };
  // "/" answers with index.html, and only the HTML answer carries the policy header.
  // "/assets/../index.html" gets 404, so paths are matched literally and never normalised. A path
  // without a leading slash, an unknown host and a missing file also get 404, each with
  // text/plain.
  for (const auto& c : cases) {
    const AssetResponse answer = respond_to_asset_request(table, c.host, c.path);
    EXPECT_EQ(answer.status, c.status) << c.host << c.path;
    EXPECT_EQ(answer.content_type, c.type) << c.path;
    EXPECT_EQ(answer.content_security_policy, c.policy ? content_security_policy() : "") << c.path;
  }
}

TEST(AssetTable, FindsTheHostOfAnyAddressThePageMayAskFor) {
  const struct {
    const char* uri;
    const char* host;
  } cases[] = {
      {"tomewright://app/index.html", "app"},
      {"tomewright://app/index.html?from=100%", "app"},
      {"tomewright://app/index.html?v=%zz", "app"},
      {"tomewright://app/index.html?v=%00", "app"},
      {"tomewright://app/index.html?v=%E2%82", "app"},
      {"tomewright://app?lang=tr", "app"},
      {"tomewright://app#x", "app"},
      {"tomewright://evil.example/index.html", "evil.example"},
      {"tomewright:app/index.html", ""},
  };
  // Stray or broken percent escapes in the query must not hide the host. A foreign host comes back
  // as it is, and such a host is answered 404 above. An address without "//" yields an empty host.
  for (const auto& c : cases) EXPECT_EQ(asset_uri_host(c.uri), c.host) << c.uri;
}

TEST(AssetTable, TheProgramsTableHoldsTheStartPage) {
  // Uses the program's real table rather than the fixture. It must hold an HTML start page, and
  // every entry must be readable under its own absolute path.
  const AssetTable table(compiled_assets());
  const auto page = table.read("/index.html");
  ASSERT_TRUE(page);
  EXPECT_NE(page->find("<html"), std::string::npos);
  for (const auto& entry : table.entries()) {
    EXPECT_EQ(entry.path.front(), '/');
    EXPECT_TRUE(table.read(entry.path)) << entry.path;
  }
}

TEST(MimeType, FollowsTheExtension) {
  const struct {
    const char* path;
    const char* type;
  } cases[] = {
      {"/index.html", "text/html"},
      {"/assets/index-C10aGA8F.js", "text/javascript"},
      {"/assets/index-BoNldCTO.css", "text/css"},
      {"/brand-logo.svg", "image/svg+xml"},
      {"/assets/KaTeX_AMS-Regular.woff2", "font/woff2"},
      {"/assets/KaTeX_AMS-Regular.woff", "font/woff"},
      {"/assets/KaTeX_AMS-Regular.ttf", "font/ttf"},
      {"/FONT.TTF", "font/ttf"},
      {"/manifest.json", "application/json"},
      {"/cover.png", "image/png"},
      {"/noextension", "application/octet-stream"},
      {"/dir.js/file", "application/octet-stream"},
      {"/archive.tar.gz", "application/octet-stream"},
  };
  // Only the extension of the last path segment counts, case-insensitively, as "/FONT.TTF" shows.
  // A dot in a folder name, or an unknown final extension such as .gz, gives
  // application/octet-stream.
  for (const auto& c : cases) EXPECT_EQ(mime_type_for_path(c.path), c.type) << c.path;
}

}  // namespace
}  // namespace tomewright
