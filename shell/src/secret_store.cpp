#include "secret_store.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>

#include "bounded_json.h"
#include "data_dir.h"
#include "unique_fd.h"

namespace tomewright {

namespace {

using Members = std::map<std::string, std::string, std::less<>>;

constexpr const char* file_name = "secrets.json";
constexpr const char* temporary_name = "secrets.tmp";
// Two tokens take a few kilobytes; a bigger file is not one this program wrote.
constexpr std::size_t max_file_bytes = 1 << 20;

constexpr int private_directory_mode = 0700;

// Every read-change-write of the file happens under this lock, so a Google
// grant and an account sign-in finishing together both keep their token.
std::mutex store_lock;

Failure system_failure() { return Failure{std::strerror(errno)}; }

std::string path_in(const std::string& directory, const char* name) {
  g_autofree char* path = g_build_filename(directory.c_str(), name, nullptr);
  return path;
}

// Only a regular file is read: a FIFO planted in its place would hold the
// reading thread (and the store lock) forever, a symlink could point anywhere.
std::optional<std::string> read_file(const std::string& path) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (!fd.valid()) return std::nullopt;
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  if (static_cast<std::uintmax_t>(info.st_size) > max_file_bytes) return std::nullopt;
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) return text;
    text.append(buffer, static_cast<std::size_t>(got));
    if (text.size() > max_file_bytes) return std::nullopt;
  }
}

// A damaged file, or one holding anything but an object of texts, is empty.
Members read_members(const std::optional<std::string>& directory) {
  if (!directory) return {};
  const auto text = read_file(path_in(*directory, file_name));
  if (!text) return {};
  const auto parsed = parse_bounded_json(*text, 1);
  if (!parsed || !parsed->is_object()) return {};
  Members members;
  for (const auto& [key, value] : parsed->items()) {
    if (!value.is_string()) return {};
    members.insert_or_assign(key, value.get<std::string>());
  }
  return members;
}

Result<Stored> write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return system_failure();
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return Stored{};
}

// Whatever an earlier run or another process left at the temporary name goes
// first: a file (or a hard link to someone else's) is unlinked, never written
// through; a symlink is removed, not followed; an empty directory is removed.
Result<Stored> clear_stale(const std::string& temporary) {
  if (::unlink(temporary.c_str()) == 0 || errno == ENOENT) return Stored{};
  if (errno == EISDIR && ::rmdir(temporary.c_str()) == 0) return Stored{};
  return system_failure();
}

// The directory holds tokens: its owner alone may list or enter it. One that
// is open to others is closed; one that belongs to someone else is refused.
Result<Stored> private_directory(const std::string& directory) {
  if (g_mkdir_with_parents(directory.c_str(), private_directory_mode) != 0) return system_failure();
  UniqueFd fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW));
  if (!fd.valid()) return system_failure();
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return system_failure();
  if (info.st_uid != ::getuid()) {
    return Failure{"the data directory " + directory + " belongs to another user; tokens are not kept there"};
  }
  if ((info.st_mode & 07777) != private_directory_mode && ::fchmod(fd.get(), private_directory_mode) != 0) {
    return system_failure();
  }
  return Stored{};
}

// A new file for the owner alone at the temporary name, or, when something
// that cannot be cleared away sits there, at a fresh random name beside it.
UniqueFd open_temporary(const std::string& directory, std::string& temporary) {
  temporary = path_in(directory, temporary_name);
  if (clear_stale(temporary)) {
    // A file of our own, made now: never one found in its place, which
    // another process may still hold open or which may be a link.
    return UniqueFd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
  }
  std::string pattern = path_in(directory, "secrets.tmp.XXXXXX");
  UniqueFd fd(g_mkstemp_full(pattern.data(), O_WRONLY | O_CLOEXEC, 0600));
  temporary = pattern;
  return fd;
}

Result<Stored> write_members(const std::optional<std::string>& directory, const Members& members) {
  if (!directory) return Failure{"not ready"};
  if (auto made = private_directory(*directory); !made) return made;
  // Compact, keys in byte order (the map's order), texts escaped as JSON requires.
  nlohmann::json object = nlohmann::json::object();
  for (const auto& [key, value] : members) object[key] = value;
  const std::string text = object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

  std::string temporary;
  UniqueFd fd = open_temporary(*directory, temporary);
  if (!fd.valid()) return system_failure();
  Result<Stored> written = ::fchmod(fd.get(), 0600) == 0 ? write_all(fd.get(), text) : system_failure();
  // On disk before it replaces the old file, so a crash leaves one or the other.
  if (written && ::fsync(fd.get()) != 0) written = system_failure();
  fd.reset();
  if (written && ::rename(temporary.c_str(), path_in(*directory, file_name).c_str()) != 0) {
    written = system_failure();
  }
  // A half-written temporary file holds tokens; it does not stay behind.
  if (!written) ::unlink(temporary.c_str());
  return written;
}

}  // namespace

SecretStore::SecretStore(std::optional<std::string> directory) : directory_(std::move(directory)) {}

SecretStore SecretStore::for_process() { return SecretStore(data_dir::recorded()); }

std::optional<std::string> SecretStore::get(std::string_view key) const {
  const std::lock_guard lock(store_lock);
  const Members members = read_members(directory_);
  const auto found = members.find(key);
  if (found == members.end()) return std::nullopt;
  return found->second;
}

Result<Stored> SecretStore::set(std::string_view key, std::string_view value) const {
  const std::lock_guard lock(store_lock);
  Members members = read_members(directory_);
  members.insert_or_assign(std::string(key), std::string(value));
  return write_members(directory_, members);
}

Result<Stored> SecretStore::remove(std::string_view key) const {
  const std::lock_guard lock(store_lock);
  Members members = read_members(directory_);
  const auto found = members.find(key);
  if (found == members.end()) return Stored{};
  members.erase(found);
  return write_members(directory_, members);
}

}  // namespace tomewright
