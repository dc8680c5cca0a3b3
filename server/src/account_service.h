#pragma once
#include <memory>

#include "database.h"
#include "service_config.h"

namespace tw {

// The whole service: routes, storage and the HTTP server, in one object that
// the program and the tests start the same way.
class AccountService {
 public:
  // Opens and migrates the database named by the configuration.
  explicit AccountService(ServiceConfig config);
  ~AccountService();
  AccountService(const AccountService&) = delete;
  AccountService& operator=(const AccountService&) = delete;

  // Binds the listening socket; port 0 lets the system choose. Returns the port.
  int bind();
  // Makes SIGINT and SIGTERM stop serve().
  void stop_on_signals();
  // Serves until stop() is called from another thread.
  void serve();
  // Safe from any thread; requests in hand get a moment to finish.
  void stop();
  // The configuration in force, with the port and origin chosen at bind().
  const ServiceConfig& config() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tw
