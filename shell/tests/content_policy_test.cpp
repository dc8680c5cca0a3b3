/*
 * Pins the exact Content-Security-Policy string, including the order of its directives and the
 * configured hosts, and checks that scripts have no directive of their own.
 */
#include "content_policy.h"

#include <gtest/gtest.h>

namespace tomewright {
namespace {

TEST(ContentPolicy, DirectivesStandInOrderWithTheConfiguredHosts) {
  EXPECT_EQ(content_security_policy(),
            "default-src 'self'; "
            "img-src 'self' data: blob: https:; "
            "style-src 'self' 'unsafe-inline'; "
            "connect-src 'self' https://www.googleapis.com https://oauth2.googleapis.com "
            "https://tomewright.app; "
            "font-src 'self' data:; "
            "media-src 'self' data: blob: https:; "
            "frame-src https://www.youtube-nocookie.com https://player.vimeo.com");
}

TEST(ContentPolicy, ScriptsFallBackToSelf) {
  // Without script-src, scripts fall under default-src 'self', which also refuses inline scripts.
  EXPECT_EQ(content_security_policy().find("script-src"), std::string::npos);
}

}  // namespace
}  // namespace tomewright
