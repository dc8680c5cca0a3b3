// Google sign-in against a local issuer with a key of its own.
#include "base64url.h"
#include "service_fixture.h"

namespace tw::test {
namespace {

class GoogleTest : public ServiceTest {};
TW_BOTH_ENGINES(GoogleTest);

// A first Google sign-in with a new subject makes an account and returns a recovery code. A later
// sign-in with the same subject returns no code.
TEST_P(GoogleTest, ANewGoogleAccountThenTheSameAccountAgain) {
  Device first = device();
  // The name in the claims becomes the account's user name, as the next check on /api/me shows.
  Reply created = first.post("/api/auth/google", {{"credential", issuer().sign(FakeIssuer::claims_for("g-1", "Grace"))}});
  ASSERT_EQ(created.status, 200) << created.body;
  EXPECT_TRUE(created.body.contains("recoveryCode"));
  Reply me = first.get("/api/me");
  EXPECT_EQ(me.body["user"]["name"], "Grace");
  EXPECT_EQ(me.body["google"], true);

  Device second = device();
  Reply again = second.post("/api/auth/google", {{"credential", issuer().sign(FakeIssuer::claims_for("g-1"))}});
  EXPECT_EQ(again.status, 200);
  EXPECT_FALSE(again.body.contains("recoveryCode"));
  // Both devices are signed into one account, because the subject g-1 maps to a single account.
  EXPECT_EQ(second.account_id(), first.account_id());
}

TEST_P(GoogleTest, LinkingToAPasskeyAccountAndRefusingAnotherAccount) {
  SoftAuthenticator a_key, b_key;
  Device a = signed_in_device(a_key);
  // A passkey session that posts a Google credential links it to its own account, and the answer
  // says linked.
  Reply linked = a.post("/api/auth/google", {{"credential", issuer().sign(FakeIssuer::claims_for("g-2"))}});
  ASSERT_EQ(linked.status, 200);
  EXPECT_EQ(linked.body["linked"], true);
  EXPECT_EQ(a.get("/api/me").body["google"], true);

  Device b = signed_in_device(b_key);
  // g-2 is already linked to a, so b is refused with 409 and stays without Google.
  EXPECT_EQ(b.post("/api/auth/google", {{"credential", issuer().sign(FakeIssuer::claims_for("g-2"))}}).status, 409);
  EXPECT_EQ(b.get("/api/me").body["google"], false);
}

TEST_P(GoogleTest, OnlyASessionWithARecentPasskeyCanLinkGoogleAndARecoveryListsThePasskeys) {
  SoftAuthenticator key;
  Device owner = device();
  std::string code = owner.create_account(key);
  // Whoever holds the recovery code (or a session it started) cannot add a
  // sign-in of their own without the writer's passkey.
  Device finder = device();
  Reply recovered = finder.post("/api/auth/recover", {{"code", code}});
  ASSERT_EQ(recovered.status, 200);
  ASSERT_EQ(recovered.body["passkeys"].size(), 1u) << "listed for the writer to remove a lost device's";
  EXPECT_TRUE(recovered.body["passkeys"][0]["id"].is_string());
  json credential = {{"credential", issuer().sign(FakeIssuer::claims_for("g-fresh"))}};
  // A session started by a recovery code alone gets 403 when it tries to link Google.
  EXPECT_EQ(finder.post("/api/auth/google", credential).status, 403);
  EXPECT_EQ(finder.get("/api/me").body["google"], false);

  // The writer's passkey answering within the session (as for a new recovery code) makes it fresh.
  Reply options = finder.post("/api/auth/recovery-code/options", json::object());
  // The writer's passkey answers the recovery-code options at test_origin, and the verify step
  // makes the finder's session fresh enough to link.
  ASSERT_EQ(finder.post("/api/auth/recovery-code/verify", {{"response", key.sign_in_with(options.body, test_origin)}}).status,
            200);
  EXPECT_EQ(finder.post("/api/auth/google", credential).status, 200);

  // A plain passkey sign-in also allows the link. Posting the same credential again still
  // succeeds, because g-fresh is already this account's own.
  ASSERT_EQ(finder.sign_in(key), 200);
  EXPECT_EQ(finder.post("/api/auth/google", credential).status, 200);
}

TEST_P(GoogleTest, TokensThatFailAnyCheckAreRefused) {
  // Each token differs from a good one for g-3 in a single claim. A null value removes the claim;
  // any other value replaces it. The result is signed with the test issuer's key.
  auto with = [](const char* key, json value) {
    json claims = FakeIssuer::claims_for("g-3");
    if (value.is_null()) claims.erase(key);
    else claims[key] = value;
    return issuer().sign(claims);
  };
  std::string good = issuer().sign(FakeIssuer::claims_for("g-3"));
  // The good token's header and signature are kept, and only its payload is swapped for g-other's
  // claims.
  std::string tampered = good.substr(0, good.find('.') + 1) +
                         base64url_encode(FakeIssuer::claims_for("g-other").dump()) + good.substr(good.rfind('.'));
  // The header names the algorithm none, and the signature segment after the last dot is empty.
  std::string unsigned_token = base64url_encode(R"({"alg":"none","kid":"test-key"})") + "." +
                               base64url_encode(FakeIssuer::claims_for("g-3").dump()) + ".";
  struct Case {
    const char* what;
    std::string token;
  };
  const Case cases[] = {
      {"wrong audience", with("aud", "someone-else")},
      {"wrong issuer", with("iss", "https://evil.test")},
      {"expired", with("exp", FakeIssuer::claims_for("x")["iat"].get<std::int64_t>() - 3600)},
      {"no subject", with("sub", nullptr)},
      {"claims changed after signing", tampered},
      {"unknown key", issuer().sign(FakeIssuer::claims_for("g-3"), "other-key")},
      {"no signature", unsigned_token},
      {"not a token", "abc"},
      {"claims nested deeply", issuer().sign(json::parse(std::string(40, '[') + std::string(40, ']')))},
      {"not valid yet", with("nbf", FakeIssuer::claims_for("x")["iat"].get<std::int64_t>() + 3600)},
      {"several audiences, issued to another", [&] {
         json claims = FakeIssuer::claims_for("g-3");
         claims["aud"] = {test_google_client, "someone-else"};
         claims["azp"] = "someone-else";
         return issuer().sign(claims);
       }()},
      {"several audiences, no authorized party", with("aud", {test_google_client, "someone-else"})},
  };
  for (const Case& c : cases) {
    Device d = device();
    EXPECT_EQ(d.post("/api/auth/google", {{"credential", c.token}}).status, 401) << c.what;
    // No refused token may leave the device signed in to any account.
    EXPECT_EQ(d.account_id(), "") << c.what;
  }
}

// An audience list passes when azp names this service's client; an nbf equal to iat also passes.
TEST_P(GoogleTest, SeveralAudiencesPassWhenIssuedToThisService) {
  json claims = FakeIssuer::claims_for("g-4");
  claims["aud"] = {"someone-else", test_google_client};
  claims["azp"] = test_google_client;
  claims["nbf"] = claims["iat"];
  EXPECT_EQ(device().post("/api/auth/google", {{"credential", issuer().sign(claims)}}).status, 200);
}

}  // namespace
}  // namespace tw::test
