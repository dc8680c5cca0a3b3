/*
 * Keeps routes in registration order and answers through them. `find` picks the first route whose
 * method and pattern fit. `admit` lets that route judge the head before the body is read. `handle`
 * runs the route, the fallback or a 404. Both `admit` and `handle` turn any exception into a 500,
 * then add the decoration and the security headers, so every answer leaves with the same
 * protective headers.
 */
#include "http/router.h"

#include <nlohmann/json.hpp>

namespace tw::http {

void Router::get(const std::string& pattern, Handler handler) {
  routes_.push_back({"GET", PathPattern(pattern), std::move(handler), 0, {}});
}

void Router::post(const std::string& pattern, Handler handler, std::size_t body_limit, Admit admit) {
  routes_.push_back({"POST", PathPattern(pattern), std::move(handler), body_limit, std::move(admit)});
}

void Router::del(const std::string& pattern, Handler handler) {
  routes_.push_back({"DELETE", PathPattern(pattern), std::move(handler), 0, {}});
}

void Router::options(const std::string& pattern, Handler handler) {
  routes_.push_back({"OPTIONS", PathPattern(pattern), std::move(handler), 0, {}});
}

Router::Match Router::find(const std::string& method, const std::string& path) const {
  const std::string as = method == "HEAD" ? "GET" : method;
  Match match;
  // The first fitting route wins, so a broad pattern registered early hides later ones.
  for (const Route& route : routes_) {
    if (route.method != as || !route.pattern.match(path, match.captures)) continue;
    match.route = &route;
    return match;
  }
  return {};
}

Admission Router::admit(HttpRequest& head, const Match& match) const {
  if (!judges_heads(match)) return {};
  Admission admission;
  try {
    // The judge sees the captured ids just as the handler later will.
    head.captures = match.captures;
    admission = match.route->admit(head);
  } catch (...) {
    admission = {.refusal = error_response(500, "internal error"), .holder = {}};
  }
  if (!admission.refusal) return admission;
  if (decorate_) decorate_(head, *admission.refusal);
  // Safe to run twice on an error answer: `set_header` replaces, and the frame-ancestors directive
  // is added only once.
  add_security_headers(*admission.refusal);
  return admission;
}

HttpResponse Router::handle(HttpRequest& request, const Match& match) const {
  HttpResponse response;
  try {
    // "/api" and "/api/x" never fall back to the web files, while "/apix" may.
    bool api = request.path.rfind("/api/", 0) == 0 || request.path == "/api";
    if (match.route) {
      request.captures = match.captures;
      response = match.route->handler(request);
    } else if (!api && fallback_ && (request.method == "GET" || request.method == "HEAD")) {
      response = fallback_(request);
    } else {
      response = error_response(404, "not found");
    }
    // Inside the try, so a throwing decoration turns into an undecorated 500.
    if (decorate_) decorate_(request, response);
  } catch (...) {
    response = error_response(500, "internal error");
  }
  // After the catch, so a 500 carries these headers too.
  add_security_headers(response);
  return response;
}

void add_security_headers(HttpResponse& response) {
  response.set_header("X-Content-Type-Options", "nosniff");
  // The approval page grants a desktop sign-in with one click: no other page
  // may frame it (or any other page of the service) to steer that click. The
  // web edition's own policy, when a page carries one, keeps its directives.
  std::string policy = header_value(response.headers, "Content-Security-Policy");
  // With "default-src 'self'" the policy becomes "default-src 'self'; frame-ancestors 'none'", and
  // a policy that already names frame-ancestors is left as it is.
  if (policy.empty())
    policy = "frame-ancestors 'none'";
  else if (policy.find("frame-ancestors") == std::string::npos)
    policy += "; frame-ancestors 'none'";
  response.set_header("Content-Security-Policy", policy);
  response.set_header("X-Frame-Options", "DENY");
}

HttpResponse error_response(int status, const std::string& message) {
  HttpResponse response;
  response.status = status;
  response.set_header("Cache-Control", "no-store");
  // The JSON library escapes quotes and control characters in `message`.
  response.set_content(nlohmann::json{{"error", message}}.dump(), "application/json");
  add_security_headers(response);
  return response;
}

}  // namespace tw::http
