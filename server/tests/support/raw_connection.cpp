/*
 * Wraps one TCP socket for hand-made HTTP exchanges. Every read path goes through receive(), which
 * polls up to 100 ms and appends at most 4096 bytes. read(), read_until_closed() and read_some()
 * are therefore loops that check their deadline between polls. The constructor leaves fd_ at -1
 * when binding or connecting fails, which connected() reports.
 */
#include "raw_connection.h"

#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

namespace tw::test {

RawConnection::RawConnection(int port, const std::string& source) {
  fd_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  // The local port stays 0, so only the source address is chosen and the system picks the port.
  inet_pton(AF_INET, source.c_str(), &local.sin_addr);
  sockaddr_in remote{};
  remote.sin_family = AF_INET;
  remote.sin_port = htons(static_cast<std::uint16_t>(port));
  remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      connect(fd_, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
    close(fd_);
    fd_ = -1;
  }
}

RawConnection::~RawConnection() {
  if (fd_ >= 0) close(fd_);
}

// The moved-from object keeps -1 and so closes nothing.
RawConnection::RawConnection(RawConnection&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

bool RawConnection::send(const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL turns a write to a closed connection into a failed return instead of SIGPIPE.
    ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

bool RawConnection::answer_waiting() {
  pollfd p{fd_, POLLIN, 0};
  // poll also reports POLLIN at end of stream, so a close counts as waiting too.
  return poll(&p, 1, 0) > 0;
}

RawConnection::Received RawConnection::receive(std::string& got) {
  pollfd p{fd_, POLLIN, 0};
  if (poll(&p, 1, 100) <= 0) return Received::nothing;
  char buffer[4096];
  ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
  // recv returns 0 at an orderly close and a negative value on error; both end the reading.
  if (n <= 0) return Received::closed;
  got.append(buffer, static_cast<std::size_t>(n));
  return Received::bytes;
}

std::string RawConnection::read(std::chrono::seconds wait) {
  std::string got;
  auto until = std::chrono::steady_clock::now() + wait;
  while (std::chrono::steady_clock::now() < until) {
    Received r = receive(got);
    if (r == Received::closed) break;
    if (r == Received::nothing) continue;
    // One answer is enough once its head and announced body are in.
    auto end = got.find("\r\n\r\n");
    // An interim answer (100 Continue) has a head only.
    if (end != std::string::npos && got.rfind("HTTP/1.1 1", 0) == 0) break;
    // Matches this exact spelling only; an answer without it is read until close or the deadline.
    // For example, a head whose blank line begins at index 96 with "Content-Length: 5" stops once
    // 105 bytes are in.
    auto length = got.find("Content-Length: ");
    if (end != std::string::npos && length != std::string::npos && length < end &&
        got.size() >= end + 4 + std::strtoul(got.c_str() + length + 16, nullptr, 10))
      break;
  }
  return got;
}

int RawConnection::local_port() const {
  sockaddr_in local{};
  socklen_t size = sizeof local;
  if (getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &size) != 0) return -1;
  return ntohs(local.sin_port);
}

void RawConnection::narrow_window() {
  int window = 16 * 1024;
  setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
}

std::string RawConnection::read_until_closed(std::chrono::seconds wait, std::size_t bytes_per_second) {
  using Clock = std::chrono::steady_clock;
  std::string got;
  auto start = Clock::now();
  auto until = start + wait;
  // The small receive buffer makes the pacing below hold back the service's writes, not just the
  // test's reads.
  if (bytes_per_second) narrow_window();
  while (Clock::now() < until) {
    if (bytes_per_second) {
      // The time at which the bytes so far are due at the given rate: with 1000 bytes per second
      // and 3000 bytes read, it sleeps until 3 s after start.
      auto due = start + std::chrono::duration_cast<Clock::duration>(
                             std::chrono::duration<double>(double(got.size()) / double(bytes_per_second)));
      std::this_thread::sleep_until(due);
    }
    if (receive(got) == Received::closed) break;
  }
  return got;
}

std::optional<std::string> RawConnection::read_some(std::chrono::steady_clock::time_point until) {
  std::string got;
  // A do-while, so one poll happens even when until has already passed.
  do {
    Received r = receive(got);
    if (r == Received::closed) return std::nullopt;
    if (r == Received::bytes) return got;
  } while (std::chrono::steady_clock::now() < until);
  return got;
}

int RawConnection::status_of(const std::string& answer) {
  // The status starts at offset 9: "HTTP/1.1 404 Not Found" gives 404, while shorter or other
  // answers give -1.
  return answer.rfind("HTTP/1.1 ", 0) == 0 && answer.size() > 12 ? std::atoi(answer.c_str() + 9) : -1;
}

bool RawConnection::closed_within(std::chrono::seconds wait) {
  auto until = std::chrono::steady_clock::now() + wait;
  do {
    pollfd p{fd_, POLLIN, 0};
    // With a zero wait this is one poll that does not block; a timed-out poll falls through to the
    // deadline check.
    if (poll(&p, 1, wait.count() ? 100 : 0) <= 0) continue;
    char buffer[4096];
    // Data that arrives is read and discarded; only end of stream or an error count as closed.
    ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    if (n <= 0) return true;
  } while (std::chrono::steady_clock::now() < until);
  return false;
}

}  // namespace tw::test
