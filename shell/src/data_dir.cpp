/*
 * Finds the per-user data directory from XDG_DATA_HOME, then HOME, then the password database, and
 * keeps one process-wide copy of it that is set once and read later.
 */
#include "data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <vector>

#include "config.h"

namespace tomewright::data_dir {

namespace {

std::once_flag recorded_once;
std::optional<std::string> recorded_path;

// Trailing slashes are trimmed except on the root itself, so join("/home/a/", "x") gives
// "/home/a/x" and join("/", "x") gives "/x".
std::string join(std::string base, std::string_view name) {
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  if (base != "/") base.push_back('/');
  base.append(name);
  return base;
}

bool usable(const std::optional<std::string>& value) {
  // A relative value would put the token file wherever the program happens to
  // be started; the base-directory convention says to ignore it.
  return value && !value->empty() && value->front() == '/';
}

std::optional<std::string> home_from_passwd() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // When sysconf reports no limit (-1), a 16384-byte buffer is used instead.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
      !found->pw_dir) {
    return std::nullopt;
  }
  return std::string(found->pw_dir);
}

}  // namespace

Result<std::string> resolve(const EnvLookup& env) {
  if (auto xdg = env("XDG_DATA_HOME"); usable(xdg)) return join(*xdg, config::identifier);
  auto home = env("HOME");
  // An unset, empty or relative HOME falls back to the account's home directory in the password
  // database.
  if (!usable(home)) home = home_from_passwd();
  if (!usable(home)) return Failure{"the user data directory could not be determined"};
  return join(join(*home, ".local/share"), config::identifier);
}

Result<std::string> resolve_from_process() {
  return resolve([](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
  });
}

bool record(std::string path) {
  bool first = false;
  // call_once runs the lambda for one call only; later calls leave the path as it was first set
  // and return false.
  std::call_once(recorded_once, [&] {
    recorded_path = std::move(path);
    first = true;
  });
  return first;
}

std::optional<std::string> recorded() { return recorded_path; }

}  // namespace tomewright::data_dir
