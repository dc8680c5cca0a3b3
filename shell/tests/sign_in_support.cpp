/*
 * Supplies the sign-in tests with a throwaway directory under /tmp, removed with everything inside
 * it at destruction, and with a browser that pretends to follow a sign-in address.
 * FakeBrowser::opener records each address under the lock and takes the loopback port and state
 * from its query. It then starts a thread that sends every configured visit as a GET to that port,
 * one after another. The destructor joins those threads, so the FakeBrowser must outlive every use
 * of its opener.
 */
#include "sign_in_support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "query_param.h"
#include "unique_fd.h"

namespace tomewright::testing_support {

namespace fs = std::filesystem;

TemporaryDirectory::TemporaryDirectory() {
  char pattern[] = "/tmp/tomewright-signin-XXXXXX";
  path_ = mkdtemp(pattern);
}

TemporaryDirectory::~TemporaryDirectory() { fs::remove_all(path_); }

std::optional<std::string> TemporaryDirectory::read(const char* name) const {
  std::ifstream in(file(name), std::ios::binary);
  // A missing or unreadable file gives nothing, which lets tests tell it apart from an empty file.
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string TemporaryDirectory::read_path(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void TemporaryDirectory::write(const char* name, const std::string& text) const { write_path(file(name), text); }

void TemporaryDirectory::write_path(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::optional<std::string> address_param(const std::string& address, const char* name) {
  const std::size_t mark = address.find('?');
  if (mark == std::string::npos) return std::nullopt;
  // Only the text after the first question mark is searched, and an address without one has no
  // parameters.
  return query_param(std::string_view(address).substr(mark + 1), name);
}

namespace {

void send_redirect(std::uint16_t port, const std::string& query) {
  UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  // When nothing listens on the port, the visit is dropped silently.
  if (::connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return;
  const std::string line = "GET /?" + query + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  ::send(fd.get(), line.data(), line.size(), MSG_NOSIGNAL);
  char buffer[4096];
  // Reading until the receiver closes lets it finish with this request before the next visit
  // connects.
  while (::recv(fd.get(), buffer, sizeof buffer, 0) > 0) {
  }
}

}  // namespace

FakeBrowser::~FakeBrowser() {
  for (auto& thread : threads_) thread.join();
}

std::vector<std::string> FakeBrowser::opened() const {
  const std::lock_guard guard(lock_);
  return opened_;
}

OpenUrl FakeBrowser::opener() {
  return [this](const std::string& address) -> Result<Opened> {
    const std::lock_guard guard(lock_);
    opened_.push_back(address);
    std::uint16_t port = 0;
    if (kind_ == Kind::google) {
      const auto redirect = address_param(address, "redirect_uri").value_or("");
      port = static_cast<std::uint16_t>(std::atoi(redirect.substr(redirect.rfind(':') + 1).c_str()));
    } else {
      // The account kind carries the port in "desktop"; when that parameter is missing, the port
      // is 0.
      port = static_cast<std::uint16_t>(std::atoi(address_param(address, "desktop").value_or("0").c_str()));
    }
    const std::string state = address_param(address, "state").value_or("");
    std::vector<std::string> queries;
    for (const Visit& visit : visits_) {
      std::string query = visit.query;
      // Only the first "@STATE@" is replaced; 7 is its length.
      if (const auto at = query.find("@STATE@"); at != std::string::npos) query.replace(at, 7, state);
      queries.push_back(query);
    }
    // In order, one after the other, like a user who retries.
    threads_.emplace_back([port, queries] {
      for (const auto& query : queries) send_redirect(port, query);
    });
    return Opened{};
  };
}

}  // namespace tomewright::testing_support
