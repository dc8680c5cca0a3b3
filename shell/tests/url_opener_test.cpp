#include "url_opener.h"

#include <gtest/gtest.h>

namespace tomewright {
namespace {

TEST(UrlOpener, OnlyWebMailAndTelephoneAddressesLeaveTheProgram) {
  const struct {
    const char* url;
    bool openable;
  } cases[] = {
      {"https://example.com/", true},
      {"http://example.com/a?b=c", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"mailto:someone@example.com", true},
      {"tel:+441234567", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"tomewright://app/index.html", false},
      {"data:text/html,hi", false},
      {"ftp://example.com", false},
      {"smb://host/share", false},
      {"https", false},
      {":https://x", false},
      {"", false},
      {"https://example.com/\nfile:///", false},
      {"ht tp://example.com", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_openable_url(c.url), c.openable) << c.url;
}

TEST(UrlOpener, RefusesOtherSchemesWithoutLaunchingAnything) {
  const auto result = open_url("file:///etc/passwd");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.failure(), "not allowed to open file:///etc/passwd");
}

}  // namespace
}  // namespace tomewright
