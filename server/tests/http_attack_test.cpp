// Attacks on the HTTP layer over real sockets, against the program in a child
// process under an address-space limit: a regression that reads without limit
// fails here instead of eating the machine.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "crypto.h"
#include "device.h"
#include "raw_connection.h"
#include "limited_service.h"

namespace tw::test {
namespace {
using namespace std::chrono_literals;

// Waits for the service to act; long, since the machine may be busy. They
// bound a test's time, they assert no speed.
constexpr auto generous = 60s;

class HttpAttackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    service_ = std::make_unique<LimitedService>();
    port_ = service_->port();
  }

  // A request sent whole on a fresh connection, and the status of its answer.
  int status(const std::string& request, const std::string& source = "127.0.0.1") {
    RawConnection c(port_, source);
    c.send(request);
    return RawConnection::status_of(c.read(generous));
  }
  int me_status(const std::string& source = "127.0.0.1") { return status("GET /api/me HTTP/1.1\r\nHost: x\r\n\r\n", source); }

  // Sends `head`, then `piece` again and again until the service answers or
  // closes, at most `most` bytes; returns the answer's status and what was sent.
  std::pair<int, std::size_t> flood(const std::string& head, const std::string& piece, std::size_t most) {
    RawConnection c(port_);
    std::size_t sent = head.size();
    bool open = c.send(head);
    while (open && sent < most && !c.answer_waiting()) {
      open = c.send(piece);
      sent += piece.size();
    }
    return {RawConnection::status_of(c.read(generous)), sent};
  }

  std::unique_ptr<LimitedService> service_;
  int port_ = 0;
};

TEST_F(HttpAttackTest, ChunkedBodiesStopAtTheRouteLimitEvenThreeAtOnce) {
  SoftAuthenticator passkey;
  Device writer(port_);
  writer.create_account(passkey);
  const std::string chunk = "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
  const std::size_t gib = std::size_t{1} << 30;
  std::vector<std::string> paths = {"/api/books/" + random_uuid() + "/sync", "/api/auth/recover", "/nothing/here"};
  std::vector<std::pair<int, std::size_t>> outcomes(paths.size());
  std::vector<std::thread> senders;
  for (std::size_t i = 0; i < paths.size(); ++i)
    senders.emplace_back([&, i] {
      outcomes[i] = flood("POST " + paths[i] + " HTTP/1.1\r\nHost: x\r\nOrigin: https://books.test\r\n"
                          "Cookie: " + std::string(test_cookie_name) + "=" + writer.cookie + "\r\n"
                          "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n",
                          chunk, gib);
    });
  for (auto& t : senders) t.join();
  for (std::size_t i = 0; i < paths.size(); ++i) {
    EXPECT_EQ(outcomes[i].first, 413) << paths[i];
    EXPECT_LT(outcomes[i].second, std::size_t{64} << 20) << paths[i] << ": the service stopped reading early";
  }
  EXPECT_TRUE(service_->process().running());
  EXPECT_EQ(me_status(), 200);
}

// The exchange takes the largest bodies; it reads one only for a signed-in
// writer from the service's own pages, so strangers' uploads fill nothing.
TEST_F(HttpAttackTest, LargeBodiesOfStrangersAreRefusedUnread) {
  const std::string path = "/api/books/" + random_uuid() + "/sync";
  const std::string chunk = "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
  struct Case {
    const char* what;
    std::string headers;
    int status;
  };
  const std::vector<Case> cases = {
      {"no session", "Origin: https://books.test\r\nContent-Type: application/json\r\n", 401},
      {"an unknown session", "Origin: https://books.test\r\nContent-Type: application/json\r\nCookie: " +
                                 std::string(test_cookie_name) + "=" + std::string(43, 'a') + "\r\n", 401},
      {"another site's page", "Origin: https://elsewhere.test\r\nContent-Type: application/json\r\n", 403},
      {"a form's body", "Origin: https://books.test\r\nContent-Type: text/plain\r\n", 415},
  };
  for (const Case& c : cases) {
    auto [code, sent] = flood("POST " + path + " HTTP/1.1\r\nHost: x\r\n" + c.headers +
                                  "Transfer-Encoding: chunked\r\n\r\n",
                              chunk, std::size_t{1} << 30);
    EXPECT_EQ(code, c.status) << c.what;
    EXPECT_LT(sent, std::size_t{16} << 20) << c.what << ": the service read the body";
  }
  // Sixty strangers at once, each announcing the largest body, leave room for a writer's exchange.
  std::vector<std::unique_ptr<RawConnection>> strangers;
  for (int i = 0; i < 60; ++i) {
    strangers.push_back(std::make_unique<RawConnection>(port_, "127.0.0." + std::to_string(2 + i)));
    strangers.back()->send("POST " + path + " HTTP/1.1\r\nHost: x\r\nOrigin: https://books.test\r\n"
                           "Content-Type: application/json\r\nContent-Length: 10000000\r\n\r\n");
  }
  for (auto& stranger : strangers) EXPECT_EQ(RawConnection::status_of(stranger->read(generous)), 401);
  SoftAuthenticator passkey;
  Device writer(port_);
  writer.create_account(passkey);
  EXPECT_EQ(writer.post("/api/books/" + random_uuid() + "/sync", json{{"cursor", 0}, {"items", json::array()}}).status, 200);
}

