/*
 * Serves HTTP on a loopback port for tests: the constructor binds a listener on a port the system
 * picks and starts a thread that answers connections one at a time. Each request is read until its
 * headers and Content-Length body are complete, recorded under the lock for requests(), and
 * answered with the handler's status and body as JSON with Connection: close. The destructor
 * raises the atomic flag, which serve sees between its 50 ms polls, and then joins the thread.
 */
#include "fake_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cstdlib>
#include <stdexcept>

namespace tomewright::testing_support {

namespace {

// Looks only at lines after the first CRLF, so the request line never matches. Keys are lowercased
// before comparing, so name must be given in lower case. The head must end in CRLF for the last
// header's value to be cut correctly, and an absent header gives an empty string.
std::string header_value(const std::string& head, const std::string& name) {
  std::size_t at = 0;
  while ((at = head.find("\r\n", at)) != std::string::npos) {
    at += 2;
    const std::size_t colon = head.find(':', at);
    if (colon == std::string::npos) break;
    std::string key = head.substr(at, colon - at);
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (key == name) {
      const std::size_t end = head.find("\r\n", colon);
      std::string value = head.substr(colon + 1, end - colon - 1);
      while (!value.empty() && value.front() == ' ') value.erase(0, 1);
      return value;
    }
  }
  return {};
}

}  // namespace

UniqueFd listen_on_loopback(int& port) {
  UniqueFd listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // The port is left zero, so bind takes one the system picks, and getsockname reads it back into
  // address.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener.get(), 16) != 0 ||
      ::getsockname(listener.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("fake server cannot listen");
  }
  port = ntohs(address.sin_port);
  return listener;
}

FakeHttpServer::FakeHttpServer(Handler handler)
    : handler_(std::move(handler)), listener_(listen_on_loopback(port_)) {
  // Started last, once listener_ and port_ are set, because serve uses them at once.
  thread_ = std::thread([this] { serve(); });
}

FakeHttpServer::~FakeHttpServer() {
  // serve checks the flag after each poll of at most 50 ms, so the join returns once the
  // connection in hand, if any, is answered.
  stopping_ = true;
  thread_.join();
}

std::string FakeHttpServer::origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<FakeRequest> FakeHttpServer::requests() const {
  // answer appends from the server thread, so callers get a copy taken under the lock.
  const std::lock_guard guard(lock_);
  return requests_;
}

void FakeHttpServer::serve() {
  while (!stopping_) {
    pollfd watched{listener_.get(), POLLIN, 0};
    if (::poll(&watched, 1, 50) <= 0) continue;
    UniqueFd connection(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (connection.valid()) answer(std::move(connection));
  }
}

void FakeHttpServer::answer(UniqueFd connection) {
  std::string received;
  char buffer[65536];
  std::size_t head_end = std::string::npos;
  std::size_t wanted = 0;
  for (;;) {
    if (head_end == std::string::npos && (head_end = received.find("\r\n\r\n")) != std::string::npos) {
      // A head of "POST /token HTTP/1.1", CRLF, "Content-Length: 5", CRLF, CRLF puts head_end at
      // 39, so wanted is 39 + 4 + 5 = 48, the whole message with its five-byte body. A missing
      // header reads as 0, which leaves the body empty.
      wanted = head_end + 4 + std::strtoul(header_value(received.substr(0, head_end + 2), "content-length").c_str(), nullptr, 10);
    }
    if (head_end != std::string::npos && received.size() >= wanted) break;
    const ssize_t got = ::recv(connection.get(), buffer, sizeof buffer, 0);
    // A peer that closes or fails before the request is complete is neither recorded nor answered.
    if (got <= 0) return;
    received.append(buffer, static_cast<std::size_t>(got));
  }
  const std::string head = received.substr(0, head_end + 2);
  FakeRequest request;
  const std::size_t space = head.find(' ');
  request.method = head.substr(0, space);
  request.target = head.substr(space + 1, head.find(' ', space + 1) - space - 1);
  request.content_type = header_value(head, "content-type");
  request.body = received.substr(head_end + 4, wanted - head_end - 4);
  {
    const std::lock_guard guard(lock_);
    requests_.push_back(request);
  }
  // The handler runs on the server thread, so anything it captures by reference is touched from
  // that thread.
  const FakeReply reply = handler_(request);
  const std::string response = "HTTP/1.1 " + std::to_string(reply.status) + " Fake\r\nContent-Type: application/json\r\n"
                               "Content-Length: " + std::to_string(reply.body.size()) +
                               "\r\nConnection: close\r\n\r\n" + reply.body;
  std::string_view rest = response;
  while (!rest.empty()) {
    // MSG_NOSIGNAL makes a vanished peer an error return instead of SIGPIPE, and the loop resends
    // whatever a partial write left.
    const ssize_t sent = ::send(connection.get(), rest.data(), rest.size(), MSG_NOSIGNAL);
    if (sent <= 0) return;
    rest.remove_prefix(static_cast<std::size_t>(sent));
  }
}

}  // namespace tomewright::testing_support
