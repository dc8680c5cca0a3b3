// A server on 127.0.0.1 that takes connections and then stalls: it says
// nothing at all, or it answers one byte at a time without ever finishing.
#pragma once

#include <atomic>
#include <string>
#include <thread>

#include "unique_fd.h"

namespace tomewright::testing_support {

class StallingServer {
 public:
  enum class Kind { silent, trickle };

  explicit StallingServer(Kind kind);
  ~StallingServer();
  StallingServer(const StallingServer&) = delete;
  StallingServer& operator=(const StallingServer&) = delete;

  // "http://127.0.0.1:<port>"
  std::string origin() const;

 private:
  void serve();

  Kind kind_;
  int port_ = 0;  // before the listener, which sets it
  UniqueFd listener_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace tomewright::testing_support
