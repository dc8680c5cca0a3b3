/*
 * Starts the program under test as a child in a process group of its own, with its standard input
 * and output on pipes or on /dev/null, and drives its automation hook one JSON line at a time.
 * Each request takes the next id, is written as a single line, and is answered by the first object
 * that comes back carrying that id. Lines that are not objects are skipped, and any "event" string
 * met on the way is recorded for wait_for_event. The destructor, close and terminate all end the
 * program through wait_for_exit, which reaps the child and then kills the rest of its group.
 */
#include "shell_driver.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

extern char** environ;

namespace tomewright::testing_support {

namespace {

pid_t spawn(const std::string& binary, const std::map<std::string, std::string>& env, int input, int output) {
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork");
  // In the child: the parent's descriptors become 0 and 1, and the environment gains the overrides
  // before exec.
  if (pid == 0) {
    // Its own group, so that whatever it leaves behind can end with it.
    setpgid(0, 0);
    dup2(input, 0);
    dup2(output, 1);
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    // The only argument is argv[0], and the child inherits the environment changed by setenv
    // above.
    execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
    // Reached only when exec fails; _exit leaves the parent's atexit handlers and buffered output
    // alone in the child.
    _exit(127);
  }
  return pid;
}

}  // namespace

std::optional<int> run_to_exit(const std::string& binary, const std::map<std::string, std::string>& env,
                               int attempts) {
  // dup2 clears close-on-exec on its copies, so the child keeps /dev/null as 0 and 1 while this
  // descriptor closes at exec.
  const int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
  const pid_t pid = spawn(binary, env, nothing, nothing);
  ::close(nothing);
  for (int i = 0; i < attempts; ++i) {
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child still runs, so only a real exit ends the
    // loop early.
    if (waitpid(pid, &status, WNOHANG) == pid) {
      kill(-pid, SIGKILL);
      // This is the raw wait status, not the exit code; for example, an exit(3) comes back as 3 <<
      // 8.
      return status;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  kill(-pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return std::nullopt;
}

ShellDriver::ShellDriver(const std::string& binary, const std::map<std::string, std::string>& env) {
  int in[2], out[2];
  // Close-on-exec keeps the parent's pipe ends out of the child, so the child sees end of file
  // once the parent closes to_shell_.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  pid_ = spawn(binary, env, in[0], out[1]);
  ::close(in[0]);
  ::close(out[1]);
  to_shell_ = fdopen(in[1], "w");
  from_shell_ = fdopen(out[0], "r");
}

ShellDriver::~ShellDriver() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    wait_for_exit();
  }
  if (to_shell_) fclose(to_shell_);
  if (from_shell_) fclose(from_shell_);
}

std::string ShellDriver::read_line() {
  char* line = nullptr;
  size_t capacity = 0;
  const ssize_t length = getline(&line, &capacity, from_shell_);
  // getline keeps the trailing newline, and a length of -1 means end of file or an error.
  std::string text = length > 0 ? std::string(line, static_cast<std::size_t>(length)) : std::string();
  free(line);
  if (length <= 0) throw std::runtime_error("the program ended or closed its output");
  return text;
}

Json ShellDriver::request(Json message) {
  const int id = next_id_++;
  message["id"] = id;
  const std::string text = message.dump() + "\n";
  if (fputs(text.c_str(), to_shell_) < 0 || fflush(to_shell_) != 0) {
    throw std::runtime_error("cannot write to the program");
  }
  for (;;) {
    // Passing false turns off exceptions, so text that is not JSON parses as a discarded value and
    // the next check skips it.
    const Json answer = Json::parse(read_line(), nullptr, false);
    if (!answer.is_object()) continue;
    if (answer.contains("event") && answer["event"].is_string()) events_.push_back(answer["event"]);
    // A missing id compares as null and never matches; answers for older ids are read past and
    // dropped.
    if (answer.value("id", Json()) == id) return answer;
  }
}

Json ShellDriver::eval(const std::string& body) {
  const Json answer = request({{"js", body}});
  if (!answer.value("ok", false)) {
    throw std::runtime_error("script failed: " + answer.value("error", std::string("?")) + "\n" + body);
  }
  return answer.value("value", Json());
}

bool ShellDriver::wait_until(const std::string& condition, int attempts) {
  for (int i = 0; i < attempts; ++i) {
    // The condition is awaited and coerced, so a promise or a truthy non-boolean also counts; a
    // script error only costs one try.
    const Json answer = request({{"js", "return Boolean(await (" + condition + "));"}});
    if (answer.value("ok", false) && answer.value("value", Json()) == true) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// When the program has ended, so has the session it ran in: its web and
// network processes, left running as orphans, go too, as they would at
// log-out. A write the program did not wait for is lost, as it would be.
int ShellDriver::wait_for_exit() {
  int status = 0;
  waitpid(pid_, &status, 0);
  kill(-pid_, SIGKILL);
  pid_ = -1;
  return status;
}

int ShellDriver::close() {
  request({{"close", true}});
  return wait_for_exit();
}

int ShellDriver::terminate(int signal) {
  kill(pid_, signal);
  return wait_for_exit();
}

bool ShellDriver::wait_for_event(const std::string& name, int attempts) {
  for (int i = 0; i < attempts; ++i) {
    if (std::find(events_.begin(), events_.end(), name) != events_.end()) return true;
    // The answer itself is ignored, because reading it drains any event lines the program wrote
    // before it.
    request({{"window", true}});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return std::find(events_.begin(), events_.end(), name) != events_.end();
}

}  // namespace tomewright::testing_support
