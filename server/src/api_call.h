#pragma once
#include <httplib.h>

#include <functional>
#include <optional>
#include <string>

#include "database.h"
#include "request_json.h"
#include "service_config.h"
#include "sessions.h"

namespace tw {

class GoogleKeys;

// What every route may use; owned by the service and shared by all threads.
struct Services {
  Database& db;
  const ServiceConfig& config;
  GoogleKeys& google_keys;
};

inline constexpr std::size_t max_small_body = 64 * 1024;
inline constexpr std::size_t max_sync_body = 10 * 1024 * 1024;

// One API request as the routes see it.
class ApiCall {
 public:
  ApiCall(const httplib::Request& request, httplib::Response& response, Services& services)
      : request(request), response(response), services(services) {}

  const httplib::Request& request;
  httplib::Response& response;
  Services& services;

  const json& body();
  // The signed-in account of a cookie or bearer session, if any.
  const std::optional<SignedIn>& session();
  // The session, or ApiError 401.
  const SignedIn& signed_in();
  bool by_bearer() const;
  std::string client_address() const;
  std::string path_part(std::size_t i) const { return request.matches[i].str(); }

  void set_session_cookie(const std::string& secret);
  void clear_session_cookie();

 private:
  std::optional<json> body_;
  bool session_read_ = false;
  std::optional<SignedIn> session_;
};

using Route = std::function<json(ApiCall&)>;

// Wraps a route: body size, errors as JSON statuses, no exception into the server.
httplib::Server::Handler api_route(Services& services, Route route, std::size_t max_body = max_small_body);

// The session secret a request presents: the bearer token, else the cookie.
std::string presented_secret(const httplib::Request& request);

inline constexpr const char* session_cookie_name = "tw_session";

}  // namespace tw
