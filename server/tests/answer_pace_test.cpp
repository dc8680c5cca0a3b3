// How slowly a client may take an answer: a reader that stops is let go once
// the grace period and the minimum rate run out; one that keeps reading above
// the minimum gets the whole answer, however long it takes.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "raw_connection.h"
#include "test_service.h"

namespace tw::test {
namespace {
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The state of the service's side of a loopback connection, from the
// kernel's table: "01" while it is open, empty once the socket is gone.
std::string service_side_state(int service_port, int client_port) {
  std::ifstream table("/proc/net/tcp");
  std::string line;
  char local[16], remote[16];
  std::snprintf(local, sizeof local, ":%04X", service_port);
  std::snprintf(remote, sizeof remote, ":%04X", client_port);
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, from, to, state;
    fields >> slot >> from >> to >> state;
    if (from.size() > 5 && to.size() > 5 && from.substr(from.size() - 5) == local && to.substr(to.size() - 5) == remote)
      return state;
  }
  return {};
}

class AnswerPaceTest : public ::testing::Test {
 protected:
  // Far more than the kernel's buffers on both sides hold.
  static constexpr std::size_t file_bytes = 12 << 20;
  static constexpr int grace_ms = 1000;

  void SetUp() override {
    web_ = std::filesystem::temp_directory_path() / ("tw-pace-" + std::to_string(getpid()));
    std::filesystem::create_directories(web_);
    std::ofstream(web_ / "index.html") << "<!doctype html>";
    std::ofstream(web_ / "large.bin", std::ios::binary) << std::string(file_bytes, 'w');
    service_ = std::make_unique<TestService>(
        TestServiceOptions{.web_dir = web_.string(), .answer_grace_ms = grace_ms, .min_answer_kib_per_second = 256});
  }
  void TearDown() override {
    service_.reset();
    std::filesystem::remove_all(web_);
  }

  RawConnection ask_for_large_answer() {
    RawConnection c(service_->port());
    c.narrow_window();
    c.send("GET /large.bin HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    return c;
  }

  std::filesystem::path web_;
  std::unique_ptr<TestService> service_;
};

TEST_F(AnswerPaceTest, AReaderThatStopsIsLetGoAfterTheGrace) {
  auto asked = Clock::now();
  RawConnection stalled = ask_for_large_answer();
  const int client_port = stalled.local_port();
  // Nothing is read: the service gives up on the connection by itself.
  while (service_side_state(service_->port(), client_port) == "01") std::this_thread::sleep_for(20ms);
  EXPECT_GE(Clock::now() - asked, std::chrono::milliseconds(grace_ms)) << "let go only after the grace period";
  std::string got = stalled.read_until_closed(60s);
  EXPECT_EQ(RawConnection::status_of(got), 200);
  EXPECT_LT(got.size(), file_bytes) << "the answer was cut";
}

TEST_F(AnswerPaceTest, AReaderAboveTheMinimumRateGetsTheWholeAnswer) {
  RawConnection steady = ask_for_large_answer();
  // Eight times the minimum: about six seconds for the whole file.
  std::string got = steady.read_until_closed(120s, 2 << 20);
  EXPECT_EQ(RawConnection::status_of(got), 200);
  EXPECT_GT(got.size(), file_bytes) << "the whole answer arrived";
}

}  // namespace
}  // namespace tw::test
