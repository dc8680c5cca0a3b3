/*
 * Starts the service under LimitedService::address_space, against a SQLite file and a two-file web
 * folder, both in a fresh temporary directory. It learns the port from the first line the service
 * prints; extra_args go after the fixed ones.
 */
#include "limited_service.h"

#include <unistd.h>

#include <fstream>

#include "test_service.h"

namespace tw::test {

LimitedService::LimitedService(std::vector<std::string> extra_args) {
  char pattern[] = "/tmp/tw-limited-XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
  dir_ = pattern;
  std::filesystem::create_directories(dir_ / "web/assets");
  std::ofstream(dir_ / "web/index.html") << "<!doctype html><title>Tomewright</title>";
  std::ofstream(dir_ / "web/assets/x.js") << "console.log(1)";
  std::vector<std::string> args{"--db", "sqlite:" + (dir_ / "account.db").string(), "--listen", "127.0.0.1:0",
                                "--origin", test_origin, "--web", (dir_ / "web").string()};
  args.insert(args.end(), extra_args.begin(), extra_args.end());
  process_ = std::make_unique<ServiceProcess>(ACCOUNT_PROGRAM, std::move(args), address_space);
  port_ = process_->wait_for_port();
}

LimitedService::~LimitedService() {
  // The child is stopped before its folder is removed; errors from the removal are ignored.
  process_.reset();
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

}  // namespace tw::test
