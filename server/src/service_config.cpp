/*
 * Turns the command line into a ServiceConfig, then fills in and checks the settings that depend
 * on each other. parse_arguments only reads options and may leave the database and origin empty,
 * so complete_config must run after it. It picks a default SQLite path and derives the origin from
 * the listen address when none was given. It also takes the WebAuthn RP id from the origin's host
 * and refuses plain-HTTP origins off loopback as well as non-positive counts. secure_cookies reads
 * the completed origin with the same host parsing and loopback test.
 */
#include "service_config.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace tw {
namespace {

// Appended to every parse error, so each refusal shows the accepted options.
constexpr const char* usage =
    "usage: tomewright-account [--db sqlite:PATH | --db postgres://...] [--listen HOST:PORT]\n"
    "       [--origin URL] [--web DIR] [--google-client-id ID] [--google-keys-url URL]\n"
    "       [--google-issuer ISS]... [--app-origin ORIGIN]... [--trust-proxy] [--threads N]\n"
    "       [--db-connections N] [--connections-per-address N] [--max-connections N]\n"
    "       [--account-quota-mb N] [--answer-grace-ms N] [--min-answer-kib-per-second N]\n"
    "       [--after-restore]";

std::string host_of(const std::string& origin) {
  auto start = origin.find("://");
  if (start == std::string::npos) return {};
  std::string rest = origin.substr(start + 3);
  // Without a closing bracket, npos + 1 wraps to 0 and the host comes out empty.
  if (!rest.empty() && rest.front() == '[') return rest.substr(0, rest.find(']') + 1);
  return rest.substr(0, rest.find_first_of(":/"));
}

// Only these exact spellings count; the IPv6 form needs its brackets, as host_of keeps them.
bool is_loopback_host(const std::string& host) {
  return host == "localhost" || host == "127.0.0.1" || host == "[::1]";
}

// Uses XDG_DATA_HOME, else HOME/.local/share, else the working directory. The folder is created so
// SQLite can create the file in it; create_directories throws when it cannot.
std::string default_database() {
  std::filesystem::path base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home) base = std::filesystem::path(home) / ".local/share";
  else base = ".";
  auto dir = base / "tomewright-account";
  std::filesystem::create_directories(dir);
  return "sqlite:" + (dir / "account.db").string();
}

// std::stoi's own exceptions are caught, and the used-length test refuses trailing text. "8080"
// gives 8080, while "80x" stops after 2 of 3 characters and throws "bad port".
int parse_int(std::string_view text, const char* what) {
  try {
    std::size_t used = 0;
    int v = std::stoi(std::string(text), &used);
    if (used == text.size()) return v;
  } catch (const std::exception&) {
  }
  throw std::invalid_argument(std::string("bad ") + what + "\n" + usage);
}

}  // namespace

bool ServiceConfig::secure_cookies() const {
  return !(origin.rfind("http://", 0) == 0 && is_loopback_host(host_of(origin)));
}

ServiceConfig parse_arguments(int argc, char** argv) {
  ServiceConfig config;
  // A repeatable option given at all replaces its default list.
  bool issuer_given = false, app_origin_given = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Takes the next argument as this option's value and advances i past it, so the value is never
    // read as an option.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument(std::string(arg) + " needs a value\n" + usage);
      return argv[++i];
    };
    if (arg == "--db") config.database = value();
    else if (arg == "--listen") {
      std::string v = value();
      // Splitting at the last colon keeps IPv6 hosts whole: "[::1]:8787" gives host "[::1]" and
      // port 8787.
      auto colon = v.rfind(':');
      if (colon == std::string::npos) throw std::invalid_argument(std::string("--listen needs HOST:PORT\n") + usage);
      config.listen_host = v.substr(0, colon);
      config.listen_port = parse_int(std::string_view(v).substr(colon + 1), "port");
    } else if (arg == "--origin") config.origin = value();
    else if (arg == "--web") config.web_dir = value();
    else if (arg == "--google-client-id") config.google_client_id = value();
    else if (arg == "--google-keys-url") config.google_keys_url = value();
    else if (arg == "--google-issuer") {
      if (!issuer_given) config.google_issuers.clear();
      issuer_given = true;
      config.google_issuers.push_back(value());
    } else if (arg == "--app-origin") {
      if (!app_origin_given) config.app_origins.clear();
      app_origin_given = true;
      config.app_origins.push_back(value());
    } else if (arg == "--trust-proxy") config.trust_proxy = true;
    else if (arg == "--threads") config.threads = parse_int(value(), "thread count");
    else if (arg == "--db-connections") config.database_connections = parse_int(value(), "connection count");
    else if (arg == "--connections-per-address") config.connections_per_address = parse_int(value(), "connection count");
    else if (arg == "--max-connections") config.max_connections = parse_int(value(), "connection count");
    else if (arg == "--account-quota-mb") config.account_quota = std::int64_t{parse_int(value(), "quota")} << 20;
    else if (arg == "--answer-grace-ms") config.answer_grace_ms = parse_int(value(), "grace");
    else if (arg == "--min-answer-kib-per-second") config.min_answer_kib_per_second = parse_int(value(), "rate");
    else if (arg == "--after-restore") config.after_restore = true;
    else throw std::invalid_argument(std::string("unknown option ") + std::string(arg) + "\n" + usage);
  }
  return config;
}

void complete_config(ServiceConfig& config) {
  if (config.database.empty()) config.database = default_database();
  // Browsers allow passkeys on "localhost" but never on an IP address.
  config.origin_follows_port = config.origin.empty();
  if (config.origin.empty())
    config.origin = "http://" + (is_loopback_host(config.listen_host) ? std::string("localhost") : config.listen_host) +
                    ":" + std::to_string(config.listen_port);
  while (!config.origin.empty() && config.origin.back() == '/') config.origin.pop_back();
  std::string host = host_of(config.origin);
  if (host.empty()) throw std::invalid_argument("--origin must be a URL such as https://books.example.org");
  // Browsers keep neither passkeys nor Secure cookies for plain HTTP other than
  // on the loopback host, so such an origin could never sign anyone in.
  if (config.origin.rfind("https://", 0) != 0 && !(config.origin.rfind("http://", 0) == 0 && is_loopback_host(host)))
    throw std::invalid_argument("--origin must be https:// (plain http:// only on localhost or 127.0.0.1)");
  config.rp_id = host == "[::1]" ? "localhost" : host;
  // The quota is checked after conversion to bytes, so --account-quota-mb 0 is refused here.
  if (config.threads < 1 || config.database_connections < 1 || config.connections_per_address < 1 ||
      config.max_connections < 1 || config.answer_grace_ms < 1 || config.min_answer_kib_per_second < 1 ||
      config.account_quota < 1)
    throw std::invalid_argument("counts must be positive");
}

}  // namespace tw
