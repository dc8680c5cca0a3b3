#include "download_place.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "pkce.h"

namespace tomewright::downloads {

namespace {

constexpr const char* fallback_name = "download";
// Random bytes in a temporary name: enough that two downloads never meet.
constexpr std::size_t temporary_token_bytes = 9;

bool is_directory(const char* path) {
  struct stat info {};
  return path && ::stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// The longest prefix of `text` within `bytes` that ends on a character boundary.
std::string_view utf8_prefix(std::string_view text, std::size_t bytes) {
  if (text.size() <= bytes) return text;
  std::size_t end = bytes;
  // Continuation bytes are 10xxxxxx: step back to the start of a character.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

// Where the extension starts, or npos; a leading dot is no extension.
std::size_t extension_at(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? std::string_view::npos : dot;
}

// Moves without replacing; file systems without that move fall back to a
// hard link, which also fails on an existing name, and an unlink.
int move_no_replace(const char* from, const char* to) {
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  if (::link(from, to) != 0) return -1;
  ::unlink(from);
  return 0;
}

}  // namespace

std::string safe_name(std::string_view suggested) {
  g_autofree char* valid = g_utf8_make_valid(suggested.data(), static_cast<gssize>(suggested.size()));
  std::string name(valid);
  const std::size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  std::string kept;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) kept.push_back(c);
  }
  const std::size_t first = kept.find_first_not_of(". ");
  kept = first == std::string::npos ? std::string() : kept.substr(first);
  while (!kept.empty() && (kept.back() == ' ' || kept.back() == '.')) kept.pop_back();
  if (kept.empty()) return fallback_name;
  if (kept.size() <= max_name_bytes) return kept;
  const std::size_t dot = extension_at(kept);
  const std::string_view extension =
      dot != std::string::npos && kept.size() - dot < max_name_bytes / 2 ? std::string_view(kept).substr(dot) : "";
  std::string stem(utf8_prefix(std::string_view(kept).substr(0, kept.size() - extension.size()),
                               max_name_bytes - extension.size()));
  return stem + std::string(extension);
}

std::string numbered(std::string_view name, int n) {
  const std::size_t dot = extension_at(name);
  const std::string number = " (" + std::to_string(n) + ")";
  if (dot == std::string_view::npos) return std::string(name) + number;
  return std::string(name.substr(0, dot)) + number + std::string(name.substr(dot));
}

std::string downloads_folder() {
  const char* configured = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  if (is_directory(configured)) return configured;
  return g_get_home_dir();
}

std::string temporary_path(const std::string& folder, std::string_view name) {
  std::string hidden(".");
  hidden.append(name).append(".").append(random_url_token(temporary_token_bytes)).append(".part");
  g_autofree char* path = g_build_filename(folder.c_str(), hidden.c_str(), nullptr);
  return path;
}

Result<std::string> place_without_overwrite(const std::string& temporary, const std::string& folder,
                                            std::string_view name) {
  for (int n = 1; n <= max_numbered; ++n) {
    const std::string candidate = n == 1 ? std::string(name) : numbered(name, n);
    g_autofree char* target = g_build_filename(folder.c_str(), candidate.c_str(), nullptr);
    if (move_no_replace(temporary.c_str(), target) == 0) return std::string(target);
    if (errno != EEXIST) return Failure{std::strerror(errno)};
  }
  return Failure{"no free name for " + std::string(name)};
}

}  // namespace tomewright::downloads
