// Recovery codes: single use, stored as hashes, and rate limited.
#include "service_fixture.h"

namespace tw::test {
namespace {

class RecoveryTest : public ServiceTest {};
TW_BOTH_ENGINES(RecoveryTest);

TEST_P(RecoveryTest, ACodeSignsInOnceAndIsReplacedByANewOne) {
  SoftAuthenticator passkey;
  Device owner = device();
  std::string code = owner.create_account(passkey);

  Device lost = device();
  // Typed in lower case with spaces instead of hyphens: the same code.
  std::string typed = code;
  for (char& c : typed) c = c == '-' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  Reply recovered = lost.post("/api/auth/recover", {{"code", " " + typed + " "}});
  ASSERT_EQ(recovered.status, 200) << recovered.body;
  EXPECT_EQ(lost.account_id(), owner.account_id());
  std::string fresh = recovered.body["recoveryCode"];
  EXPECT_NE(fresh, code);

  EXPECT_EQ(device().post("/api/auth/recover", {{"code", code}}).status, 401) << "the old code is spent";
  EXPECT_EQ(device().post("/api/auth/recover", {{"code", fresh}}).status, 200);
}

TEST_P(RecoveryTest, TooManyWrongCodesFromOneAddressGet429) {
  SoftAuthenticator passkey;
  std::string code = device().create_account(passkey);
  Device guesser = device();
  guesser.forwarded_for = "203.0.113.7";
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(guesser.post("/api/auth/recover", {{"code", "AAAAA-BBBBB-CCCCC-" + std::to_string(10000 + i)}}).status, 401);
  EXPECT_EQ(guesser.post("/api/auth/recover", {{"code", code}}).status, 429) << "even a right code waits";
  Device elsewhere = device();
  elsewhere.forwarded_for = "198.51.100.1";
  EXPECT_EQ(elsewhere.post("/api/auth/recover", {{"code", code}}).status, 200);
}

TEST_P(RecoveryTest, TooManyWrongCodesForOneAccountGet429FromAnyAddress) {
  SoftAuthenticator passkey;
  std::string code = device().create_account(passkey);
  // Guesses that share the code's first group count against its account.
  for (int i = 0; i < 5; ++i) {
    Device guesser = device();
    guesser.forwarded_for = "192.0.2." + std::to_string(i + 1);
    EXPECT_EQ(guesser.post("/api/auth/recover", {{"code", code.substr(0, 6) + "ZZZZZ-ZZZZZ-ZZZZ" + std::to_string(i)}}).status, 401);
  }
  Device owner = device();
  owner.forwarded_for = "198.51.100.9";
  EXPECT_EQ(owner.post("/api/auth/recover", {{"code", code}}).status, 429);
}

}  // namespace
}  // namespace tw::test
