// One client's share of what all clients share: the bytes of bodies being
// received, and the connections. Attacks over real sockets against the
// program in a child process under an address-space limit.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "crypto.h"
#include "device.h"
#include "limited_service.h"
#include "raw_connection.h"

namespace tw::test {
namespace {
using namespace std::chrono_literals;

// Bounds a test's waiting on a busy machine; asserts no speed.
constexpr auto generous = 60s;

class ClientSharesTest : public ::testing::Test {
 protected:
  void SetUp() override { start(); }
  void start(std::vector<std::string> args = {}) {
    service_.reset();
    service_ = std::make_unique<LimitedService>(std::move(args));
    port_ = service_->port();
  }

  // A request sent whole on a fresh connection, and the status of its answer
  // (-1 when the service closed without one).
  int me_status(const std::string& source, const std::string& headers = {}) {
    RawConnection c(port_, source);
    c.send("GET /api/me HTTP/1.1\r\nHost: x\r\n" + headers + "\r\n");
    return RawConnection::status_of(c.read(generous));
  }

  // Starts an exchange declaring a body of nearly the largest size and sends
  // half a MiB of it, which earns it a minute before it must send more.
  std::unique_ptr<RawConnection> slow_upload(const std::string& source, const std::string& cookie,
                                             const std::string& headers = {}) {
    auto c = std::make_unique<RawConnection>(port_, source);
    c->send("POST /api/books/" + random_uuid() + "/sync HTTP/1.1\r\nHost: x\r\nOrigin: https://books.test\r\n" + headers +
            "Cookie: " + std::string(test_cookie_name) + "=" + cookie + "\r\n"
            "Content-Type: application/json\r\nContent-Length: 10000000\r\n\r\n" +
            R"({"cursor":0,"items":[],"pad":")" + std::string(512 * 1024, 'x'));
    return c;
  }

  // Waits until `count` of the connections have an answer; returns their statuses.
  static std::vector<int> answers(std::vector<std::unique_ptr<RawConnection>>& connections, std::size_t count) {
    std::vector<int> statuses;
    std::vector<bool> answered(connections.size());
    for (auto until = std::chrono::steady_clock::now() + generous;
         statuses.size() < count && std::chrono::steady_clock::now() < until;) {
      for (std::size_t i = 0; i < connections.size(); ++i)
        if (!answered[i] && connections[i]->answer_waiting()) {
          answered[i] = true;
          statuses.push_back(RawConnection::status_of(connections[i]->read(generous)));
        }
      std::this_thread::sleep_for(20ms);
    }
    return statuses;
  }

  static std::size_t still_waiting(std::vector<std::unique_ptr<RawConnection>>& connections) {
    std::size_t n = 0;
    for (auto& c : connections) n += !c->answer_waiting();
    return n;
  }