TEST_F(HttpAttackTest, EncodedBodiesAreRefusedUnread) {
  for (const char* coding : {"gzip", "br", "deflate, gzip"})
    EXPECT_EQ(status(std::string("POST /api/auth/recover HTTP/1.1\r\nHost: x\r\nOrigin: https://books.test\r\n"
                                 "Content-Type: application/json\r\nContent-Encoding: ") +
                     coding + "\r\nContent-Length: 1000000\r\n\r\n"),
              415)
        << coding;
  EXPECT_EQ(status("POST /api/auth/recover HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: gzip, chunked\r\n\r\n"), 415);
}

// A client that waits for leave before sending its body gets it only when
// the head passed every check; otherwise the refusal comes unread.
TEST_F(HttpAttackTest, LeaveToSendABodyFollowsTheChecks) {
  const std::string head = "POST /api/auth/recover HTTP/1.1\r\nHost: x\r\nOrigin: https://books.test\r\n"
                           "Content-Type: application/json\r\nExpect: 100-continue\r\nContent-Length: ";
  EXPECT_EQ(status(head + "1000000\r\n\r\n"), 413);
  RawConnection c(port_);
  c.send(head + "11\r\n\r\n");
  EXPECT_EQ(RawConnection::status_of(c.read(generous)), 100);
  c.send(R"({"code":""})");
  EXPECT_EQ(RawConnection::status_of(c.read(generous)), 401);
}

TEST_F(HttpAttackTest, AHeadStopsAt16KiB) {
  auto [code, sent] = flood("GET /api/me HTTP/1.1\r\nHost: x\r\n", "X-Pad: " + std::string(8000, 'a') + "\r\n",
                            std::size_t{360} << 20);
  EXPECT_EQ(code, 431);
  EXPECT_LT(sent, std::size_t{16} << 20);
  auto [long_line, line_sent] = flood("GET /", std::string(64 * 1024, 'a'), std::size_t{360} << 20);
  EXPECT_NE(long_line, 200);
  EXPECT_LT(line_sent, std::size_t{16} << 20);
  EXPECT_EQ(me_status(), 200);
}

