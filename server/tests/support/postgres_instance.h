#pragma once
#include <string>

namespace tw::test {

// A private PostgreSQL server for this test run: initdb into a temporary
// folder, listening only on a socket in that folder, removed at exit. As root
// it runs as the "postgres" user, since PostgreSQL refuses to run as root.
class PostgresInstance {
 public:
  // Starts the server on first use; throws std::runtime_error saying why it could not.
  static PostgresInstance& get();
  // Before the first get(): write to disk as a deployment would (fsync on,
  // every commit waiting for its flush). Tests run without fsync.
  static void keep_fsync();
  ~PostgresInstance();

  // A new, empty database; returns its connection URI.
  std::string create_database();
  // Processor time the server's processes have used so far, those still
  // running: a benchmark reads it before and after a run.
  double cpu_seconds() const;

 private:
  PostgresInstance();
  std::string admin_uri() const;

  std::string dir_;
  std::string bin_;
  int next_database_ = 0;
  static inline bool fsync_ = false;
};

}  // namespace tw::test
