#pragma once
// Method and path pattern to handler, each route with its own body limit, so
// that a body's size is judged from the request head before it is read.
#include <functional>
#include <any>
#include <optional>
#include <string>
#include <vector>

#include "http/path_pattern.h"
#include "http/request.h"

namespace tw::http {

// Bodies of every route but the exchange: a sign-in, a passkey, a code.
inline constexpr std::size_t default_body_limit = 64 * 1024;

using Handler = std::function<HttpResponse(const HttpRequest&)>;
// A route's word on a request head, before its body is read: a refusal, or
// leave to let the body come, charged to `holder` (the account sending it).
struct Admission {
  std::optional<HttpResponse> refusal;
  std::string holder;
  // What the route learned from the head (who is signed in), handed on to its
  // handler so it is not looked up twice.
  std::any admitted = {};
};
using Admit = std::function<Admission(const HttpRequest& head)>;

class Router {
 public:
  struct Route {
    std::string method;
    PathPattern pattern;
    Handler handler;
    std::size_t body_limit;
    Admit admit;
  };
  // The route a head asks for, or none; `captures` as HttpRequest holds them.
  struct Match {
    const Route* route = nullptr;
    std::vector<std::string> captures;
  };

  // `pattern` must match the whole path (path_pattern.h).
  void get(const std::string& pattern, Handler handler);
  void post(const std::string& pattern, Handler handler, std::size_t body_limit = default_body_limit, Admit admit = {});
  void del(const std::string& pattern, Handler handler);
  void options(const std::string& pattern, Handler handler);
  // Runs on every answer of a route, the fallback or a 404 (headers that
  // depend on the request, such as cross-origin permission).
  void decorate(std::function<void(const HttpRequest&, HttpResponse&)> step) { decorate_ = std::move(step); }
  // Answers GET requests that no route takes (the web edition's files).
  void fallback(Handler handler) { fallback_ = std::move(handler); }

  // A HEAD request is matched as a GET; the session sends its answer's head only.
  Match find(const std::string& method, const std::string& path) const;
  // The largest body the request with this head may send.
  static std::size_t body_limit(const Match& match) { return match.route ? match.route->body_limit : default_body_limit; }
  // Whether the matched route judges heads before reading bodies.
  static bool judges_heads(const Match& match) { return match.route && match.route->admit; }
  // The route's word on a head, a refusal with the headers of every answer; never throws.
  Admission admit(HttpRequest& head, const Match& match) const;
  // Runs the matched route, the fallback, or answers 404; never throws.
  HttpResponse handle(HttpRequest& request, const Match& match) const;

 private:
  std::vector<Route> routes_;
  Handler fallback_;
  std::function<void(const HttpRequest&, HttpResponse&)> decorate_;
};

// Headers every answer carries: no guessing of types, no framing by any page.
void add_security_headers(HttpResponse& response);

// A JSON error answer of the layer itself ({"error": message}).
HttpResponse error_response(int status, const std::string& message);

}  // namespace tw::http
