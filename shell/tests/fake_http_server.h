// A tiny HTTP server on 127.0.0.1 that stands in for Google's token endpoint
// or the account service in tests.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "unique_fd.h"

namespace tomewright::testing_support {

struct FakeRequest {
  std::string method;
  std::string target;
  std::string content_type;
  std::string body;
};

struct FakeReply {
  FakeReply(int status, std::string body) : status(status), body(std::move(body)) {}
  int status;
  std::string body;
};

// A listening socket on 127.0.0.1 at a port the system chose, written to `port`.
UniqueFd listen_on_loopback(int& port);

class FakeHttpServer {
 public:
  using Handler = std::function<FakeReply(const FakeRequest&)>;

  explicit FakeHttpServer(Handler handler);
  ~FakeHttpServer();
  FakeHttpServer(const FakeHttpServer&) = delete;
  FakeHttpServer& operator=(const FakeHttpServer&) = delete;

  // "http://127.0.0.1:<port>"
  std::string origin() const;
  std::vector<FakeRequest> requests() const;

 private:
  void serve();
  void answer(UniqueFd connection);

  Handler handler_;
  int port_ = 0;  // before the listener, which sets it
  UniqueFd listener_;
  std::atomic<bool> stopping_{false};
  mutable std::mutex lock_;
  std::vector<FakeRequest> requests_;
  std::thread thread_;
};

}  // namespace tomewright::testing_support
