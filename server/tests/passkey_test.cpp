// Passkeys end to end with a software authenticator over real HTTP.
#include "service_fixture.h"

namespace tw::test {
namespace {

class PasskeyTest : public ServiceTest {};
TW_BOTH_ENGINES(PasskeyTest);

TEST_P(PasskeyTest, RegisterSignInAndAddASecondPasskey) {
  SoftAuthenticator first, second;
  Device phone = device();
  std::string code = phone.create_account(first, "Ada");
  // 23 characters: four groups of five joined by three hyphens, the same shape as the codes the
  // recovery tests type.
  EXPECT_EQ(code.size(), 23u);
  std::string account = phone.account_id();

  Device laptop = device();
  EXPECT_EQ(laptop.sign_in(first), 200);
  EXPECT_EQ(laptop.account_id(), account);

  Reply options = laptop.post("/api/auth/passkey/options", json::object());
  ASSERT_EQ(options.status, 200);
  // The account's one existing passkey is listed, so an authenticator can decline to register it
  // again.
  EXPECT_EQ(options.body["excludeCredentials"].size(), 1u);
  Reply added = laptop.post("/api/auth/passkey/verify",
                            {{"response", second.register_with(options.body, test_origin, {}, "packed")}});
  EXPECT_EQ(added.status, 200) << added.body;

  Device tablet = device();
  EXPECT_EQ(tablet.sign_in(second), 200);
  EXPECT_EQ(tablet.account_id(), account);
  // The same passkey twice is refused.
  Reply again = laptop.post("/api/auth/passkey/options", json::object());
  // This is the same key that was just added, so the service refuses a credential it already
  // holds.
  EXPECT_NE(laptop.post("/api/auth/passkey/verify", {{"response", second.register_with(again.body, test_origin)}}).status, 200);
  // A device with no session cannot start adding a passkey.
  EXPECT_EQ(device().post("/api/auth/passkey/options", json::object()).status, 401);
}

TEST_P(PasskeyTest, ForgedOrStaleSignInsAreRefused) {
  SoftAuthenticator passkey;
  Device owner = device();
  owner.create_account(passkey);
  // The service now holds 10 for this passkey; the counter cases below test 9 and 10 against it.
  ASSERT_EQ(device().sign_in(passkey, {.counter = 10}), 200);

  struct Case {
    const char* what;
    Spoil spoil;
  };
  const Case cases[] = {
      {"wrong origin", {.origin = "https://evil.test"}},
      {"wrong RP id", {.rp_id = "evil.test"}},
      {"bad signature", {.bad_signature = true}},
      {"counter going backwards", {.counter = 9}},
      {"counter standing still", {.counter = 10}},
      {"registration type", {.type = "webauthn.create"}},
      {"user not present", {.user_absent = true}},
      {"made-up challenge", {.challenge = "bm90LWEtY2hhbGxlbmdl"}},
  };
  for (const Case& c : cases) {
    Device attacker = device();
    // Each case uses a fresh device, so a session left by an earlier case cannot hide a refusal.
    EXPECT_EQ(attacker.sign_in(passkey, c.spoil), 400) << c.what;
    EXPECT_EQ(attacker.account_id(), "") << c.what;
  }
  // 11 passes because it is above the stored 10, which shows that none of the refused attempts
  // raised the stored counter.
  EXPECT_EQ(device().sign_in(passkey, {.counter = 11}), 200) << "the real passkey still works";
}

TEST_P(PasskeyTest, AChallengeIsAnsweredOnce) {
  SoftAuthenticator passkey;
  device().create_account(passkey);
  Device first = device();
  Reply options = first.post("/api/auth/login/options", json::object());
  json answer = passkey.sign_in_with(options.body, test_origin);
  EXPECT_EQ(first.post("/api/auth/login/verify", {{"response", answer}}).status, 200);

  Device replay = device();
  // The same answer sent from another device is refused, because the first sign-in already spent
  // its challenge.
  EXPECT_EQ(replay.post("/api/auth/login/verify", {{"response", answer}}).status, 400);
  json fresh_signature = passkey.sign_in_with(options.body, test_origin);
  // A new signature over the spent challenge fails as well, so it is the challenge that is
  // refused, not a repeated signature.
  EXPECT_EQ(replay.post("/api/auth/login/verify", {{"response", fresh_signature}}).status, 400);
  EXPECT_EQ(replay.account_id(), "");

  // A refused answer spends its challenge too.
  Reply options2 = replay.post("/api/auth/login/options", json::object());
  EXPECT_EQ(replay.post("/api/auth/login/verify",
                        {{"response", passkey.sign_in_with(options2.body, test_origin, {.bad_signature = true})}}).status, 400);
  // A correct answer to options2 fails because the bad-signature attempt already used up that
  // challenge.
  EXPECT_EQ(replay.post("/api/auth/login/verify", {{"response", passkey.sign_in_with(options2.body, test_origin)}}).status, 400);
}

TEST_P(PasskeyTest, ForgedRegistrationsMakeNoAccount) {
  struct Case {
    const char* what;
    Spoil spoil;
    const char* format;
  };
  const Case cases[] = {
      {"wrong origin", {.origin = "https://evil.test"}, "none"},
      {"wrong RP id", {.rp_id = "evil.test"}, "none"},
      {"sign-in type", {.type = "webauthn.get"}, "none"},
      {"user not present", {.user_absent = true}, "none"},
      {"bad attestation signature", {.bad_signature = true}, "packed"},
      {"unknown format", {}, "android-key"},
  };
  for (const Case& c : cases) {
    SoftAuthenticator passkey;
    Device d = device();
    Reply options = d.post("/api/auth/register/options", {{"name", "X"}});
    Reply verified = d.post("/api/auth/register/verify", {{"response", passkey.register_with(options.body, test_origin, c.spoil, c.format)}});
    EXPECT_EQ(verified.status, 400) << c.what;
    EXPECT_EQ(d.account_id(), "") << c.what;
    // No credential was stored, so the key cannot sign in afterwards either.
    EXPECT_NE(device().sign_in(passkey), 200) << c.what;
  }
}

TEST_P(PasskeyTest, AChallengeForOneAccountCannotAddAKeyToAnother) {
  SoftAuthenticator a_key, b_key, extra;
  Device a = signed_in_device(a_key);
  Device b = signed_in_device(b_key);
  Reply options = a.post("/api/auth/passkey/options", json::object());
  // The challenge was issued to a's session, so b's session cannot use it to add a key.
  EXPECT_EQ(b.post("/api/auth/passkey/verify", {{"response", extra.register_with(options.body, test_origin)}}).status, 400);
  // The key was stored on neither account.
  EXPECT_NE(device().sign_in(extra), 200);
}

}  // namespace
}  // namespace tw::test
