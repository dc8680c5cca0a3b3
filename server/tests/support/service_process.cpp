#include "service_process.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <stdexcept>

namespace tw::test {

ServiceProcess::ServiceProcess(const std::string& program, std::vector<std::string> args, std::size_t address_space) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) throw std::runtime_error("no pipe");
  pid_ = fork();
  if (pid_ == 0) {
    dup2(pipe_fds[1], STDOUT_FILENO);
    dup2(pipe_fds[1], STDERR_FILENO);
    close(pipe_fds[0]);
    if (address_space) {
      rlimit limit{address_space, address_space};
      setrlimit(RLIMIT_AS, &limit);
      // Each of glibc's per-thread arenas reserves 64 MiB of address space
      // up front; two keep the limit about memory actually used.
      setenv("MALLOC_ARENA_MAX", "2", 1);
      // Threads take their stacks' size from here: a matcher that recurses
      // per byte of a request overflows it instead of passing on a roomy default.
      rlimit stack{limited_stack, limited_stack};
      setrlimit(RLIMIT_STACK, &stack);
    }
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(pipe_fds[1]);
  out_ = fdopen(pipe_fds[0], "r");
}

ServiceProcess::~ServiceProcess() {
  if (pid_ > 0) stop();
  if (out_) std::fclose(out_);
}

std::string ServiceProcess::line() {
  char buffer[1024];
  return std::fgets(buffer, sizeof buffer, out_) ? buffer : "";
}

int ServiceProcess::wait_for_port() {
  std::string first = line();
  std::smatch port;
  if (!std::regex_search(first, port, std::regex("listening on [^ ]*:([0-9]+)")))
    throw std::runtime_error("the service did not start: " + first);
  return std::stoi(port[1]);
}

int ServiceProcess::stop() {
  if (pid_ > 0) kill(pid_, SIGTERM);
  return wait();
}

int ServiceProcess::wait() {
  if (pid_ > 0) {
    waitpid(pid_, &status_, 0);
    pid_ = -1;
  }
  return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

bool ServiceProcess::running() {
  if (pid_ <= 0) return false;
  if (waitpid(pid_, &status_, WNOHANG) == pid_) pid_ = -1;
  return pid_ > 0;
}

}  // namespace tw::test