TEST_F(HttpAttackTest, LongPathsOfEveryMethodAreMatchedWithoutRecursion) {
  // Each within the head limit; a matcher that recursed per character of the
  // path took the service down with the first one.
  const std::string long_path = "/api/" + std::string(15'000, 'a');
  for (const char* method : {"OPTIONS", "GET", "POST", "DELETE", "HEAD"}) {
    RawConnection c(port_);
    c.send(std::string(method) + " " + long_path + " HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n");
    EXPECT_NE(RawConnection::status_of(c.read(generous)), -1) << method;
  }
  EXPECT_EQ(status("DELETE /api/books/" + std::string(65, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n"), 404)
      << "an id longer than any is no book";
  EXPECT_EQ(me_status(), 200);
}

TEST_F(HttpAttackTest, HeadIsAnsweredLikeGetWithoutABodySoPipelinedAnswersStayFramed) {
  RawConnection c(port_);
  c.send("HEAD /api/nothing HTTP/1.1\r\nHost: x\r\n\r\nHEAD /api/me HTTP/1.1\r\nHost: x\r\n\r\n"
         "HEAD / HTTP/1.1\r\nHost: x\r\n\r\nGET /api/me HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  std::string answers = c.read_until_closed(generous);
  std::vector<std::string> heads;
  for (std::size_t at = 0; at < answers.size();) {
    std::size_t end = answers.find("\r\n\r\n", at);
    if (end == std::string::npos) break;
    heads.push_back(answers.substr(at, end - at));
    at = end + 4;
    // Only the last answer, to a GET, carries its body.
    if (heads.size() == 4) {
      EXPECT_EQ(answers.substr(at), R"({"user":null})");
      break;
    }
  }
  ASSERT_EQ(heads.size(), 4u) << answers;
  const char* statuses[] = {"HTTP/1.1 404", "HTTP/1.1 200", "HTTP/1.1 200", "HTTP/1.1 200"};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(heads[i].rfind(statuses[i], 0), 0u) << heads[i];
  EXPECT_NE(heads[2].find("text/html"), std::string::npos) << "the web edition's page, as GET has it";
}

TEST_F(HttpAttackTest, AnAnswerLargerThanTheDeadlineAllowsAtOnceReachesASlowLink) {
  SoftAuthenticator passkey;
  Device d(port_);
  d.create_account(passkey);
  const std::string book = random_uuid();
  // One item near the body limit: far more than the kernel's buffers hold,
  // so the answer leaves at the reader's pace, about 16 s.
  const std::string body(9 << 20, 'w');
  json item{{"id", "c1"}, {"kind", "chapter"}, {"title", ""}, {"body", body}, {"baseSeq", 0}};
  ASSERT_EQ(d.post("/api/books/" + book + "/sync", {{"cursor", 0}, {"items", {item}}}).status, 200);

  RawConnection slow(port_);
  const std::string pull = R"({"cursor":0,"items":[]})";
  slow.send("POST /api/books/" + book + "/sync HTTP/1.1\r\nHost: x\r\nConnection: close\r\nOrigin: " + d.origin +
            "\r\nCookie: " + test_cookie_name + "=" + d.cookie + "\r\nContent-Type: application/json\r\n" +
            "Content-Length: " + std::to_string(pull.size()) + "\r\n\r\n" + pull);
  std::string answer = slow.read_until_closed(generous * 3, 600 * 1024);
  EXPECT_EQ(RawConnection::status_of(answer), 200);
  EXPECT_GT(answer.size(), body.size()) << "the whole answer arrived";
}

TEST_F(HttpAttackTest, StaticPathsAreDecodedOnceAndTheirTypeIsTheFilesOwn) {
  struct Case {
    const char* path;
    int status;
  };
  for (const Case c : {Case{"/assets/x.js", 200}, Case{"/assets/x.js%00.html", 404}, Case{"/assets/x.js%00", 404},
                       Case{"/assets%2fx.js", 404}, Case{"/assets/..%2f..%2fetc%2fpasswd", 404},
                       Case{"/%2e%2e/%2e%2e/etc/passwd", 404}, Case{"/assets/%zz", 404}, Case{"/", 200}}) {
    RawConnection conn(port_);
    conn.send(std::string("GET ") + c.path + " HTTP/1.1\r\nHost: x\r\n\r\n");
    std::string answer = conn.read(generous);
    EXPECT_EQ(RawConnection::status_of(answer), c.status) << c.path;
    EXPECT_EQ(answer.find("text/html"), c.status == 200 && std::string(c.path) == "/" ? answer.find("text/html") : std::string::npos)
        << c.path << " is never served as a page";
    EXPECT_NE(answer.find("X-Content-Type-Options: nosniff"), std::string::npos) << c.path;
    EXPECT_NE(answer.find("frame-ancestors 'none'"), std::string::npos) << c.path;
  }
}

TEST_F(HttpAttackTest, IdleAndTricklingClientsNeitherDelayOthersNorStayForever) {
  std::vector<RawConnection> idle, head_tricklers, body_tricklers;
  // 200 idle sockets from four addresses, within each address's cap.
  for (int i = 0; i < 200; ++i) idle.emplace_back(port_, "127.0.0." + std::to_string(2 + i / 50));
  for (int i = 0; i < 16; ++i) {
    head_tricklers.emplace_back(port_, "127.0.0.6");
    head_tricklers.back().send("GET /api/me HTTP/1.1\r\n");
  }
  for (int i = 0; i < 4; ++i) {
    body_tricklers.emplace_back(port_, "127.0.0.7");
    body_tricklers.back().send("POST /api/auth/recover HTTP/1.1\r\nHost: x\r\nOrigin: https://books.test\r\n"
                               "Content-Type: application/json\r\nContent-Length: 60000\r\n\r\n");
  }
  EXPECT_EQ(me_status(), 200) << "answered beside 200 idle and 20 trickling connections";

  // A byte every second: the head must still end within its deadline, the
  // body keep a minimum rate, so the service ends both.
  auto until = std::chrono::steady_clock::now() + generous;
  auto all_closed = [](std::vector<RawConnection>& list) {
    for (auto& c : list)
      if (!c.closed_within(0s)) return false;
    return true;
  };
  bool heads_closed = false, bodies_closed = false;
  while (std::chrono::steady_clock::now() < until && !(heads_closed && bodies_closed)) {
    for (auto& c : head_tricklers) c.send("X");
    for (auto& c : body_tricklers) c.send("x");
    std::this_thread::sleep_for(1s);
    heads_closed = heads_closed || all_closed(head_tricklers);
    bodies_closed = bodies_closed || all_closed(body_tricklers);
  }
  EXPECT_TRUE(heads_closed);
  EXPECT_TRUE(bodies_closed);
  EXPECT_EQ(me_status(), 200);
}

TEST_F(HttpAttackTest, OneAddressHoldsALimitedNumberOfConnections) {
  std::vector<RawConnection> held;
  for (int i = 0; i < 64; ++i) held.emplace_back(port_, "127.0.0.9");
  RawConnection one_more(port_, "127.0.0.9");
  EXPECT_TRUE(one_more.closed_within(generous));
  EXPECT_FALSE(held.front().answer_waiting()) << "the first ones are still open";
  EXPECT_EQ(me_status("127.0.0.10"), 200) << "another address is served";
  held.pop_back();
  held.pop_back();
  // A closed connection gives its place back.
  bool served = false;
  for (auto until = std::chrono::steady_clock::now() + generous; !served && std::chrono::steady_clock::now() < until;)
    served = me_status("127.0.0.9") == 200;
  EXPECT_TRUE(served);
}

TEST_F(HttpAttackTest, StoppingDoesNotWaitOnSlowClients) {
  std::vector<RawConnection> slow;
  for (int i = 0; i < 8; ++i) {
    slow.emplace_back(port_, "127.0.0.11");
    slow.back().send("POST /api/auth/recover HTTP/1.1\r\nHost: x\r\nContent-Length: 60000\r\n\r\n");
  }
  std::atomic<bool> done = false;
  std::thread trickle([&] {
    while (!done) {
      for (auto& c : slow) c.send("x");
      std::this_thread::sleep_for(200ms);
    }
  });
  kill(service_->process().pid(), SIGTERM);
  bool exited = false;
  for (auto until = std::chrono::steady_clock::now() + generous; !exited && std::chrono::steady_clock::now() < until;) {
    exited = !service_->process().running();
    if (!exited) std::this_thread::sleep_for(50ms);
  }
  done = true;
  trickle.join();
  EXPECT_TRUE(exited) << "the service waited on its slow clients";
  EXPECT_EQ(service_->process().wait(), 0);
}

// A body of millions of tiny JSON values, from a signed-in writer: refused
// after one linear pass, and the service goes on answering.
TEST_F(HttpAttackTest, FloodsOfTinyJsonValuesAreRefusedAndCostLittle) {
  SoftAuthenticator passkey;
  Device writer(port_);
  writer.create_account(passkey);
  std::string flood = R"({"cursor":0,"items":[],"x":[)";
  for (int i = 0; i < 3'000'000; ++i) flood += i ? ",{}" : "{}";
  flood += "]}";
  EXPECT_EQ(writer.post_raw("/api/books/" + random_uuid() + "/sync", flood).status, 400);
  EXPECT_TRUE(service_->process().running());
  EXPECT_EQ(me_status(), 200);
}

}  // namespace
}  // namespace tw::test
