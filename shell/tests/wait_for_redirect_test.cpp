#include "loopback_redirect.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

namespace tomewright {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view state = "AbCdEfGhIjKlMnOpQr-_09";
constexpr std::string_view success = "Tomewright is connected to Google Drive. You can close this tab.";

UniqueFd connect_to(std::uint16_t port) {
  UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  if (::connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return UniqueFd();
  return fd;
}

void send_text(const UniqueFd& fd, std::string_view text) {
  ASSERT_EQ(::send(fd.get(), text.data(), text.size(), MSG_NOSIGNAL), static_cast<ssize_t>(text.size()));
}

// Everything the receiver writes before it closes the connection.
std::string read_to_end(const UniqueFd& fd) {
  std::string all;
  char buffer[4096];
  for (ssize_t got; (got = ::recv(fd.get(), buffer, sizeof buffer, 0)) > 0;) all.append(buffer, got);
  return all;
}

// A receiver waiting on its own thread, as a sign-in command runs it.
struct Receiver {
  std::uint16_t port;
  std::future<Result<std::string>> outcome;

  explicit Receiver(std::chrono::milliseconds timeout = 60s) {
    auto listener = bind_loopback_listener();
    EXPECT_TRUE(listener) << listener.failure();
    port = listener.value().port;
    outcome = std::async(std::launch::async, [fd = std::move(listener.value().socket), timeout]() mutable {
      return wait_for_redirect(std::move(fd), state, success, timeout);
    });
  }

  // Sends one request line and returns what came back.
  std::string request(std::string_view line) {
    UniqueFd client = connect_to(port);
    EXPECT_TRUE(client.valid());
    send_text(client, line);
    return read_to_end(client);
  }
};

std::string with_state(std::string_view query) {
  std::string text(query);
  const auto mark = text.find("@STATE@");
  if (mark != std::string::npos) text.replace(mark, 7, state);
  return text;
}

TEST(WaitForRedirect, AnswersTheRequestWithTheExpectedState) {
  const struct {
    const char* line;
    bool ok;
    const char* result;  // the code, or the failure text
    std::string_view page_message;
  } cases[] = {
      {"GET /?code=abc&state=@STATE@ HTTP/1.1\r\nHost: x\r\n\r\n", true, "abc", success},
      {"GET /?scope=drive.file&state=@STATE@&code=4%2F0Ab HTTP/1.1\r\n", true, "4/0Ab", success},
      {"GET ?state=@STATE@&code= HTTP/1.1\r\n", true, "", success},
      {"GET /?state=AbCdEfGhIjKlMnOpQr%2D_09&code=x HTTP/1.1\r\n", true, "x", success},
      {"GET /?error=access_denied&state=@STATE@ HTTP/1.1\r\n", false, "access_denied", cancel_message},
      {"GET /?state=@STATE@ HTTP/1.1\r\n", false, "cancelled", cancel_message},
  };
  for (const auto& c : cases) {
    Receiver receiver;
    const std::string response = receiver.request(with_state(c.line));
    EXPECT_EQ(response, redirect_response(c.page_message)) << c.line;
    const auto result = receiver.outcome.get();
    ASSERT_EQ(result.ok(), c.ok) << c.line;
    EXPECT_EQ(c.ok ? result.value() : result.failure(), c.result);
    // The listener is gone once the answer is out.
    EXPECT_FALSE(connect_to(receiver.port).valid());
  }
}

TEST(WaitForRedirect, ResponseCarriesThePageWithItsByteLength) {
  const std::string response = redirect_response(success);
  const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: ";
  ASSERT_EQ(response.rfind(head, 0), 0u);
  const std::size_t blank = response.find("\r\n\r\n");
  ASSERT_NE(blank, std::string::npos);
  const std::string page = response.substr(blank + 4);
  EXPECT_EQ(response.substr(head.size(), blank - head.size()), std::to_string(page.size()) + "\r\nConnection: close");
  // The workspace's card and type, the message inside it, and nothing fetched from elsewhere.
  EXPECT_EQ(page.rfind("<!doctype html>", 0), 0u);
  EXPECT_NE(page.find("<main><h1>Tomewright</h1><p>" + std::string(success) + "</p></main>"), std::string::npos);
  EXPECT_NE(page.find("prefers-color-scheme:dark"), std::string::npos);
  EXPECT_EQ(page.find("src="), std::string::npos);
  EXPECT_EQ(page.find("href="), std::string::npos);
}

TEST(WaitForRedirect, DropsRequestsWithoutTheStateAndKeepsWaiting) {
  Receiver receiver;
  const char* dropped[] = {
      "GET /favicon.ico HTTP/1.1\r\n",
      "GET /?code=abc&state=wrong HTTP/1.1\r\n",
      "GET /?code=abc&state=AbCdEfGhIjKlMnOpQr+_09 HTTP/1.1\r\n",  // "+" is not "-"
      "GET /?state&code=abc HTTP/1.1\r\n",
      "GET\r\n",
      "",  // the peer closes without a line
  };
  for (const char* line : dropped) {
    if (std::string_view(line).empty()) {
      UniqueFd client = connect_to(receiver.port);
      ::shutdown(client.get(), SHUT_WR);
      EXPECT_EQ(read_to_end(client), "");
      continue;
    }
    EXPECT_EQ(receiver.request(line), "") << line;
  }
  EXPECT_EQ(receiver.outcome.wait_for(0s), std::future_status::timeout);
  receiver.request(with_state("GET /?code=right&state=@STATE@ HTTP/1.1\r\n"));
  const auto result = receiver.outcome.get();
  ASSERT_TRUE(result) << result.failure();
  EXPECT_EQ(result.value(), "right");
}

TEST(WaitForRedirect, PeerCutShortCountsAsItsWholeLine) {
  // A line that ends with the peer closing is still a line; with the right
  // state it is answered like any other.
  Receiver receiver;
  UniqueFd client = connect_to(receiver.port);
  send_text(client, with_state("GET /?code=eof&state=@STATE@"));
  ::shutdown(client.get(), SHUT_WR);
  EXPECT_EQ(read_to_end(client), redirect_response(success));
  EXPECT_EQ(receiver.outcome.get().value(), "eof");
}

TEST(WaitForRedirect, AClientThatNeverFinishesItsLineHoldsNobodyUp) {
  Receiver receiver;
  UniqueFd idle = connect_to(receiver.port);  // a browser's speculative connection
  UniqueFd slow = connect_to(receiver.port);
  send_text(slow, "GET /?code=never&sta");
  EXPECT_EQ(receiver.request(with_state("GET /?code=abc&state=@STATE@ HTTP/1.1\r\n")),
            redirect_response(success));
  EXPECT_EQ(receiver.outcome.get().value(), "abc");
  EXPECT_EQ(read_to_end(slow), "");
}

TEST(WaitForRedirect, GivesUpAtTheDeadline) {
  // Nothing arrives, and then a client that never finishes its line.
  for (bool with_client : {false, true}) {
    Receiver receiver(200ms);
    UniqueFd client;
    if (with_client) {
      client = connect_to(receiver.port);
      send_text(client, "GET /?state=");
    }
    const auto result = receiver.outcome.get();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.failure(), "timed out");
  }
}

// No stray connection, however it misbehaves, may end the wait or keep the
// browser's redirect out.
TEST(WaitForRedirect, StrayConnectionsNeitherEndTheWaitNorKeepTheRedirectOut) {
  Receiver receiver;
  // Every slot held by a connection that never speaks, or speaks a byte at a time.
  std::vector<UniqueFd> idle;
  for (int i = 0; i < 20; ++i) {
    idle.push_back(connect_to(receiver.port));
    if (i % 2) send_text(idle.back(), "G");
  }
  // One that resets, and one whose line is not UTF-8.
  UniqueFd reset = connect_to(receiver.port);
  send_text(reset, "GET /?sta");
  const linger abort{1, 0};
  ::setsockopt(reset.get(), SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  reset.reset();
  EXPECT_EQ(receiver.request("GET /?state=\xFF HTTP/1.1\r\n"), "");
  EXPECT_EQ(receiver.outcome.wait_for(0s), std::future_status::timeout);

  EXPECT_EQ(receiver.request(with_state("GET /?code=through&state=@STATE@ HTTP/1.1\r\n")),
            redirect_response(success));
  const auto result = receiver.outcome.get();
  ASSERT_TRUE(result) << result.failure();
  EXPECT_EQ(result.value(), "through");
}

TEST(WaitForRedirect, AnOverlongLineIsDropped) {
  Receiver receiver;
  EXPECT_EQ(receiver.request("GET /?pad=" + std::string(20000, 'x') + " HTTP/1.1\r\n"), "");
  receiver.request(with_state("GET /?code=after&state=@STATE@ HTTP/1.1\r\n"));
  EXPECT_EQ(receiver.outcome.get().value(), "after");
}

TEST(WaitForRedirect, ABrowserThatHungUpDoesNotEndTheProcess) {
  // SIGPIPE keeps its default action here: a plain write would kill the test.
  Receiver receiver;
  UniqueFd client = connect_to(receiver.port);
  const linger reset{1, 0};
  ::setsockopt(client.get(), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  send_text(client, with_state("GET /?code=gone&state=@STATE@ HTTP/1.1\r\n"));
  client.reset();  // closes with a reset before the answer is written
  const auto result = receiver.outcome.get();
  ASSERT_TRUE(result) << result.failure();
  EXPECT_EQ(result.value(), "gone");
}

TEST(WaitForRedirect, FailsWithTheSystemTextForABrokenListener) {
  const auto result = wait_for_redirect(UniqueFd(::socket(AF_INET, SOCK_STREAM, 0)), state, success, 1s);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.failure(), "Invalid argument");  // accept() on a socket that does not listen
}

}  // namespace
}  // namespace tomewright
