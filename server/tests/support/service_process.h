#pragma once
// The installed program in a child process, optionally under an address-space
// limit, so that a test attacking it fails instead of exhausting the machine.
#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

namespace tw::test {

class ServiceProcess {
 public:
  // The stack of each thread of a process under an address-space limit.
  static constexpr std::size_t limited_stack = std::size_t{4} << 20;

  // Starts ACCOUNT_PROGRAM-like `program` with `args`; `address_space` bytes
  // caps its memory when not 0. Its standard output and error are read by line().
  ServiceProcess(const std::string& program, std::vector<std::string> args, std::size_t address_space = 0);
  ~ServiceProcess();
  ServiceProcess(const ServiceProcess&) = delete;
  ServiceProcess& operator=(const ServiceProcess&) = delete;

  // The next line the program printed, empty at its end.
  std::string line();
  // Reads the start line and returns the port it listens on; throws when the
  // program printed something else.
  int wait_for_port();
  // SIGTERM, then the exit code (-1 when it did not exit normally).
  int stop();
  int wait();
  // True while the process has not exited.
  bool running();
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int status_ = 0;
  FILE* out_ = nullptr;
};

}  // namespace tw::test
