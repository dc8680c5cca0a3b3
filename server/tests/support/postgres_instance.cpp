/*
 * Runs one PostgreSQL server per test process in a temporary folder. The first get() finds the
 * installed binaries, runs initdb and starts the server through pg_ctl, each command's output
 * appended to a setup log that is shown on failure. create_database() then hands out empty
 * databases over the folder's Unix socket, and cpu_seconds() sums the server's processor time
 * through /proc. The destructor, run at exit, stops the server and deletes the folder.
 */
#include "postgres_instance.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <pqxx/pqxx>
#include <sstream>
#include <stdexcept>

#include "process_cpu.h"

namespace tw::test {
namespace {

constexpr int port = 5432;  // names the socket file only: TCP stays off

std::string find_bin_dir() {
  std::filesystem::path base = "/usr/lib/postgresql";
  std::error_code ec;
  // The first installed version the iteration meets is used; a missing base folder leaves the loop
  // empty and reaches the throw.
  for (const auto& entry : std::filesystem::directory_iterator(base, ec))
    if (std::filesystem::exists(entry.path() / "bin/initdb")) return (entry.path() / "bin").string();
  throw std::runtime_error("PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/initdb); run make setup");
}

std::string as_server_user(const std::string& command) {
  return geteuid() == 0 ? "runuser -u postgres -- " + command : command;
}

void run(const std::string& command, const std::string& log) {
  // Output is appended, so every step's messages build up in one file.
  if (std::system((command + " >>" + log + " 2>&1").c_str()) != 0) {
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    throw std::runtime_error("PostgreSQL could not be started: " + command + "\n" + text.str());
  }
}

}  // namespace

PostgresInstance& PostgresInstance::get() {
  // Kept for the whole run and destroyed at exit, which stops the server.
  static std::unique_ptr<PostgresInstance> instance(new PostgresInstance());
  return *instance;
}

// Takes effect only before the first get(), since the constructor reads fsync_ when it starts the
// server.
void PostgresInstance::keep_fsync() { fsync_ = true; }

PostgresInstance::PostgresInstance() : bin_(find_bin_dir()) {
  char pattern[] = "/tmp/tw-postgres-XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder for PostgreSQL");
  dir_ = pattern;
  if (geteuid() == 0) {
    passwd* pw = getpwnam("postgres");
    if (!pw) throw std::runtime_error("running as root needs the Debian postgres user to start PostgreSQL");
    // The server runs as postgres, which must create the data folder and the socket inside this
    // one.
    if (chown(dir_.c_str(), pw->pw_uid, pw->pw_gid) != 0) throw std::runtime_error("cannot hand the folder to postgres");
  }
  std::string log = dir_ + "/setup.log";
  // Trust authentication lets user tw connect over the socket without a password.
  run(as_server_user(bin_ + "/initdb -D " + dir_ + "/data -A trust -U tw -E UTF8 --no-sync"), log);
  // -w makes pg_ctl wait until the server accepts connections, so create_database can connect
  // right after construction.
  run(as_server_user(bin_ + "/pg_ctl -D " + dir_ + "/data -l " + dir_ + "/server.log -w -o \"-p " +
                     std::to_string(port) + " -k " + dir_ +
                     " -c listen_addresses='' -c max_connections=200" +
                     // Tests need no durability; a deployment's does, commit by commit.
                     (fsync_ ? " -c synchronous_commit=on" : " -c fsync=off -c synchronous_commit=off") + "\" start"),
      log);
}

PostgresInstance::~PostgresInstance() {
  // An immediate stop skips the clean shutdown, since the data is deleted next anyway; the output
  // is discarded and the result ignored.
  std::system((as_server_user(bin_ + "/pg_ctl -D " + dir_ + "/data -m immediate stop") + " >/dev/null 2>&1").c_str());
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

std::string PostgresInstance::admin_uri() const {
  return "postgresql:///postgres?host=" + dir_ + "&port=" + std::to_string(port) + "&user=tw";
}

double PostgresInstance::cpu_seconds() const {
  std::ifstream pid_file(dir_ + "/data/postmaster.pid");
  pid_t server = 0;
  pid_file >> server;
  // The pid file starts with the server's PID; with no file, 0 is returned.
  return server ? process_cpu_seconds(server, true) : 0;
}

std::string PostgresInstance::create_database() {
  // Names take the form t<pid>_<n>: process 4321's third database is t4321_3.
  std::string name = "t";
  name += std::to_string(getpid());  // built in steps: GCC 12 warns falsely on one expression
  name += "_";
  name += std::to_string(++next_database_);
  pqxx::connection admin(admin_uri());
  // CREATE DATABASE cannot run inside a transaction block, hence a nontransaction.
  pqxx::nontransaction tx(admin);
  tx.exec("CREATE DATABASE " + name);
  return "postgresql:///" + name + "?host=" + dir_ + "&port=" + std::to_string(port) + "&user=tw";
}

}  // namespace tw::test
