// Requests that pages of other origins make a browser send with the writer's
// cookie: refused before they reach a route. The desktop's calls, which carry
// a bearer token or no session at all, still pass.
#include "base64url.h"
#include "crypto.h"
#include "service_fixture.h"

namespace tw::test {
namespace {

class ForgedRequestTest : public ServiceTest {};
TW_BOTH_ENGINES(ForgedRequestTest);

// How another page can make the victim's browser post: a form (text/plain or
// form-encoded, Origin of that page) or a no-cors fetch, with the cookie.
struct Forgery {
  const char* what;
  std::string origin;
  std::string content_type;
  int status;
};

const Forgery forgeries[] = {
    {"a form on another origin of the same site", "https://evil.books.test", "text/plain", 403},
    {"a JSON fetch from another site", "https://evil.test", "application/json", 403},
    {"a request without an origin", "", "application/json", 403},
    {"an opaque origin", "null", "text/plain", 403},
    {"a form posted from this origin", test_origin, "application/x-www-form-urlencoded", 415},
    {"plain text from this origin", test_origin, "text/plain", 415},
};

TEST_P(ForgedRequestTest, AnotherPageCannotLinkItsGoogleAccountToTheVictim) {
  SoftAuthenticator passkey;
  Device victim = signed_in_device(passkey);
  std::string attackers = issuer().sign(FakeIssuer::claims_for("g-attacker"));
  for (const Forgery& f : forgeries) {
    victim.origin = f.origin;
    EXPECT_EQ(victim.post_raw("/api/auth/google", json{{"credential", attackers}}.dump(), f.content_type).status, f.status)
        << f.what;
  }
  EXPECT_EQ(victim.get("/api/me").body["google"], false);
  // The attacker's Google sign-in makes an account of its own, not the victim's.
  Device attacker = device();
  ASSERT_EQ(attacker.post("/api/auth/google", {{"credential", attackers}}).status, 200);
  EXPECT_NE(attacker.account_id(), victim.account_id());
}

TEST_P(ForgedRequestTest, AnotherPageCannotSignTheVictimIntoItsAccount) {
  SoftAuthenticator victims_key, attackers_key;
  Device victim = signed_in_device(victims_key);
  std::string attackers_code = device().create_account(attackers_key);
  std::string victims_cookie = victim.cookie;
  for (const Forgery& f : forgeries) {
    victim.origin = f.origin;
    EXPECT_EQ(victim.post_raw("/api/auth/recover", json{{"code", attackers_code}}.dump(), f.content_type).status, f.status)
        << f.what;
    EXPECT_EQ(victim.cookie, victims_cookie) << f.what;
  }
  victim.origin = test_origin;
  Device check = device();
  EXPECT_EQ(check.post("/api/auth/recover", {{"code", attackers_code}}).status, 200) << "the code was never spent";
}

TEST_P(ForgedRequestTest, AnotherPageCannotPlantOrDeleteABook) {
  SoftAuthenticator passkey;
  Device victim = signed_in_device(passkey);
  std::string book = random_uuid();
  json planted = {{"cursor", 0},
                  {"meta", {{"title", "Planted"}, {"author", ""}}},
                  {"items", {{{"id", "c1"}, {"kind", "chapter"}, {"title", ""}, {"body", "x"}, {"baseSeq", 0}}}}};
  for (const Forgery& f : forgeries) {
    victim.origin = f.origin;
    EXPECT_EQ(victim.post_raw("/api/books/" + book + "/sync", planted.dump(), f.content_type).status, f.status) << f.what;
  }
  victim.origin = "https://evil.test";
  EXPECT_EQ(victim.del("/api/books/" + book).status, 403);
  victim.origin = test_origin;
  EXPECT_EQ(victim.get("/api/books").body["books"], json::array());
}

TEST_P(ForgedRequestTest, TheDesktopsBearerCallsAndTokenExchangeStillPass) {
  SoftAuthenticator passkey;
  Device browser = signed_in_device(passkey);
  std::string verifier = random_token(48);
  Reply code = browser.post("/api/auth/desktop/code", {{"challenge", base64url_encode(sha256(verifier))}});
  ASSERT_EQ(code.status, 200);

  // The shell's own exchange: no origin, no cookie, JSON with a charset.
  Device shell = device();
  shell.origin.clear();
  Reply token = shell.post_raw("/api/auth/desktop/token",
                               json{{"code", code.body["code"]}, {"verifier", verifier}}.dump(),
                               "application/json; charset=utf-8");
  ASSERT_EQ(token.status, 200) << token.body;

  // The desktop page calls from the shell's origin with the token.
  Device desktop = device();
  desktop.origin = "tomewright://app";
  desktop.bearer = token.body["token"];
  std::string book = random_uuid();
  EXPECT_EQ(desktop.post("/api/books/" + book + "/sync", {{"cursor", 0}, {"items", json::array()}}).status, 200);
  EXPECT_EQ(desktop.del("/api/books/" + book).status, 200);
  EXPECT_EQ(desktop.post("/api/auth/logout", json::object()).status, 200);
  EXPECT_EQ(desktop.get("/api/books").status, 401);
}

}  // namespace
}  // namespace tw::test
