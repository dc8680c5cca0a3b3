/*
 * Tests device sign-in: starting a request returns the service's reply cut down to its known
 * fields, and polling succeeds with no token until the service approves, then saves the token in
 * the secret store. Replies with an error status or a malformed token fail with exact messages and
 * leave any stored token as it was.
 */
#include "account/device_sign_in.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "fake_http_server.h"
#include "sign_in_support.h"

namespace tomewright::account {
namespace {

using testing_support::FakeHttpServer;
using testing_support::FakeReply;
using testing_support::FakeRequest;
using testing_support::TemporaryDirectory;

TEST(DeviceSignIn, StartsARequestAndKeepsTheTokenOnceLetIn) {
  TemporaryDirectory home;
  const SecretStore store(home.path());
  int polls = 0;
  // The fake service answers the start call with an extra field and counts polls, so the first
  // poll is not yet approved and the second approves with a token.
  FakeHttpServer service([&](const FakeRequest& request) {
    if (request.target == "/api/auth/device/desktop/start")
      return FakeReply{200, R"({"code":"K7QF-29XD","poll":"p1","description":"Tomewright desktop","expires":99,"extra":1})"};
    return ++polls == 1 ? FakeReply{200, R"({"approved":false})"} : FakeReply{200, R"({"approved":true,"token":"acct-2"})"};
  });
  const AccountConfig config{service.origin(), true};

  const auto started = start_device_request(config);
  ASSERT_TRUE(started) << started.failure();
  // "extra" is absent from the expected value, so only the known fields are kept.
  EXPECT_EQ(started.value(), nlohmann::json::parse(
                                 R"({"code":"K7QF-29XD","poll":"p1","description":"Tomewright desktop","expires":99})"));

  const auto waiting = poll_device_request(config, store, "p1");
  ASSERT_TRUE(waiting) << waiting.failure();
  // An unapproved poll is a success holding an empty optional, and nothing is stored yet.
  EXPECT_FALSE(waiting.value().has_value());
  EXPECT_FALSE(store.get(store_key));

  const auto approved = poll_device_request(config, store, "p1");
  ASSERT_TRUE(approved) << approved.failure();
  EXPECT_EQ(approved.value(), "acct-2");
  EXPECT_EQ(store.get(store_key), "acct-2");

  const auto requests = service.requests();
  // Start plus two polls; requests[1] is the first poll, whose body carries only the poll id.
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(nlohmann::json::parse(requests[1].body), nlohmann::json({{"poll", "p1"}}));
}

TEST(DeviceSignIn, AnswersOutOfShapeChangeNothing) {
  struct Case {
    FakeReply reply;
    const char* failure;
  };
  // Each reply is paired with its exact failure text: 410 becomes "expired", another failing
  // status names itself, and an approval without a string token is rejected.
  const std::vector<Case> cases = {
      {{410, R"({"error":"unknown or expired request"})"}, "expired"},
      {{500, "{}"}, "sign-in failed: http status: 500"},
      {{200, R"({"approved":true})"}, "missing field `token`"},
      {{200, R"({"approved":true,"token":["t"]})"}, "invalid type for `token`: expected a string"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failure);
    TemporaryDirectory home;
    const SecretStore store(home.path());
    // The store is seeded first so the loop can show that a failed poll keeps the earlier token.
    ASSERT_TRUE(store.set(store_key, "previous"));
    FakeHttpServer service([&](const FakeRequest&) { return c.reply; });
    const auto token = poll_device_request({service.origin(), true}, store, "p1");
    ASSERT_FALSE(token);
    EXPECT_EQ(token.failure(), c.failure);
    EXPECT_EQ(store.get(store_key), "previous");
  }
  // A start reply holding only a code, without poll, description or expires, is rejected.
  FakeHttpServer service([](const FakeRequest&) { return FakeReply{200, R"({"code":"K7QF-29XD"})"}; });
  EXPECT_FALSE(start_device_request({service.origin(), true}));
}

}  // namespace
}  // namespace tomewright::account
