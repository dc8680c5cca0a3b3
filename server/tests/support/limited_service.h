#pragma once
// The program in a child process under an address-space limit, with a fresh
// SQLite database and a small web edition: a regression that allocates
// without bound fails the test instead of eating the machine.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "service_process.h"

namespace tw::test {

class LimitedService {
 public:
  // Room for the program's threads and libraries, far less than the bodies
  // and claims the attacks send.
  static constexpr std::size_t address_space = std::size_t{1024} << 20;

  explicit LimitedService(std::vector<std::string> extra_args = {});
  ~LimitedService();
  int port() const { return port_; }
  ServiceProcess& process() { return *process_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<ServiceProcess> process_;
  int port_ = 0;
};

}  // namespace tw::test
