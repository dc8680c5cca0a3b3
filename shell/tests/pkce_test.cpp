/*
 * Checks the PKCE and URL helpers. A known verifier must give its expected challenge, random
 * tokens must have the lengths of unpadded base64url for their byte counts and use only its
 * alphabet, and fifty states must never repeat. Each encoder must escape exactly the bytes its
 * form does not allow.
 */
#include "pkce.h"

#include <gtest/gtest.h>

#include <set>

#include "url_encoding.h"

namespace tomewright {
namespace {

// True when every character is a letter, a digit, - or _; an empty string also passes.
bool url_safe(const std::string& text) {
  return text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_") ==
         std::string::npos;
}

TEST(Pkce, ChallengeIsTheOneRfc7636Publishes) {
  EXPECT_EQ(pkce_challenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
            "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST(Pkce, TokensHaveTheirLengthsAndAlphabet) {
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    // 48 random bytes give 64 characters and 16 give 22, since unpadded base64url writes 4
    // characters for each 3 bytes, rounded up.
    const std::string verifier = random_url_token(48);
    const std::string state = random_url_token(16);
    const std::string challenge = pkce_challenge(verifier);
    EXPECT_EQ(verifier.size(), 64u);
    EXPECT_EQ(state.size(), 22u);
    EXPECT_EQ(challenge.size(), 43u);
    EXPECT_TRUE(url_safe(verifier) && url_safe(state) && url_safe(challenge)) << verifier << " " << state;
    seen.insert(state);
  }
  EXPECT_EQ(seen.size(), 50u) << "random states repeat";
  EXPECT_EQ(base64_url("\xfb\xff"), "-_8");
}

TEST(UrlEncoding, EscapesEachByteItsFormDoesNotAllow) {
  EXPECT_EQ(uri_encode("http://127.0.0.1:40123"), "http%3A%2F%2F127.0.0.1%3A40123");
  EXPECT_EQ(uri_encode("a-b.c_d~e f+g/ü"), "a-b.c_d~e%20f%2Bg%2F%C3%BC");
  // Unlike uri_encode, form_encode keeps *, escapes ~ and writes a space as +.
  EXPECT_EQ(form_encode("a*b-c.d_e~f g+h/ü"), "a*b-c.d_e%7Ef+g%2Bh%2F%C3%BC");
  EXPECT_EQ(form_body({{"a b", "1&2"}, {"c", ""}, {"d", "="}}), "a+b=1%262&c=&d=%3D");
}

}  // namespace
}  // namespace tomewright
