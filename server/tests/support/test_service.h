#pragma once
#include <memory>
#include <string>
#include <thread>

#include "account_service.h"

namespace tw::test {

inline constexpr const char* test_origin = "https://books.test";
inline constexpr const char* test_google_client = "tomewright-test-client";
inline constexpr const char* test_google_issuer = "https://issuer.test";

struct TestServiceOptions {
  std::string engine = "sqlite";  // "sqlite" or "postgres", for a fresh database
  std::string database;           // or this existing one, shared with another service
  std::string google_keys_url;
  std::string web_dir;
  std::int64_t account_quota = 0;  // bytes; 0 keeps the default
  int answer_grace_ms = 0;          // 0 keeps the default
  int min_answer_kib_per_second = 0;
  int threads = 0;                 // 0 keeps the tests' 8
  int database_connections = 0;    // 0 keeps the tests' 4
};

// The real service on 127.0.0.1 and a port of the system's choosing.
class TestService {
 public:
  explicit TestService(const TestServiceOptions& options);
  ~TestService();
  int port() const { return port_; }
  const std::string& database() const { return database_; }

 private:
  std::string temp_dir_;
  std::string database_;
  std::unique_ptr<AccountService> service_;
  std::thread thread_;
  int port_ = 0;
};

// The database URI for a fresh database of an engine.
std::string fresh_database(const std::string& engine, const std::string& sqlite_dir);

}  // namespace tw::test
