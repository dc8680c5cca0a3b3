// What the sign-in tests share: a private data directory and a browser
// stand-in that follows the sign-in address back to the loopback receiver.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "secret_store.h"
#include "url_opener.h"

namespace tomewright::testing_support {

class TemporaryDirectory {
 public:
  TemporaryDirectory();
  ~TemporaryDirectory();
  const std::string& path() const { return path_; }
  std::filesystem::path file(const char* name) const { return std::filesystem::path(path_) / name; }
  std::optional<std::string> read(const char* name) const;
  static std::string read_path(const std::string& path);
  void write(const char* name, const std::string& text) const;
  static void write_path(const std::string& path, const std::string& text);

 private:
  std::string path_;
};

// Plays the user's browser: for each address it is asked to open, it sends
// the redirect that the sign-in page would send, to the port and with the
// state that the address names.
class FakeBrowser {
 public:
  enum class Kind { google, account };
  struct Visit {
    std::string query;  // what follows "/?": "@STATE@" stands for the right state
  };

  FakeBrowser(Kind kind, std::vector<Visit> visits) : kind_(kind), visits_(std::move(visits)) {}
  ~FakeBrowser();

  OpenUrl opener();
  std::vector<std::string> opened() const;

 private:
  Kind kind_;
  std::vector<Visit> visits_;
  mutable std::mutex lock_;
  std::vector<std::string> opened_;
  std::vector<std::thread> threads_;
};

// The value of `name` in the query of `address`.
std::optional<std::string> address_param(const std::string& address, const char* name);

}  // namespace tomewright::testing_support
