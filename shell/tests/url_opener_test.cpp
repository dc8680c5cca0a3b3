/*
 * Checks the rules the URL opener uses to decide what may leave the program. These cover which
 * schemes are accepted, which mail query parameters are stripped, and the failure text when an
 * address is refused.
 */
#include "url_opener.h"

#include <gtest/gtest.h>

namespace tomewright {
namespace {

// Only the http, https, mailto and tel schemes pass, matched without regard to case; embedded
// newlines or spaces, a leading colon, or a bare word all fail.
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

// Every attach or attachment parameter is removed, in any case and even when percent-encoded,
// together with empty pairs. The other pairs keep their order, and non-mail addresses come back
// unchanged.
TEST(UrlOpener, MailAddressesLoseTheirAttachments) {
  const struct {
    const char* url;
    const char* outgoing;
  } cases[] = {
      {"mailto:a@example.com?subject=Hi&attach=/etc/passwd&body=x", "mailto:a@example.com?subject=Hi&body=x"},
      {"mailto:a@example.com?attachment=%2Fhome%2Fme%2F.ssh%2Fid_rsa", "mailto:a@example.com"},
      {"MAILTO:a@example.com?ATTACH=/x&Attachment=/y&cc=b@example.com", "MAILTO:a@example.com?cc=b@example.com"},
      {"mailto:a@example.com?att%61ch=/x&subject=attach", "mailto:a@example.com?subject=attach"},
      {"mailto:a@example.com?attach&subject=s", "mailto:a@example.com?subject=s"},
      {"mailto:a@example.com?subject=s&&attach=1&", "mailto:a@example.com?subject=s"},
      {"mailto:a@example.com", "mailto:a@example.com"},
      {"https://example.com/?attach=/x", "https://example.com/?attach=/x"},
  };
  for (const auto& c : cases) EXPECT_EQ(outgoing_url(c.url), c.outgoing) << c.url;
}

// A refused address fails with a message that names it, before anything is launched.
TEST(UrlOpener, RefusesOtherSchemesWithoutLaunchingAnything) {
  const auto result = open_url("file:///etc/passwd");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.failure(), "not allowed to open file:///etc/passwd");
}

}  // namespace
}  // namespace tomewright
