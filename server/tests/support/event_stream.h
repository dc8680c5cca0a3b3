#pragma once
// A device's stream of the account's changes (GET /api/events) read over a
// plain socket, chunk by chunk, as a browser's fetch would.
#include <chrono>
#include <optional>
#include <string>

#include "device.h"
#include "raw_connection.h"

namespace tw::test {

struct StreamEvent {
  std::string name;  // "hello", "change", ...
  json data;
};

class EventStream {
 public:
  // Opens the stream with the device's cookie or bearer token; `query` as in
  // "since=12". Reads the answer's head.
  EventStream(int port, const Device& device, const std::string& query = "");

  int status() const { return status_; }
  const std::string& head() const { return head_; }
  // The next event, or none when the stream ended or `limit` passed first.
  std::optional<StreamEvent> next(std::chrono::seconds limit = std::chrono::seconds(30));
  // The next event with this name; others on the way are passed over.
  std::optional<StreamEvent> next(const std::string& name, std::chrono::seconds limit = std::chrono::seconds(30));
  // True when the service ended the stream (and the connection) within `limit`.
  bool ended_within(std::chrono::seconds limit);
  // Heartbeat comments seen so far.
  int heartbeats() const { return heartbeats_; }
  // Everything decoded so far, for failure messages and checks of what never travels.
  const std::string& seen() const { return seen_; }

 private:
  // Reads more of the answer; false once it ended or `until` passed.
  bool more(std::chrono::steady_clock::time_point until);

  RawConnection connection_;
  int status_ = -1;
  std::string head_;
  std::string raw_;     // chunked bytes not decoded yet
  std::string text_;    // decoded, not yet parsed into events
  std::string seen_;
  bool ended_ = false;
  int heartbeats_ = 0;
};

}  // namespace tw::test
