// Sessions over real HTTP: /api/me, sign-out, cookies and desktop tokens.
#include "base64url.h"
#include "crypto.h"
#include "database.h"
#include "service_fixture.h"

namespace tw::test {
namespace {

// TW_BOTH_ENGINES runs every test below twice, once on sqlite and once on postgres, each time over
// a fresh service from ServiceTest::SetUp.
class SessionTest : public ServiceTest {};
TW_BOTH_ENGINES(SessionTest);

// A fresh random verifier and its challenge, the unpadded base64url of the verifier's SHA-256; the
// browser hands over the challenge when asking for a code and the desktop later proves itself with
// the verifier, so a second Pkce() is a convenient wrong verifier.
struct Pkce {
  std::string verifier = random_token(48);
  std::string challenge = base64url_encode(sha256(verifier));
};

// /api/me answers a device with no session with exactly {"user": null}; for a signed-in device it
// returns the trimmed name, a 36-character id (the length of a hyphenated UUID) and google false
// for an account made with a passkey.
TEST_P(SessionTest, MeNamesTheSignedInAccountAndNobodyOtherwise) {
  Device guest = device();
  EXPECT_EQ(guest.get("/api/me").body, json({{"user", nullptr}}));

  SoftAuthenticator passkey;
  Device writer = device();
  writer.create_account(passkey, "  Ada Writer  ");
  Reply me = writer.get("/api/me");
  ASSERT_EQ(me.status, 200);
  EXPECT_EQ(me.body["user"]["name"], "Ada Writer");
  EXPECT_EQ(me.body["user"]["id"].get<std::string>().size(), 36u);
  EXPECT_EQ(me.body["google"], false);
}

// Both devices hold one session, so the thief's later 401 shows sign-out ends the session on the
// service and not just in the writer's cookie jar.
TEST_P(SessionTest, SignOutEndsTheSessionEvenForAStolenCookie) {
  SoftAuthenticator passkey;
  Device writer = signed_in_device(passkey);
  Device thief = device();
  thief.cookie = writer.cookie;  // a copy of the cookie taken before sign-out
  EXPECT_EQ(thief.get("/api/books").status, 200);

  EXPECT_EQ(writer.post("/api/auth/logout", json::object()).status, 200);
  // Device::send copies any session Set-Cookie value into cookie, so an empty cookie here means
  // the logout reply set the cookie to an empty value.
  EXPECT_TRUE(writer.cookie.empty()) << "the cookie is cleared";
  EXPECT_EQ(thief.get("/api/books").status, 401);
  EXPECT_TRUE(thief.get("/api/me").body["user"].is_null());
}

TEST_P(SessionTest, MadeUpSecretsAreNobody) {
  // Secrets of one byte, of a plausible random shape and of 5000 bytes; each is tried on separate
  // devices because Device::send sends the bearer instead of the cookie whenever both are set.
  for (std::string secret : {std::string("x"), random_token(32), std::string(5000, 'a')}) {
    Device cookie_only = device();
    cookie_only.cookie = secret;
    EXPECT_EQ(cookie_only.get("/api/books").status, 401);
    Device bearer = device();
    bearer.bearer = secret;
    EXPECT_EQ(bearer.get("/api/books").status, 401);
  }
}

TEST_P(SessionTest, TheSessionCookieIsHttpOnlySecureAndLax) {
  // A raw HttpClient rather than a Device, because Device::send keeps only the cookie's value and
  // drops the attributes this test checks.
  HttpClient client("127.0.0.1", service_->port());
  http::Headers page = {{"Origin", test_origin}, {"Content-Type", "application/json"}};
  auto options = client.request("POST", "/api/auth/register/options", page, "{}");
  SoftAuthenticator passkey;
  json body = {{"response", passkey.register_with(json::parse(options.body), test_origin)}};
  auto result = client.request("POST", "/api/auth/register/verify", page, body.dump());
  ASSERT_EQ(result.status, 200);
  std::string cookie = result.header("Set-Cookie");
  // On HTTPS the name's prefix makes browsers refuse the cookie from any other host or path.
  EXPECT_EQ(cookie.rfind("__Host-tw_session=", 0), 0u) << cookie;
  for (const char* part : {"HttpOnly", "Secure", "SameSite=Lax", "Path=/"}) EXPECT_NE(cookie.find(part), std::string::npos) << part;
  // The __Host- prefix is only honoured when the cookie has Secure, Path=/ and no Domain, so all
  // three are checked.
  EXPECT_EQ(cookie.find("Domain"), std::string::npos) << cookie;
}

// The browser's session buys a one-time code tied to the challenge; a separate device with no
// session trades code and verifier for a token returned in the body, then authenticates only by
// setting bearer.
TEST_P(SessionTest, DesktopTradesAOneTimeCodeAndVerifierForABearerToken) {
  SoftAuthenticator passkey;
  Device browser = signed_in_device(passkey);
  Pkce pkce;
  Reply code = browser.post("/api/auth/desktop/code", {{"challenge", pkce.challenge}});
  ASSERT_EQ(code.status, 200);

  Device desktop = device();
  Reply token = desktop.post("/api/auth/desktop/token", {{"code", code.body["code"]}, {"verifier", pkce.verifier}});
  ASSERT_EQ(token.status, 200);
  EXPECT_TRUE(desktop.cookie.empty()) << "the desktop gets no cookie";
  desktop.bearer = token.body["token"].get<std::string>();
  EXPECT_EQ(desktop.account_id(), browser.account_id());
  EXPECT_EQ(desktop.get("/api/books").status, 200);

  // Used once; the desktop's sign-out ends that token and leaves the browser signed in.
  EXPECT_EQ(device().post("/api/auth/desktop/token", {{"code", code.body["code"]}, {"verifier", pkce.verifier}}).status, 400);
  // Sign-out with the bearer ends just that token; the browser's cookie session is a separate
  // session and keeps working.
  EXPECT_EQ(desktop.post("/api/auth/logout", json::object()).status, 200);
  EXPECT_EQ(desktop.get("/api/books").status, 401);
  EXPECT_EQ(browser.get("/api/books").status, 200);
}

TEST_P(SessionTest, DesktopCodesAreRefusedWhenAnythingIsWrong) {
  SoftAuthenticator passkey;
  Device browser = signed_in_device(passkey);
  Pkce pkce;
  // A code request needs a session; below, each malformed challenge gets 400: too short, 43
  // characters (the length of an unpadded base64url SHA-256) but made of '+', which base64url
  // never uses, a number, and null.
  EXPECT_EQ(device().post("/api/auth/desktop/code", {{"challenge", pkce.challenge}}).status, 401) << "signed out";
  for (const json& bad : {json("short"), json(std::string(43, '+')), json(43), json(nullptr)})
    EXPECT_EQ(browser.post("/api/auth/desktop/code", {{"challenge", bad}}).status, 400) << bad;

  // A wrong verifier spends the code: the right one afterwards gets nothing.
  std::string code = browser.post("/api/auth/desktop/code", {{"challenge", pkce.challenge}}).body["code"];
  // A fresh Pkce's verifier is wrong for this code; the next line shows the right verifier then
  // fails too, and the last two use an unknown code and a code of the wrong JSON type.
  EXPECT_EQ(device().post("/api/auth/desktop/token", {{"code", code}, {"verifier", Pkce().verifier}}).status, 400);
  EXPECT_EQ(device().post("/api/auth/desktop/token", {{"code", code}, {"verifier", pkce.verifier}}).status, 400);
  EXPECT_EQ(device().post("/api/auth/desktop/token", {{"code", "made-up"}, {"verifier", pkce.verifier}}).status, 400);
  EXPECT_EQ(device().post("/api/auth/desktop/token", {{"code", 5}, {"verifier", pkce.verifier}}).status, 400);
}


// The desktop's page calls from the shell's origin with a bearer token.
TEST_P(SessionTest, OnlyTheAppOriginGetsCrossOriginAccessAndNeverWithCookies) {
  HttpClient client("127.0.0.1", service_->port());
  struct Case {
    const char* origin;
    bool allowed;
  };
  // The app's own scheme origin is allowed and a foreign web origin is not, checked both on a
  // preflight for an authorized POST and on a plain GET.
  for (const Case c : {Case{"tomewright://app", true}, Case{"https://evil.test", false}}) {
    http::Headers preflight = {{"Origin", c.origin},
                               {"Access-Control-Request-Method", "POST"},
                               {"Access-Control-Request-Headers", "authorization, content-type"}};
    auto answer = client.request("OPTIONS", "/api/books/x/sync", preflight);
    EXPECT_EQ(answer.header("Access-Control-Allow-Origin"), c.allowed ? c.origin : "") << c.origin;
    EXPECT_EQ(!answer.header("Access-Control-Allow-Headers").empty(), c.allowed) << c.origin;
    auto me = client.get("/api/me", {{"Origin", c.origin}});
    EXPECT_EQ(me.header("Access-Control-Allow-Origin"), c.allowed ? c.origin : "") << c.origin;
    // With no Allow-Credentials, even the allowed origin can't use cookies cross-origin, so the
    // desktop page must authenticate with its bearer token.
    EXPECT_TRUE(me.header("Access-Control-Allow-Credentials").empty()) << c.origin;
  }
}


// A copy of the database gives a thief no secret that works.
TEST_P(SessionTest, SecretsAreStoredOnlyAsHashes) {
  // Every non-null text column of the three secret tables is gathered into one string, and no
  // secret handed out may appear in it.
  SoftAuthenticator passkey;
  Device browser = device();
  std::string recovery = browser.create_account(passkey);
  Pkce pkce;
  std::string spent = browser.post("/api/auth/desktop/code", {{"challenge", pkce.challenge}}).body["code"];
  std::string token = device().post("/api/auth/desktop/token", {{"code", spent}, {"verifier", pkce.verifier}}).body["token"];
  // A code that is issued but never exchanged, so it is still waiting in desktop_codes when the
  // tables are read.
  std::string waiting = browser.post("/api/auth/desktop/code", {{"challenge", pkce.challenge}}).body["code"];

  std::string stored;
  open_database(service_->database())->transact([&](Transaction& tx) {
    for (const char* table : {"sessions", "desktop_codes", "recovery_codes"})
      for (const Row& row : tx.query(std::string("SELECT * FROM ") + table, {}))
        for (std::size_t i = 0; i < row.columns.size(); ++i)
          if (!row.is_null(i) && std::holds_alternative<std::string>(row.columns[i])) stored += row.text(i) + "\n";
  });
  // Without rows the find checks below would pass on an empty string, so some stored text must
  // exist.
  ASSERT_FALSE(stored.empty());
  std::string bare_code = recovery;
  std::erase(bare_code, '-');
  // The recovery code is checked whole, with its hyphens removed, and as the five-character groups
  // on either side of position 5, so storing any one of those forms is caught.
  for (const std::string& secret : {browser.cookie, token, waiting, bare_code, recovery.substr(0, 5), recovery.substr(6, 5)})
    EXPECT_EQ(stored.find(secret), std::string::npos) << secret;
}

// What outlives its time is refused: sessions, desktop codes, passkey challenges.
TEST_P(SessionTest, ExpiredSessionsCodesAndChallengesAreRefused) {
  // Sets expires to 1 on every row of the given table through its own connection to the service's
  // database.
  auto expire = [&](const char* table) {
    open_database(service_->database())->transact([&](Transaction& tx) {
      tx.execute(std::string("UPDATE ") + table + " SET expires = 1", {});
    });
  };
  SoftAuthenticator passkey;
  Device browser = signed_in_device(passkey);

  Pkce pkce;
  std::string code = browser.post("/api/auth/desktop/code", {{"challenge", pkce.challenge}}).body["code"];
  expire("desktop_codes");
  EXPECT_EQ(device().post("/api/auth/desktop/token", {{"code", code}, {"verifier", pkce.verifier}}).status, 400);

  Device late = device();
  Reply options = late.post("/api/auth/login/options", json::object());
  // The options are fetched before the challenge expires and the passkey still signs them, so the
  // expiry is the only thing that changed before verify.
  expire("challenges");
  EXPECT_EQ(late.post("/api/auth/login/verify", {{"response", passkey.sign_in_with(options.body, test_origin)}}).status, 400);

  // Sessions expire last, because the browser's session had to stay valid for the code request
  // above.
  expire("sessions");
  EXPECT_EQ(browser.get("/api/books").status, 401);
  EXPECT_TRUE(browser.get("/api/me").body["user"].is_null());
}

}  // namespace
}  // namespace tw::test
