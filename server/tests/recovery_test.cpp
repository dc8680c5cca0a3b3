// Recovery codes: single use, stored as hashes, and rate limited.
#include <atomic>
#include <thread>

#include "service_fixture.h"

namespace tw::test {
namespace {

class RecoveryTest : public ServiceTest {};
TW_BOTH_ENGINES(RecoveryTest);

TEST_P(RecoveryTest, ACodeSignsInOnceAndIsReplacedByANewOne) {
  SoftAuthenticator passkey;
  Device owner = device();
  std::string code = owner.create_account(passkey);
  std::string account = owner.account_id();

  Device lost = device();
  // Typed in lower case with spaces instead of hyphens: the same code.
  std::string typed = code;
  for (char& c : typed) c = c == '-' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  Reply recovered = lost.post("/api/auth/recover", {{"code", " " + typed + " "}});
  ASSERT_EQ(recovered.status, 200) << recovered.body;
  EXPECT_EQ(lost.account_id(), account);
  // Whoever held the lost device, or took the old code, is signed out.
  EXPECT_EQ(owner.account_id(), "");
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

// Guesses that share the code's first group count against its account: past
// the limit they get 429 from any address, but the right code still works.
TEST_P(RecoveryTest, WrongGuessesAtAnAccountNeverLockOutItsRightCode) {
  SoftAuthenticator passkey;
  std::string code = device().create_account(passkey);
  auto guess_from = [&](const std::string& address, int i) {
    Device guesser = device();
    guesser.forwarded_for = address;
    return guesser.post("/api/auth/recover", {{"code", code.substr(0, 6) + "ZZZZZ-ZZZZZ-ZZZZ" + std::to_string(i)}}).status;
  };
  for (int i = 0; i < 5; ++i) EXPECT_EQ(guess_from("192.0.2." + std::to_string(i + 1), i), 401);
  EXPECT_EQ(guess_from("192.0.2.77", 7), 429);
  Device owner = device();
  owner.forwarded_for = "198.51.100.9";
  EXPECT_EQ(owner.post("/api/auth/recover", {{"code", code}}).status, 200);
}

// One IPv6 subscriber holds a whole /64: its addresses share one limit.
TEST_P(RecoveryTest, AnIpv6NetworkCountsAsOneAddress) {
  for (int i = 0; i < 10; ++i) {
    Device guesser = device();
    guesser.forwarded_for = "2001:db8:1:2::" + std::to_string(i + 1);
    EXPECT_EQ(guesser.post("/api/auth/recover", {{"code", "AAAAA-BBBBB-CCCCC-" + std::to_string(10000 + i)}}).status, 401);
  }
  Device same_network = device();
  same_network.forwarded_for = "2001:db8:1:2:ffff:ffff:ffff:fffe";
  EXPECT_EQ(same_network.post("/api/auth/recover", {{"code", "AAAAA-BBBBB-CCCCC-DDDDD"}}).status, 429);
  Device next_network = device();
  next_network.forwarded_for = "2001:db8:1:3::1";
  EXPECT_EQ(next_network.post("/api/auth/recover", {{"code", "AAAAA-BBBBB-CCCCC-DDDDD"}}).status, 401);
}

// Concurrent guesses through separate connections cannot all pass one test
// of the limit before any of them is counted.
TEST_P(RecoveryTest, ConcurrentGuessesStillMeetTheLimit) {
  constexpr int guessers = 36;
  std::atomic<int> passed = 0;
  std::vector<std::thread> threads;
  for (int i = 0; i < guessers; ++i)
    threads.emplace_back([&, i] {
      Device guesser = device();
      guesser.forwarded_for = "203.0.113.50";
      if (guesser.post("/api/auth/recover", {{"code", "AAAAA-BBBBB-CCCCC-" + std::to_string(20000 + i)}}).status == 401)
        ++passed;
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(passed, 10) << "the limit is 10 guesses";
}

}  // namespace
}  // namespace tw::test
