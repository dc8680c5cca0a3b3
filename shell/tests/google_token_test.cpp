/*
 * Drives google_token against local fakes: a FakeHttpServer as the token endpoint, a FakeBrowser
 * that answers the sign-in redirect, and a StallingServer that never completes a reply. The tests
 * check the failure text for each kind of bad reply and that a refresh sends one form-encoded
 * POST. They also check that the interactive grant sends a verifier matching the challenge in the
 * browser address, and that the stored refresh token and secrets file change only when a new
 * refresh token arrives.
 */
#include "google/google_token.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "fake_http_server.h"
#include "pkce.h"
#include "sign_in_support.h"
#include "stalling_server.h"

namespace tomewright::google {
namespace {

using testing_support::FakeBrowser;
using testing_support::FakeHttpServer;
using testing_support::FakeReply;
using testing_support::FakeRequest;
using testing_support::StallingServer;
using testing_support::TemporaryDirectory;

// The last field allows plain http, which the fakes need; NeverSendsInTheClearOutsideTests turns
// it off.
GoogleConfig config_for(const FakeHttpServer& google) {
  return {"123-abc.apps.googleusercontent.com", "GOCSPX-test secret", google.origin() + "/o/oauth2/v2/auth",
          google.origin() + "/token", true};
}

// Any attempt to open a browser fails the test, for calls that must stay non-interactive.
OpenUrl no_browser() {
  return [](const std::string& address) -> Result<Opened> {
    ADD_FAILURE() << "a browser was opened: " << address;
    return Failure{"no browser"};
  };
}

TEST(GoogleToken, RefreshesWithoutTheBrowser) {
  // Each row holds the token endpoint's reply, whether the call may sign in through the browser,
  // the expected outcome, and the refresh token the store must hold afterwards.
  const struct {
    FakeReply reply;
    bool interactive;
    const char* result;  // the access token and lifetime, or the failure
    const char* stored_after;
  } cases[] = {
      {{200, R"({"access_token":"ya29.a","expires_in":1800})"}, false, "ya29.a 1800", "1//old"},
      {{200, R"({"access_token":"ya29.b"})"}, false, "ya29.b 3600", "1//old"},
      {{200, R"({"access_token":"ya29.c","refresh_token":"1//new","scope":"x"})"}, false, "ya29.c 3600", "1//new"},
      {{400, R"({"error":"invalid_grant"})"}, false, "token request failed: http status: 400", "1//old"},
      {{503, ""}, false, "token request failed: http status: 503", "1//old"},
      {{200, R"({"expires_in":1})"}, false, "token response unreadable: missing field `access_token`", "1//old"},
      {{200, R"({"access_token":"a","access_token":"b"})"}, false,
       "token response unreadable: duplicate field `access_token`", "1//old"},
      {{200, R"({"access_token":"a","expires_in":-5})"}, false,
       "token response unreadable: invalid type for `expires_in`: expected whole seconds, not negative", "1//old"},
      {{200, "<html>"}, false,
       "token response unreadable: parse error at line 1, column 1: syntax error while parsing value - invalid "
       "literal",
       "1//old"},
      {{200, R"({"access_token":"a","x":)" + std::string(100, '[') + std::string(100, ']') + "}"}, false,
       "token response unreadable: reply nested too deep", "1//old"},
      {{200, R"({"access_token":")" + std::string(11 << 20, 'a') + "\"}"}, false,
       "token request failed: reply body larger than 10 MiB", "1//old"},
  };
  // The rows show that expires_in defaults to 3600 when absent and that the stored refresh token
  // is replaced only when the reply carries one. The last body is 11 << 20 bytes, 11 MiB, which is
  // over the 10 MiB limit.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply.body.substr(0, 80));
    // Each case gets a fresh home, store and server, so nothing carries over between rows.
    TemporaryDirectory home;
    const SecretStore store(home.path());
    ASSERT_TRUE(store.set(store_key, "1//old"));
    // The inode taken before the call lets the check below notice the secrets file being replaced.
    struct stat before {};
    ::stat(home.file("secrets.json").c_str(), &before);
    FakeHttpServer google([&](const FakeRequest&) { return c.reply; });

    const auto token = google_token(c.interactive, config_for(google), store, no_browser());
    // Success is rendered as token and lifetime, such as "ya29.b 3600", so one string compares
    // either outcome.
    EXPECT_EQ(token ? token.value().access_token + " " + std::to_string(token.value().expires_in) : token.failure(),
              c.result);
    EXPECT_EQ(store.get(store_key), c.stored_after);
    // When the token must stay unchanged, an unchanged inode shows that the file was not written
    // again.
    if (std::string_view(c.stored_after) == "1//old") {
      struct stat after {};
      ::stat(home.file("secrets.json").c_str(), &after);
      EXPECT_EQ(before.st_ino, after.st_ino) << "the file was written again";
    }
    const auto requests = google.requests();
    // Exactly one request is made in every case, failures included.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/token");
    EXPECT_EQ(requests[0].content_type, "application/x-www-form-urlencoded");
    // Form encoding turns the secret's space into + and each / of the refresh token into %2F.
    EXPECT_EQ(requests[0].body,
              "client_id=123-abc.apps.googleusercontent.com&client_secret=GOCSPX-test+secret&"
              "refresh_token=1%2F%2Fold&grant_type=refresh_token");
  }
}

TEST(GoogleToken, WithoutAStoredTokenOnlyAnInteractiveCallSignsIn) {
  TemporaryDirectory home;
  const SecretStore store(home.path());
  FakeHttpServer google([](const FakeRequest&) { return FakeReply{500, ""}; });
  // Non-interactive with an empty store fails before any request and creates no secrets file.
  const auto token = google_token(false, config_for(google), store, no_browser());
  ASSERT_FALSE(token);
  EXPECT_EQ(token.failure(), "needs sign-in");
  EXPECT_TRUE(google.requests().empty());
  EXPECT_FALSE(std::filesystem::exists(home.file("secrets.json")));

  // When interactive, the call returns the opener's failure text unchanged.
  const auto refused = google_token(true, config_for(google), store, [](const std::string&) -> Result<Opened> {
    return Failure{"no application could open the address"};
  });
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.failure(), "no application could open the address");
}

// The whole first grant: the browser follows the address, the user consents
// (after a stray request from an earlier attempt), the code is exchanged.
TEST(GoogleToken, FirstGrantThroughTheBrowserEndToEnd) {
  TemporaryDirectory home;
  const std::string directory = home.path() + "/app.tomewright.desktop";
  const SecretStore store(directory);
  FakeHttpServer google([](const FakeRequest&) {
    return FakeReply{200, R"({"access_token":"ya29.first","expires_in":3599,"refresh_token":"1//first"})"};
  });
  // The first redirect carries a state from another attempt and must be ignored; the second
  // carries the code 4/0Abc, encoded as 4%2F0Abc.
  FakeBrowser browser(FakeBrowser::Kind::google,
                      {{"code=stale&state=fromAnEarlierAttempt0"}, {"code=4%2F0Abc&scope=x&state=@STATE@"}});
  const GoogleConfig config = config_for(google);

  const auto token = google_token(true, config, store, browser.opener());
  ASSERT_TRUE(token) << token.failure();
  EXPECT_EQ(token.value().access_token, "ya29.first");
  EXPECT_EQ(token.value().expires_in, 3599u);

  // The browser is opened only once, even though it answers twice.
  ASSERT_EQ(browser.opened().size(), 1u);
  const std::string address = browser.opened()[0];
  const auto redirect = testing_support::address_param(address, "redirect_uri").value_or("");
  const auto challenge = testing_support::address_param(address, "code_challenge").value_or("");
  const auto state = testing_support::address_param(address, "state").value_or("");
  ASSERT_TRUE(redirect.starts_with("http://127.0.0.1:")) << address;
  // 43 unpadded base64url characters carry 32 bytes, and 22 carry 16.
  EXPECT_EQ(challenge.size(), 43u);
  EXPECT_EQ(state.size(), 22u);
  const std::string port = redirect.substr(17);
  // Comparing the whole address fixes both the order of the parameters and how each is encoded.
  EXPECT_EQ(address, config.authorization_endpoint +
                         "?client_id=123-abc.apps.googleusercontent.com&redirect_uri=http%3A%2F%2F127.0.0.1%3A" +
                         port + "&response_type=code&scope=https%3A%2F%2Fwww.googleapis.com%2Fauth%2Fdrive.file" +
                         "&code_challenge=" + challenge + "&code_challenge_method=S256&state=" + state +
                         "&access_type=offline&prompt=consent");

  const auto requests = google.requests();
  ASSERT_EQ(requests.size(), 1u);
  const std::string& body = requests[0].body;
  const std::string prefix = "client_id=123-abc.apps.googleusercontent.com&client_secret=GOCSPX-test+secret&"
                             "code=4%2F0Abc&code_verifier=";
  ASSERT_TRUE(body.starts_with(prefix)) << body;
  // The verifier is 64 characters, the length random_url_token(48) gives, and it is checked by
  // recomputing the challenge from it.
  const std::string verifier = body.substr(prefix.size(), 64);
  EXPECT_EQ(pkce_challenge(verifier), challenge);
  EXPECT_EQ(body.substr(prefix.size() + 64),
            "&redirect_uri=http%3A%2F%2F127.0.0.1%3A" + port + "&grant_type=authorization_code");

  EXPECT_EQ(store.get(store_key), "1//first");
  // The secrets file must be readable and writable by its owner only (0600), no secrets.tmp may
  // remain, and the access token must not appear in it.
  struct stat info {};
  ASSERT_EQ(::stat((directory + "/secrets.json").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_FALSE(std::filesystem::exists(directory + "/secrets.tmp"));
  const auto text = testing_support::TemporaryDirectory::read_path(directory + "/secrets.json");
  EXPECT_EQ(text.find("ya29"), std::string::npos) << "the access token reached the disk";
}

TEST(GoogleToken, ARefusedRefreshFallsBackToTheBrowserWhenInteractive) {
  TemporaryDirectory home;
  const SecretStore store(home.path());
  ASSERT_TRUE(store.set(store_key, "1//revoked"));
  // calls counts requests: the first, the refresh, is refused with invalid_grant, and the second,
  // the code exchange after the browser, succeeds.
  int calls = 0;
  FakeHttpServer google([&](const FakeRequest&) {
    return ++calls == 1 ? FakeReply{400, R"({"error":"invalid_grant"})"}
                        : FakeReply{200, R"({"access_token":"ya29.again","refresh_token":"1//again"})"};
  });
  FakeBrowser browser(FakeBrowser::Kind::google, {{"code=c&state=@STATE@"}});
  const auto token = google_token(true, config_for(google), store, browser.opener());
  ASSERT_TRUE(token) << token.failure();
  EXPECT_EQ(token.value().access_token, "ya29.again");
  // The revoked token is replaced by the new grant's refresh token.
  EXPECT_EQ(store.get(store_key), "1//again");
}

TEST(GoogleToken, TheBrowsersRefusalOrAStoreThatCannotKeepTheTokenEndsTheCall) {
  {
    TemporaryDirectory home;
    const SecretStore store(home.path());
    FakeHttpServer google([](const FakeRequest&) { return FakeReply{200, "{}"}; });
    // The redirect's error value becomes the failure, and no code exchange is attempted.
    FakeBrowser browser(FakeBrowser::Kind::google, {{"error=access_denied&state=@STATE@"}});
    const auto token = google_token(true, config_for(google), store, browser.opener());
    ASSERT_FALSE(token);
    EXPECT_EQ(token.failure(), "access_denied");
    EXPECT_TRUE(google.requests().empty());
  }
  {
    FakeHttpServer google([](const FakeRequest&) {
      return FakeReply{200, R"({"access_token":"ya29.unkept","refresh_token":"1//unkept"})"};
    });
    FakeBrowser browser(FakeBrowser::Kind::google, {{"code=c&state=@STATE@"}});
    // A store built without a directory cannot keep the refresh token, so the call fails with "not
    // ready" even though the exchange succeeded.
    const auto token = google_token(true, config_for(google), SecretStore(std::nullopt), browser.opener());
    ASSERT_FALSE(token);
    EXPECT_EQ(token.failure(), "not ready");
  }
}

TEST(GoogleToken, NeverSendsInTheClearOutsideTests) {
  TemporaryDirectory home;
  const SecretStore store(home.path());
  ASSERT_TRUE(store.set(store_key, "1//old"));
  FakeHttpServer google([](const FakeRequest&) { return FakeReply{200, R"({"access_token":"a"})"}; });
  GoogleConfig config = config_for(google);
  config.allow_plain_http = false;
  // Non-interactive with a stored token goes straight to a refresh, which is refused before
  // connecting, so the server records nothing.
  const auto token = google_token(false, config, store, no_browser());
  ASSERT_FALSE(token);
  EXPECT_EQ(token.failure(), "token request failed: refusing to send over http: only https is allowed");
  EXPECT_TRUE(google.requests().empty());
}

// A token service that never answers, or answers a byte at a time, ends the
// refresh with a failure instead of holding the command (and a worker) for ever.
TEST(GoogleToken, AStallingTokenServiceFailsTheRequestInTime) {
  const struct {
    StallingServer::Kind kind;
    const char* failure;
  } cases[] = {
      {StallingServer::Kind::silent, "token request failed: the server was silent for 1 s"},
      {StallingServer::Kind::trickle, "token request failed: no complete answer within 3 s"},
  };
  for (const auto& c : cases) {
    TemporaryDirectory home;
    const SecretStore store(home.path());
    ASSERT_TRUE(store.set(store_key, "1//old"));
    StallingServer google(c.kind);
    GoogleConfig config{"id", "secret", google.origin() + "/auth", google.origin() + "/token", true};
    // The first limit bounds silence and the second the whole answer, as the expected failures
    // show: a silent server fails at 1 s and a trickling one at 3 s.
    config.limits = {std::chrono::seconds(1), std::chrono::seconds(3)};
    const auto token = google_token(false, config, store, no_browser());
    ASSERT_FALSE(token);
    EXPECT_EQ(token.failure(), c.failure);
    // A failed refresh leaves the stored token as it was.
    EXPECT_EQ(store.get(store_key), "1//old");
  }
}

}  // namespace
}  // namespace tomewright::google
