#pragma once
#include <functional>
#include <optional>
#include <string>

#include "database.h"
#include "http/request.h"
#include "http/router.h"
#include "request_json.h"
#include "service_config.h"
#include "sessions.h"

namespace tw {

class ChangeFeed;
class GoogleKeys;

// What every route may use; owned by the service and shared by all threads.
struct Services {
  Database& db;
  const ServiceConfig& config;
  GoogleKeys& google_keys;
  // The database's epoch, read at start: only a restore, run while the
  // service is stopped, replaces it.
  std::string epoch = {};
  // Streams of the accounts' changes to the devices watching them.
  ChangeFeed* changes = nullptr;
};

inline constexpr std::size_t max_small_body = http::default_body_limit;
inline constexpr std::size_t max_sync_body = 10 * 1024 * 1024;

// One API request as the routes see it.
class ApiCall {
 public:
  ApiCall(const http::HttpRequest& request, http::HttpResponse& response, Services& services)
      : request(request), response(response), services(services) {}

  const http::HttpRequest& request;
  http::HttpResponse& response;
  Services& services;

  const json& body();
  // The signed-in account of a cookie or bearer session, if any.
  const std::optional<SignedIn>& session();
  // The session, or ApiError 401.
  const SignedIn& signed_in();
  bool by_bearer() const;
  // The client's address as limits count it (an IPv6 address as its /64).
  std::string client_address() const;
  std::string path_part(std::size_t i) const { return request.captures.at(i); }
  // A query parameter, percent-decoded; empty when absent or malformed.
  std::string query_value(std::string_view name) const;

  void set_session_cookie(const std::string& secret);
  void clear_session_cookie();

 private:
  std::optional<json> body_;
  bool session_read_ = false;
  std::optional<SignedIn> session_;
};

using Route = std::function<json(ApiCall&)>;

// Whether a route may use or set the browser's session cookie; only such
// routes must come from the service's own pages.
enum class CookieUse { yes, no };

// Wraps a route: forged-request check, errors as JSON statuses, no exception
// into the server.
http::Handler api_route(Services& services, Route route, CookieUse cookies = CookieUse::yes);

// For routes with large bodies: the head must pass the forged-request check
// and carry a live session before the body is read; the route checks again.
http::Admit signed_in_head(Services& services);

// The session secret a request presents: the bearer token, else the cookie.
std::string presented_secret(const http::HttpRequest& request, const ServiceConfig& config);

// "__Host-tw_session" on HTTPS, where browsers then refuse it from any other
// host or path; "tw_session" on plain-HTTP loopback, where they would refuse
// the prefix.
std::string session_cookie_name(const ServiceConfig& config);

}  // namespace tw
