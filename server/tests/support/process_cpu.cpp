/*
 * Sums a process's processor time from /proc/<pid>/stat. When asked, it also adds that of every
 * process whose parent field names it, found by scanning each numeric /proc entry. The tick total
 * is turned into seconds with the system clock-tick rate.
 */
#include "process_cpu.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace tw::test {
namespace {

struct ProcessTimes {
  pid_t parent = 0;
  long ticks = 0;
};

bool read_times(const std::filesystem::path& dir, ProcessTimes& out) {
  std::ifstream stat(dir / "stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The name in parentheses may hold spaces: fields are counted after it.
  auto close = text.rfind(')');
  // Also guards the substr below, which starts two past the parenthesis to skip it and the
  // following space.
  if (close == std::string::npos || close + 2 > text.size()) return false;
  std::istringstream fields(text.substr(close + 2));
  std::string state;
  long skip = 0, user = 0, system = 0;
  fields >> state >> out.parent;
  // Skips the nine fields between the parent PID and utime, leaving user and system time next.
  for (int i = 0; i < 9; ++i) fields >> skip;
  fields >> user >> system;
  out.ticks = user + system;
  // False when the file was missing or short, such as for a process that exited meanwhile.
  return static_cast<bool>(fields);
}

}  // namespace

double process_cpu_seconds(pid_t pid, bool children) {
  long ticks = 0;
  ProcessTimes times;
  if (read_times("/proc/" + std::to_string(pid), times)) ticks += times.ticks;
  std::error_code ec;
  if (children)
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
      const std::string name = entry.path().filename();
      // Only direct children count; grandchildren are not followed.
      if (name.find_first_not_of("0123456789") == std::string::npos && read_times(entry.path(), times) &&
          times.parent == pid)
        ticks += times.ticks;
    }
  // For example, 250 ticks at 100 ticks per second give 2.5 s.
  return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace tw::test
