/*
 * Answers CORS preflights on /api/ paths and marks /api/ responses readable by configured app
 * origins, giving other origins no allow header.
 */
#include "cross_origin.h"

#include <algorithm>

namespace tw {
namespace {

bool allowed(const ServiceConfig& config, const std::string& origin) {
  // An empty Origin never matches, even if the list holds an empty entry.
  return !origin.empty() && std::find(config.app_origins.begin(), config.app_origins.end(), origin) != config.app_origins.end();
}

}  // namespace

void add_cross_origin(httplib::Server& server, const ServiceConfig& config) {
  server.Options(R"(/api/.*)", [&config](const httplib::Request& request, httplib::Response& response) {
    response.status = 204;
    // Unlisted origins still get 204, but without the allow headers the browser refuses the real
    // request.
    if (!allowed(config, request.get_header_value("Origin"))) return;
    response.set_header("Access-Control-Allow-Methods", "GET, POST, DELETE");
    response.set_header("Access-Control-Allow-Headers", "authorization, content-type");
    response.set_header("Access-Control-Max-Age", "600");
  });
  // No Access-Control-Allow-Credentials: a cross-origin page can use a token
  // it holds, never the browser's session cookie.
  server.set_post_routing_handler([&config](const httplib::Request& request, httplib::Response& response) {
    std::string origin = request.get_header_value("Origin");
    if (request.path.rfind("/api/", 0) != 0 || !allowed(config, origin)) return;
    response.set_header("Access-Control-Allow-Origin", origin);
    // Vary keeps shared caches from serving one origin's allowed response to another.
    response.set_header("Vary", "Origin");
  });
}

}  // namespace tw