  std::unique_ptr<LimitedService> service_;
  int port_ = 0;
};

TEST_F(ClientSharesTest, OneAccountsSlowUploadsLeaveRoomForEveryoneElse) {
  SoftAuthenticator hostile_key, writer_key;
  Device hostile(port_), writer(port_);
  hostile.create_account(hostile_key);
  writer.create_account(writer_key);

  // 26 uploads of one account from 26 addresses: two hold a place, the rest wait for none.
  std::vector<std::unique_ptr<RawConnection>> uploads;
  for (int i = 0; i < 26; ++i) uploads.push_back(slow_upload("127.0.0." + std::to_string(20 + i), hostile.cookie));
  auto refused = answers(uploads, 24);
  ASSERT_EQ(refused.size(), 24u);
  for (int status : refused) EXPECT_EQ(status, 503);
  EXPECT_EQ(still_waiting(uploads), 2u) << "the account's share holds two uploads";

  // Meanwhile a sign-in, also from an address of the trickling uploads, and
  // another writer's large exchange go through.
  Device stranger(port_);
  EXPECT_EQ(stranger.post("/api/auth/login/options", json::object()).status, 200);
  RawConnection sign_in(port_, "127.0.0.20");
  const std::string options = "{}";
  sign_in.send("POST /api/auth/login/options HTTP/1.1\r\nHost: x\r\nOrigin: https://books.test\r\n"
               "Content-Type: application/json\r\nContent-Length: 2\r\n\r\n" + options);
  EXPECT_EQ(RawConnection::status_of(sign_in.read(generous)), 200);
  json item{{"id", "c1"}, {"kind", "chapter"}, {"title", ""}, {"body", std::string(1 << 20, 'w')}, {"baseSeq", 0}};
  EXPECT_EQ(writer.post("/api/books/" + random_uuid() + "/sync", {{"cursor", 0}, {"items", {item}}}).status, 200);
  EXPECT_EQ(still_waiting(uploads), 2u);
}

TEST_F(ClientSharesTest, OneAddressHoldsTwoUploadsWhateverTheAccounts) {
  SoftAuthenticator a_key, b_key;
  Device a(port_), b(port_);
  a.create_account(a_key);
  b.create_account(b_key);
  std::vector<std::unique_ptr<RawConnection>> uploads;
  uploads.push_back(slow_upload("127.0.0.60", a.cookie));
  uploads.push_back(slow_upload("127.0.0.60", b.cookie));
  uploads.push_back(slow_upload("127.0.0.60", b.cookie));
  auto refused = answers(uploads, 1);
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0], 503);
  EXPECT_EQ(still_waiting(uploads), 2u) << "whichever came first";
}

// Silent connections from a few addresses cannot take every place: beyond
// three quarters full an address holding many gets no more, one holding few
// still does, and when full a newcomer takes the place of an idle connection
// of an address holding many.
TEST_F(ClientSharesTest, AFewAddressesCannotTakeEveryConnection) {
  start({"--max-connections", "40"});
  std::vector<std::unique_ptr<RawConnection>> held;
  auto open = [&](const std::string& source, int n) {
    for (int i = 0; i < n; ++i) held.push_back(std::make_unique<RawConnection>(port_, source));
  };
  open("127.0.0.2", 10);
  open("127.0.0.3", 10);
  open("127.0.0.4", 10);
  EXPECT_EQ(me_status("127.0.0.2"), -1) << "three quarters full: an address holding ten gets no more";
  EXPECT_EQ(me_status("127.0.0.5"), 200) << "an address holding none still does";
  open("127.0.0.6", 8);
  open("127.0.0.7", 2);
  EXPECT_EQ(me_status("127.0.0.8"), 200) << "full: a newcomer still gets in";
  EXPECT_TRUE(held.front()->closed_within(generous)) << "in place of the oldest idle connection of a crowd";
}

// Behind a proxy every connection comes from the proxy: those are not capped,
// the requests of each forwarded address are.
TEST_F(ClientSharesTest, BehindAProxyEachForwardedAddressHasItsShare) {
  start({"--trust-proxy", "--connections-per-address", "2"});
  SoftAuthenticator key;
  Device writer(port_);
  writer.create_account(key);
  const std::string from_x = "X-Forwarded-For: 198.51.100.7\r\n";
  std::vector<std::unique_ptr<RawConnection>> uploads;
  uploads.push_back(slow_upload("127.0.0.1", writer.cookie, from_x));
  uploads.push_back(slow_upload("127.0.0.1", writer.cookie, from_x));
  // Once both uploads are in hand, the forwarded address gets no third place.
  int third = 0;
  for (auto until = std::chrono::steady_clock::now() + generous; third != 503 && std::chrono::steady_clock::now() < until;)
    third = me_status("127.0.0.1", from_x);
  EXPECT_EQ(third, 503);
  EXPECT_EQ(me_status("127.0.0.1", "X-Forwarded-For: 198.51.100.8\r\n"), 200)
      << "another forwarded address, through the same proxy's connections, does";
  EXPECT_EQ(me_status("127.0.0.1", "X-Forwarded-For: 203.0.113.1, 198.51.100.9\r\n"), 200)
      << "the address the proxy saw counts, not what the client claims before it";
  EXPECT_EQ(still_waiting(uploads), 2u);
}

}  // namespace
}  // namespace tw::test
