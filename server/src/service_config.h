#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tw {

struct ServiceConfig {
  std::string database;          // "sqlite:PATH" or "postgres://..."
  std::string listen_host = "127.0.0.1";
  int listen_port = 8787;
  std::string origin;            // the web edition's origin, e.g. "https://books.example.org"
  std::string rp_id;             // WebAuthn relying party id: the origin's host
  bool origin_follows_port = false;  // derived from --listen, so a system-chosen port goes into it
  std::string web_dir;           // the web edition's build folder; empty serves only /api
  std::string google_client_id;  // empty turns Google sign-in off
  std::string google_keys_url = "https://www.googleapis.com/oauth2/v3/certs";
  std::vector<std::string> google_issuers = {"https://accounts.google.com", "accounts.google.com"};
  // Behind a reverse proxy every request comes from the proxy's address; only
  // then is the client's address read from X-Forwarded-For.
  bool trust_proxy = false;
  // Pages of other origins that may call "/api" with a bearer token: the
  // desktop shell's own origin.
  std::vector<std::string> app_origins = {"tomewright://app"};
  int threads = 16;
  int database_connections = 8;
  // Connections one client address (an IPv6 /64) may hold open at once (a
  // browser opens six, a household behind one address a few dozen); behind a
  // proxy, requests in hand of one forwarded address.
  int connections_per_address = 64;
  // Connections of all clients together, under the process's file limit too
  // (event streams hold one for every device online).
  int max_connections = 16000;
  // What one account may store in book text and titles, in bytes.
  std::int64_t account_quota = 1LL << 30;
  // An answer may leave slowly, but after this grace period at least this
  // fast; a client reading slower is let go. The defaults let a 4 MiB page
  // cross a 3 Mbit/s link.
  int answer_grace_ms = 10'000;
  int min_answer_kib_per_second = 32;
  // Renumber the changes of a restored database, then exit.
  bool after_restore = false;

  bool secure_cookies() const;
};

// Reads the command line; throws std::invalid_argument with a usage text.
ServiceConfig parse_arguments(int argc, char** argv);
// Fills in what follows from other settings (origin, RP id, database path)
// and refuses combinations that cannot work.
void complete_config(ServiceConfig& config);

}  // namespace tw
