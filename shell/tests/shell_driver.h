// Runs the test build of the program and talks to its automation hook.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <map>
#include <optional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tomewright::testing_support {

using Json = nlohmann::json;

// Runs `binary` with `env` and no input, and returns its exit status once it
// ends, or nothing when it is still running after `attempts` tries 100 ms apart
// (it is then killed).
std::optional<int> run_to_exit(const std::string& binary, const std::map<std::string, std::string>& env,
                               int attempts = 300);

class ShellDriver {
 public:
  ShellDriver(const std::string& binary, const std::map<std::string, std::string>& env);
  ~ShellDriver();
  ShellDriver(const ShellDriver&) = delete;
  ShellDriver& operator=(const ShellDriver&) = delete;

  // Sends one request and returns its answer {"id","ok","value"|"error"}.
  Json request(Json message);

  // Runs an async function body in the page; throws when it fails.
  Json eval(const std::string& body);

  // Evaluates `condition` until it is true, up to `attempts` tries 100 ms apart.
  bool wait_until(const std::string& condition, int attempts = 600);

  // Closes the window like the user would; returns the exit status.
  int close();

  // Sends `signal` to the program; returns the exit status.
  int terminate(int signal);

  // Waits for the program to end on its own; returns the exit status.
  int wait_for_exit();

  // Whether the program reported {"event": name} since it started, pumping
  // its output with cheap requests for up to `attempts` tries 100 ms apart.
  bool wait_for_event(const std::string& name, int attempts = 100);

  pid_t pid() const { return pid_; }

 private:
  std::string read_line();

  pid_t pid_ = -1;
  FILE* to_shell_ = nullptr;
  FILE* from_shell_ = nullptr;
  int next_id_ = 1;
  std::vector<std::string> events_;
};

}  // namespace tomewright::testing_support
