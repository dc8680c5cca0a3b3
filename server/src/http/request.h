#pragma once
// One HTTP request and its answer as routes see them: plain strings, no types
// of the HTTP library, so routes and tests do not depend on it.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tw::http {

using Headers = std::vector<std::pair<std::string, std::string>>;

// Case-insensitive header lookup; empty when absent.
std::string header_value(const Headers& headers, std::string_view name);

struct HttpRequest {
  std::string method;   // "GET", "POST", ...
  std::string path;     // the target before any '?', still percent-encoded
  std::string query;    // after the '?', without it
  Headers headers;
  std::string body;
  std::string remote_address;         // the TCP peer
  std::vector<std::string> captures;  // [0] the whole path, then the route's groups

  std::string header(std::string_view name) const { return header_value(headers, name); }
};

struct HttpResponse {
  int status = 200;
  Headers headers;
  std::string body;

  void set_header(std::string name, std::string value);
  void set_content(std::string content, std::string content_type);
};

}  // namespace tw::http
