/*
 * Tests account_sign_in against a fake HTTP service and a fake browser. It checks the layout of
 * the approval address and the confirmation codes that are refused before anything opens. It
 * checks which origins may use plain HTTP and the exchange of the returned code for a stored
 * token. It also checks that every failed attempt leaves the secrets file byte for byte as it was.
 */
#include "account/account_sign_in.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "fake_http_server.h"
#include "pkce.h"
#include "sign_in_support.h"

namespace tomewright::account {
namespace {

using testing_support::FakeBrowser;
using testing_support::FakeHttpServer;
using testing_support::FakeReply;
using testing_support::FakeRequest;
using testing_support::TemporaryDirectory;

AccountConfig config_for(const FakeHttpServer& service) { return {service.origin(), true}; }

TEST(AccountSignIn, ApprovalAddressCarriesPortStateChallengeAndTheWindowsCodeInOrder) {
  EXPECT_EQ(approval_address({"https://tomewright.app"}, 40123, "s", "c", "K7QF29XD"),
            "https://tomewright.app/?desktop=40123&state=s&challenge=c&confirm=K7QF29XD");
}

// The code goes into the address as it is, so only the code's own alphabet
// is accepted, and nothing opens for anything else.
TEST(AccountSignIn, OnlyAnEightCharacterCodeOpensTheBrowser) {
  for (const char* code : {"", "K7QF29X", "K7QF29XDA", "k7qf29xd", "K7QF-29X", "K7QF29X0", "K7QF29XI", "K7QF29X&"}) {
    SCOPED_TRACE(code);
    TemporaryDirectory home;
    FakeBrowser browser(FakeBrowser::Kind::account, {});
    // The origin here is not one any request could succeed against, so the exact "invalid
    // confirmation code" failure shows that the code was refused first.
    const auto token = account_sign_in({"http://127.0.0.1:1", true}, SecretStore(home.path()), browser.opener(), code);
    ASSERT_FALSE(token);
    EXPECT_EQ(token.failure(), "invalid confirmation code");
    EXPECT_TRUE(browser.opened().empty());
  }
}

TEST(AccountSignIn, PlainHttpOnlyToThisMachine) {
  EXPECT_TRUE(AccountConfig::for_origin("http://localhost:8787").allow_plain_http);
  EXPECT_TRUE(AccountConfig::for_origin("http://127.0.0.1:8787").allow_plain_http);
  EXPECT_FALSE(AccountConfig::for_origin("http://localhost.example.org:8787").allow_plain_http);
  EXPECT_FALSE(AccountConfig::for_origin("http://books.example.org").allow_plain_http);
  EXPECT_FALSE(AccountConfig::for_origin("https://tomewright.app").allow_plain_http);
}

TEST(AccountSignIn, ExchangesTheReturnedCodeAndKeepsTheToken) {
  TemporaryDirectory home;
  const SecretStore store(home.path());
  FakeHttpServer service([](const FakeRequest&) { return FakeReply{200, R"({"token":"acct-1","user":{}})"}; });
  // The first redirect carries a state that belongs to no attempt, so it must be passed over. The
  // posted code c+1 below shows that the second redirect was the one taken, with its %2B decoded.
  FakeBrowser browser(FakeBrowser::Kind::account, {{"code=x&state=abandonedAttempt000000"}, {"code=c%2B1&state=@STATE@"}});

  const auto token = account_sign_in(config_for(service), store, browser.opener(), "K7QF29XD");
  ASSERT_TRUE(token) << token.failure();
  EXPECT_EQ(token.value(), "acct-1");
  EXPECT_EQ(store.get(store_key), "acct-1");

  ASSERT_EQ(browser.opened().size(), 1u);
  const std::string address = browser.opened()[0];
  const auto state = testing_support::address_param(address, "state").value_or("");
  const auto challenge = testing_support::address_param(address, "challenge").value_or("");
  const auto port = testing_support::address_param(address, "desktop").value_or("");
  EXPECT_EQ(address, service.origin() + "/?desktop=" + port + "&state=" + state + "&challenge=" + challenge +
                         "&confirm=K7QF29XD");
  EXPECT_EQ(state.size(), 22u);
  // 43 characters is the unpadded base64url length of a SHA-256 digest, which is the PKCE S256
  // challenge form.
  EXPECT_EQ(challenge.size(), 43u);

  const auto requests = service.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].target, "/api/auth/desktop/token");
  EXPECT_EQ(requests[0].content_type, "application/json; charset=utf-8");
  const auto body = nlohmann::json::parse(requests[0].body);
  EXPECT_EQ(body["code"], "c+1");
  // The verifier never appears in the address. Recomputing the challenge from the posted verifier
  // shows that the exchange used the same attempt's verifier.
  EXPECT_EQ(pkce_challenge(body["verifier"].get<std::string>()), challenge);
}

TEST(AccountSignIn, AFailedAttemptLeavesTheStoredTokenAsItWas) {
  struct Case {
    FakeReply reply;
    std::string redirect;
    const char* failure;
  };
  // Each case fails at a different step: the HTTP status, a missing token, a token of the wrong
  // type, an unparseable body, a body cut off inside the token, and a redirect with no code, which
  // counts as cancelled.
  const std::vector<Case> cases = {
      {{400, R"({"error":"code used"})"}, "code=c&state=@STATE@", "sign-in failed: http status: 400"},
      {{200, R"({"user":"u"})"}, "code=c&state=@STATE@", "missing field `token`"},
      {{200, R"({"token":7})"}, "code=c&state=@STATE@", "invalid type for `token`: expected a string"},
      {{200, "not json"}, "code=c&state=@STATE@",
       "parse error at line 1, column 2: syntax error while parsing value - invalid literal"},
      // A reply cut short inside the token: the failure text does not quote it.
      {{200, R"({"token":"acct-secret)"}, "code=c&state=@STATE@",
       "parse error at line 1, column 22: syntax error while parsing value - invalid string: missing closing "
       "quote"},
      {{200, R"({"token":"t"})"}, "state=@STATE@", "cancelled"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failure);
    TemporaryDirectory home;
    const SecretStore store(home.path());
    // A token is stored first and the file's bytes are kept. The comparison at the end then
    // catches any rewrite, even one that writes back the same value.
    ASSERT_TRUE(store.set(store_key, "previous"));
    const auto before = home.read("secrets.json");
    FakeHttpServer service([&](const FakeRequest&) { return c.reply; });
    FakeBrowser browser(FakeBrowser::Kind::account, {{c.redirect}});
    const auto token = account_sign_in(config_for(service), store, browser.opener(), "K7QF29XD");
    ASSERT_FALSE(token);
    EXPECT_EQ(token.failure(), c.failure);
    EXPECT_EQ(home.read("secrets.json"), before);
  }
}

}  // namespace
}  // namespace tomewright::account
