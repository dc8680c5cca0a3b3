#include "http/cross_origin.h"

#include <strings.h>

#include <algorithm>

namespace tw::http {
namespace {

bool allowed(const ServiceConfig& config, const std::string& origin) {
  return !origin.empty() && std::find(config.app_origins.begin(), config.app_origins.end(), origin) != config.app_origins.end();
}

bool is_json(const std::string& content_type) {
  std::string type = content_type.substr(0, content_type.find(';'));
  while (!type.empty() && type.back() == ' ') type.pop_back();
  return strcasecmp(type.c_str(), "application/json") == 0;
}

}  // namespace

void add_cross_origin(Router& router, const ServiceConfig& config) {
  router.options("/api/*", [&config](const HttpRequest& request) {
    HttpResponse response;
    response.status = 204;
    if (!allowed(config, request.header("Origin"))) return response;
    response.set_header("Access-Control-Allow-Methods", "GET, POST, DELETE");
    response.set_header("Access-Control-Allow-Headers", "authorization, content-type");
    response.set_header("Access-Control-Max-Age", "600");
    return response;
  });
  // No Access-Control-Allow-Credentials: a cross-origin page can use a token
  // it holds, never the browser's session cookie.
  router.decorate([&config](const HttpRequest& request, HttpResponse& response) {
    std::string origin = request.header("Origin");
    if (request.path.rfind("/api/", 0) != 0 || !allowed(config, origin)) return;
    response.set_header("Access-Control-Allow-Origin", origin);
    response.set_header("Vary", "Origin");
  });
}

int forged_request_status(const HttpRequest& request, const ServiceConfig& config, bool cookie_route) {
  if (request.method == "GET" || request.method == "HEAD" || request.method == "OPTIONS") return 0;
  // A browser sends an authorization header to another origin only after a
  // preflight that only the app origins pass; such a request carries no cookie.
  bool bearer = request.header("Authorization").rfind("Bearer ", 0) == 0;
  if (cookie_route && !bearer && request.header("Origin") != config.origin) return 403;
  if (request.method == "POST" && !is_json(request.header("Content-Type"))) return 415;
  return 0;
}

}  // namespace tw::http
