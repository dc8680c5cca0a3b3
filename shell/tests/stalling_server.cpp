/*
 * Runs a loopback server on a background thread that accepts connections and never completes a
 * response. In silent mode it holds each connection open without writing anything. In trickle mode
 * it sends a head that promises a 100000-byte body, then adds one space to every open connection
 * on each pass. The destructor sets stopping_ and joins, and the connections close when serve
 * returns.
 */
#include "stalling_server.h"

#include <poll.h>
#include <sys/socket.h>

#include <vector>

#include "fake_http_server.h"

namespace tomewright::testing_support {

namespace {

// Well inside any idle time-out: the trickle never looks like silence.
constexpr int trickle_interval_ms = 100;
constexpr const char* trickle_head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100000\r\n\r\n";

}  // namespace

// port_ is declared before listener_, so it is already initialised when listen_on_loopback writes
// the bound port into it.
StallingServer::StallingServer(Kind kind) : kind_(kind), listener_(listen_on_loopback(port_)) {
  thread_ = std::thread([this] { serve(); });
}

StallingServer::~StallingServer() {
  stopping_ = true;
  thread_.join();
}

std::string StallingServer::origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

void StallingServer::serve() {
  std::vector<UniqueFd> connections;
  while (!stopping_) {
    pollfd ready{listener_.get(), POLLIN, 0};
    // The poll time-out both paces the trickle and bounds how long a stop request waits.
    if (::poll(&ready, 1, trickle_interval_ms) > 0) {
      UniqueFd connection(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
      if (connection.valid() && kind_ == Kind::trickle) {
        ::send(connection.get(), trickle_head, std::char_traits<char>::length(trickle_head), MSG_NOSIGNAL);
      }
      if (connection.valid()) connections.push_back(std::move(connection));
    }
    if (kind_ != Kind::trickle) continue;
    // One byte per connection per pass, at most every 100 ms, so the promised length is never
    // reached within a test.
    for (const auto& connection : connections) ::send(connection.get(), " ", 1, MSG_NOSIGNAL);
  }
}

}  // namespace tomewright::testing_support
