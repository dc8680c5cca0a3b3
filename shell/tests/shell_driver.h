// Runs the test build of the program and talks to its automation hook.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace tomewright::testing_support {

using Json = nlohmann::json;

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

 private:
  std::string read_line();

  pid_t pid_ = -1;
  FILE* to_shell_ = nullptr;
  FILE* from_shell_ = nullptr;
  int next_id_ = 1;
};

}  // namespace tomewright::testing_support
