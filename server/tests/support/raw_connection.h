#pragma once
// A TCP connection to the service driven byte by byte, for requests no
// well-behaved client would send: heads without end, bodies without limit,
// a byte every few seconds.
#include <chrono>
#include <optional>
#include <string>

namespace tw::test {

class RawConnection {
 public:
  // Connects to 127.0.0.1:port from `source` (any 127.x.y.z address: each is a
  // client address of its own to the service).
  explicit RawConnection(int port, const std::string& source = "127.0.0.1");
  ~RawConnection();
  RawConnection(RawConnection&& other) noexcept;
  RawConnection(const RawConnection&) = delete;

  bool connected() const { return fd_ >= 0; }
  // This end's port, by which the service's side of the connection is found.
  int local_port() const;
  // Keeps what the kernel takes for this reader small, so the service's
  // writes wait on what the reader reads.
  void narrow_window();
  // False once the service closed or reset the connection.
  bool send(const std::string& bytes);
  // True when the service has answered or closed (data or end waiting).
  bool answer_waiting();
  // What the service sent until it closed or `wait` passed.
  std::string read(std::chrono::seconds wait);
  // Everything the service sends until it closes or `wait` passes, taken at
  // no more than `bytes_per_second` when that is not 0 (a slow link).
  std::string read_until_closed(std::chrono::seconds wait, std::size_t bytes_per_second = 0);
  // The status code of the answer read so far, or -1.
  static int status_of(const std::string& answer);
  // The bytes that arrive first, as soon as any do: empty when `wait`
  // passed first, none once the service closed the connection.
  std::optional<std::string> read_some(std::chrono::steady_clock::time_point until);
  // True when the service closes the connection within `wait`.
  bool closed_within(std::chrono::seconds wait);

 private:
  enum class Received { nothing, bytes, closed };
  // Waits up to 100 ms for bytes and appends them to `got`.
  Received receive(std::string& got);

  int fd_ = -1;
};

}  // namespace tw::test
