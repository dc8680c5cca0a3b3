#include "http/static_files.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace tw::http {
namespace fs = std::filesystem;
namespace {

// Files of the web edition are a few MiB at most; anything larger is not ours.
constexpr std::uintmax_t max_file_bytes = 32 * 1024 * 1024;

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string content_type(const fs::path& file) {
  static const std::map<std::string, std::string> types = {
      {".html", "text/html; charset=utf-8"},  {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"}, {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},          {".webmanifest", "application/manifest+json"},
      {".svg", "image/svg+xml"},              {".png", "image/png"},
      {".jpg", "image/jpeg"},                 {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},                  {".webp", "image/webp"},
      {".ico", "image/x-icon"},               {".woff", "font/woff"},
      {".woff2", "font/woff2"},               {".ttf", "font/ttf"},
      {".otf", "font/otf"},                   {".wasm", "application/wasm"},
      {".txt", "text/plain; charset=utf-8"},  {".map", "application/json"}};
  auto it = types.find(file.extension().string());
  return it == types.end() ? "application/octet-stream" : it->second;
}

// The web build leaves its content policy beside the start page: the hosts the
// page may reach, fixed for the deployment. Sent with every file of the folder.
std::string content_policy(const fs::path& root) {
  fs::path file = root / "content-policy.txt";
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return {};
  if (fs::file_size(file, ec) > 16 * 1024 || ec) throw std::invalid_argument("--web: content-policy.txt is too large");
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string policy = text.str();
  while (!policy.empty() && (policy.back() == '\n' || policy.back() == '\r' || policy.back() == ' ')) policy.pop_back();
  // One header line: anything else would split the answer's headers.
  for (unsigned char c : policy)
    if (c < 0x20 || c == 0x7f) throw std::invalid_argument("--web: content-policy.txt must be one line of text");
  return policy;
}

}  // namespace

std::string safe_relative_path(const std::string& target_path) {
  if (target_path.empty() || target_path.front() != '/') return {};
  std::string relative;
  std::size_t start = 1;
  while (start <= target_path.size()) {
    std::size_t end = target_path.find('/', start);
    if (end == std::string::npos) end = target_path.size();
    std::string segment;
    for (std::size_t i = start; i < end; ++i) {
      char c = target_path[i];
      if (c == '%') {
        int high = i + 2 < end ? hex_digit(target_path[i + 1]) : -1;
        int low = i + 2 < end ? hex_digit(target_path[i + 2]) : -1;
        if (high < 0 || low < 0) return {};
        c = static_cast<char>(high * 16 + low);
        i += 2;
      }
      // A NUL would end the name early for the file system but not for the
      // type; a slash or backslash would make a segment two.
      if (c == '\0' || c == '/' || c == '\\') return {};
      segment += c;
    }
    bool last = end == target_path.size();
    if (segment.empty() && last) segment = "index.html";
    if (segment.empty() || segment == "." || segment == "..") return {};
    relative += (relative.empty() ? "" : "/") + segment;
    start = end + 1;
  }
  return relative;
}

Handler static_files(const std::string& folder) {
  std::error_code ec;
  fs::path root = fs::canonical(folder, ec);
  if (ec || !fs::is_directory(root)) throw std::invalid_argument("--web: no such folder: " + folder);
  std::string policy = content_policy(root);
  return [root, policy](const HttpRequest& request) {
    std::string relative = safe_relative_path(request.path);
    if (relative.empty()) return error_response(404, "not found");
    std::error_code ec;
    fs::path file = fs::canonical(root / relative, ec);
    if (!ec && fs::is_directory(file)) file = fs::canonical(file / "index.html", ec);
    // Links leading out of the folder are not followed.
    auto [r, f] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    if (ec || r != root.end() || !fs::is_regular_file(file) || fs::file_size(file) > max_file_bytes)
      return error_response(404, "not found");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    HttpResponse response;
    response.set_content(content.str(), content_type(file));
    if (!policy.empty()) response.set_header("Content-Security-Policy", policy);
    return response;
  };
}

}  // namespace tw::http
