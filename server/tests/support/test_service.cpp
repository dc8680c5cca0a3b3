/*
 * Runs the real AccountService for one test on a port the system picks, serving on its own thread.
 * The constructor makes a temporary folder, takes or creates a database URI, fills a config with
 * test values and binds before serving starts; the destructor stops and joins the thread, then
 * removes the folder.
 */
#include "test_service.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "postgres_instance.h"
#include "service_config.h"

namespace tw::test {

// SQLite gets a file in the given folder, PostgreSQL a new database from the shared instance; any
// other engine throws.
std::string fresh_database(const std::string& engine, const std::string& sqlite_dir) {
  if (engine == "sqlite") return "sqlite:" + sqlite_dir + "/account.db";
  if (engine == "postgres") return PostgresInstance::get().create_database();
  throw std::invalid_argument("unknown engine " + engine);
}

TestService::TestService(const TestServiceOptions& options) {
  char pattern[] = "/tmp/tw-account-test-XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
  temp_dir_ = pattern;
  ServiceConfig config;
  config.database = database_ = options.database.empty() ? fresh_database(options.engine, temp_dir_) : options.database;
  config.listen_port = 0;
  config.origin = test_origin;
  config.google_client_id = test_google_client;
  config.google_keys_url = options.google_keys_url.empty() ? "http://127.0.0.1:1/none" : options.google_keys_url;
  config.google_issuers = {test_google_issuer};
  config.web_dir = options.web_dir;
  if (options.account_quota) config.account_quota = options.account_quota;
  if (options.answer_grace_ms) config.answer_grace_ms = options.answer_grace_ms;
  if (options.min_answer_kib_per_second) config.min_answer_kib_per_second = options.min_answer_kib_per_second;
  config.trust_proxy = true;  // lets a test speak for several client addresses
  config.threads = options.threads ? options.threads : 8;
  config.database_connections = options.database_connections ? options.database_connections : 4;
  complete_config(config);
  service_ = std::make_unique<AccountService>(config);
  // Bound before the thread starts, so port() is already known when the constructor returns.
  port_ = service_->bind();
  thread_ = std::thread([this] { service_->serve(); });
}

TestService::~TestService() {
  // Stop, join, then destroy the service, so the serving thread is done before the service goes;
  // folder-removal errors are swallowed through ec.
  service_->stop();
  thread_.join();
  service_.reset();
  std::error_code ec;
  std::filesystem::remove_all(temp_dir_, ec);
}

}  // namespace tw::test
