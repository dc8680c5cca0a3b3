// Adding a device from a signed-in one, the list of signed-in devices, a
// fresh recovery code after a passkey check, and removing a passkey, over
// real HTTP.
#include <regex>

#include "service_fixture.h"

namespace tw::test {
namespace {

class DeviceTest : public ServiceTest {};
TW_BOTH_ENGINES(DeviceTest);

TEST_P(DeviceTest, AnApprovedCodeSignsTheNewDeviceInOnceAndTheFirstStaysIn) {
  SoftAuthenticator passkey;
  Device first = signed_in_device(passkey);
  Device fresh = device();
  Reply started = fresh.post("/api/auth/device/start", json::object());
  ASSERT_EQ(started.status, 200);
  std::string code = started.body["code"];
  EXPECT_TRUE(std::regex_match(code, std::regex("[2-9A-HJ-NP-Z]{4}-[2-9A-HJ-NP-Z]{4}"))) << code;
  // Before approval, polling answers with approved false rather than an error.
  EXPECT_EQ(fresh.post("/api/auth/device/poll", {{"poll", started.body["poll"]}}).body["approved"], false);

  // Typed in lower case without the dash, it still names the request.
  std::string typed = code.substr(0, 4) + code.substr(5);
  // Casting to unsigned char keeps tolower defined for every byte value.
  for (char& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  Reply looked = first.post("/api/devices/lookup", {{"code", typed}});
  ASSERT_EQ(looked.status, 200);
  // Lookup shows the approving device the same description the new device received at start.
  EXPECT_EQ(looked.body["description"], started.body["description"]);
  EXPECT_EQ(first.post("/api/devices/approve", {{"code", code}}).status, 200);
  // Approving the same code a second time finds nothing, so it returns 404.
  EXPECT_EQ(first.post("/api/devices/approve", {{"code", code}}).status, 404) << "a code lets one device in";

  // The first poll after approval signs the fresh device into the approver's account. A later poll
  // with the same token gets 410.
  Reply polled = fresh.post("/api/auth/device/poll", {{"poll", started.body["poll"]}});
  ASSERT_EQ(polled.status, 200);
  EXPECT_EQ(polled.body["approved"], true);
  EXPECT_EQ(fresh.account_id(), first.account_id());
  EXPECT_EQ(first.get("/api/books").status, 200) << "the first device stays signed in";
  EXPECT_EQ(fresh.post("/api/auth/device/poll", {{"poll", started.body["poll"]}}).status, 410) << "spent";

  // Both devices are listed; one signs the other out.
  Reply listed = first.get("/api/devices");
  ASSERT_EQ(listed.body["devices"].size(), 2u);
  std::string other;
  // `current` marks the listing device itself, so the one entry without it is the fresh device.
  for (const json& d : listed.body["devices"])
    if (!d["current"].get<bool>()) other = d["id"];
  ASSERT_FALSE(other.empty());
  EXPECT_EQ(first.del("/api/devices/" + other).status, 200);
  EXPECT_EQ(fresh.get("/api/books").status, 401);
  // Once signed out, /api/me reports why the session ended rather than only refusing.
  EXPECT_EQ(fresh.get("/api/me").body["ended"], "signed-out") << "the device learns why";
  EXPECT_EQ(first.get("/api/devices").body["devices"].size(), 1u);

  // Another account's device is nobody's to sign out.
  SoftAuthenticator stranger_key;
  Device stranger = signed_in_device(stranger_key);
  std::string mine = first.get("/api/devices").body["devices"][0]["id"];
  // Deleting another account's device returns 404, as if it did not exist, and leaves the device
  // signed in.
  EXPECT_EQ(stranger.del("/api/devices/" + mine).status, 404);
  EXPECT_EQ(first.get("/api/books").status, 200);
}

TEST_P(DeviceTest, GuessingCodesIsCappedAndSignedOutCallersGetNothing) {
  SoftAuthenticator passkey;
  Device first = signed_in_device(passkey);
  Device fresh = device();
  std::string code = fresh.post("/api/auth/device/start", json::object()).body["code"];

  EXPECT_EQ(device().post("/api/devices/approve", {{"code", code}}).status, 401);
  // An unknown poll token gets the same 410 as a spent one.
  EXPECT_EQ(fresh.post("/api/auth/device/poll", {{"poll", "made-up"}}).status, 410);
  // An empty code, a three-group code, a code with characters outside the alphabet, and a
  // 5000-character code each get 404. Only the first 20 characters are printed.
  for (const std::string& wrong : {std::string(), std::string("ZZZZ-ZZZZ-ZZZZ"), std::string("!!!!-!!!!"), std::string(5000, 'A')})
    EXPECT_EQ(first.post("/api/devices/lookup", {{"code", wrong}}).status, 404) << wrong.substr(0, 20);
  int refused = 0;
  // Twelve lookups of a well-formed code that was never issued must hit the rate limit (429) at
  // least once. The exact point where the limit starts is not asserted.
  for (int i = 0; i < 12; ++i)
    if (first.post("/api/devices/lookup", {{"code", "2222-2222"}}).status == 429) ++refused;
  EXPECT_GT(refused, 0);
  // Once the limit is reached, even the right code is refused with 429.
  EXPECT_EQ(first.post("/api/devices/approve", {{"code", code}}).status, 429) << "past the limit even a right code waits";
}

TEST_P(DeviceTest, AFreshRecoveryCodeNeedsTheAccountsOwnPasskeyAndVoidsTheOldOne) {
  SoftAuthenticator passkey, other_key;
  Device writer = device();
  // create_account returns the account's first recovery code.
  std::string old_code = writer.create_account(passkey);
  Device other = signed_in_device(other_key);
  EXPECT_EQ(writer.get("/api/passkeys").body["passkeys"].size(), 1u);

  Reply options = writer.post("/api/auth/recovery-code/options", json::object());
  ASSERT_EQ(options.status, 200);
  // Verifying with another account's passkey gets 400, and no code is issued.
  EXPECT_EQ(writer.post("/api/auth/recovery-code/verify", {{"response", other_key.sign_in_with(options.body, test_origin)}}).status,
            400) << "another account's passkey";
  // Fresh options are fetched before the attempt with the account's own passkey.
  options = writer.post("/api/auth/recovery-code/options", json::object());
  Reply fresh = writer.post("/api/auth/recovery-code/verify", {{"response", passkey.sign_in_with(options.body, test_origin)}});
  ASSERT_EQ(fresh.status, 200);
  std::string code = fresh.body["recoveryCode"];
  EXPECT_NE(code, old_code);
  // The replaced code no longer recovers the account. The new one signs a fresh device in and ends
  // the writer's session, which then reports "recovery" as the reason.
  EXPECT_NE(device().post("/api/auth/recover", {{"code", old_code}}).status, 200);
  EXPECT_EQ(device().post("/api/auth/recover", {{"code", code}}).status, 200);
  EXPECT_EQ(writer.get("/api/me").body["ended"], "recovery") << "the device learns why";
}

TEST_P(DeviceTest, APasskeyIsRemovedOnlyAfterARecentPasskeySignInAndNeverTheLastWayIn) {
  SoftAuthenticator first_key, second_key, stranger_key;
  Device writer = device();
  std::string code = writer.create_account(first_key);
  auto listed = [&] { return writer.get("/api/passkeys").body["passkeys"]; };
  ASSERT_EQ(listed().size(), 1u);
  std::string first = listed()[0]["id"];
  EXPECT_FALSE(listed()[0]["description"].get<std::string>().empty()) << "named for what added it";
  // 409 protects the only way into the account: one passkey and no Google link.
  EXPECT_EQ(writer.del("/api/passkeys/" + first).status, 409) << "the only passkey, and no Google linked";

  Reply options = writer.post("/api/auth/passkey/options", json::object());
  // A signed-in session registers a second passkey through the passkey options and verify pair.
  ASSERT_EQ(writer.post("/api/auth/passkey/verify", {{"response", second_key.register_with(options.body, test_origin)}}).status, 200);
  ASSERT_EQ(listed().size(), 2u);

  // A session that never proved a passkey (here a recovery code's) cannot remove one.
  Device finder = device();
  ASSERT_EQ(finder.post("/api/auth/recover", {{"code", code}}).status, 200);
  // A session begun with a recovery code never proved a passkey, so removal gets 403 even though
  // the session is the owner's.
  EXPECT_EQ(finder.del("/api/passkeys/" + first).status, 403);
  Device stranger = signed_in_device(stranger_key);
  EXPECT_EQ(stranger.del("/api/passkeys/" + first).status, 404) << "another account's passkey is nobody's to remove";
  EXPECT_EQ(stranger.del("/api/passkeys/made-up").status, 404);

  Device laptop = device();
  // Signing in with the second key gives the laptop the recent passkey sign-in that removal needs.
  ASSERT_EQ(laptop.sign_in(second_key), 200);
  EXPECT_EQ(laptop.del("/api/passkeys/" + first).status, 200);
  EXPECT_EQ(laptop.get("/api/passkeys").body["passkeys"].size(), 1u);
  EXPECT_NE(device().sign_in(first_key), 200) << "a removed passkey signs nobody in";
  // A passkey already removed gets 404 on a second delete.
  EXPECT_EQ(laptop.del("/api/passkeys/" + first).status, 404);

  // With Google linked, the last passkey may go: Google is still a way in.
  ASSERT_EQ(laptop.post("/api/auth/google", {{"credential", issuer().sign(FakeIssuer::claims_for("g-remove"))}}).status, 200);
  std::string second = laptop.get("/api/passkeys").body["passkeys"][0]["id"];
  // With Google linked, removing the last passkey succeeds, leaving the list empty.
  EXPECT_EQ(laptop.del("/api/passkeys/" + second).status, 200);
  EXPECT_TRUE(laptop.get("/api/passkeys").body["passkeys"].empty());
}

}  // namespace
}  // namespace tw::test
