#include "api_call.h"

#include <cstdio>

#include "api_error.h"

namespace tw {
namespace {

std::string cookie_value(const std::string& header, const std::string& name) {
  std::size_t pos = 0;
  while (pos < header.size()) {
    std::size_t end = header.find(';', pos);
    if (end == std::string::npos) end = header.size();
    std::string part = header.substr(pos, end - pos);
    auto first = part.find_first_not_of(' ');
    if (first != std::string::npos) part = part.substr(first);
    if (part.size() > name.size() && part.compare(0, name.size(), name) == 0 && part[name.size()] == '=')
      return part.substr(name.size() + 1);
    pos = end + 1;
  }
  return {};
}

}  // namespace

std::string presented_secret(const httplib::Request& request) {
  std::string authorization = request.get_header_value("Authorization");
  if (authorization.rfind("Bearer ", 0) == 0) return authorization.substr(7);
  return cookie_value(request.get_header_value("Cookie"), session_cookie_name);
}

const json& ApiCall::body() {
  if (!body_) body_ = parse_request_json(request.body);
  return *body_;
}

const std::optional<SignedIn>& ApiCall::session() {
  if (!session_read_) {
    session_read_ = true;
    std::string secret = presented_secret(request);
    if (!secret.empty()) services.db.transact([&](Transaction& tx) { session_ = find_session(tx, secret); });
  }
  return session_;
}

const SignedIn& ApiCall::signed_in() {
  if (!session()) throw ApiError(401, "not signed in");
  return *session_;
}

bool ApiCall::by_bearer() const { return request.get_header_value("Authorization").rfind("Bearer ", 0) == 0; }

std::string ApiCall::client_address() const {
  if (services.config.trust_proxy) {
    // The proxy appends the address it saw; anything before it is the client's word.
    std::string forwarded = request.get_header_value("X-Forwarded-For");
    if (!forwarded.empty()) {
      auto comma = forwarded.rfind(',');
      std::string last = comma == std::string::npos ? forwarded : forwarded.substr(comma + 1);
      auto first = last.find_first_not_of(' ');
      if (first != std::string::npos) return last.substr(first);
    }
  }
  return request.remote_addr;
}

void ApiCall::set_session_cookie(const std::string& secret) {
  std::string cookie = std::string(session_cookie_name) + "=" + secret +
                       "; Path=/; HttpOnly; SameSite=Lax; Max-Age=" + std::to_string(90 * 24 * 3600);
  if (services.config.secure_cookies()) cookie += "; Secure";
  response.set_header("Set-Cookie", cookie);
}

void ApiCall::clear_session_cookie() {
  std::string cookie = std::string(session_cookie_name) + "=; Path=/; HttpOnly; SameSite=Lax; Max-Age=0";
  if (services.config.secure_cookies()) cookie += "; Secure";
  response.set_header("Set-Cookie", cookie);
}

httplib::Server::Handler api_route(Services& services, Route route, std::size_t max_body) {
  return [&services, route = std::move(route), max_body](const httplib::Request& request, httplib::Response& response) {
    response.set_header("Cache-Control", "no-store");
    auto reply = [&](int status, const json& answer) {
      response.status = status;
      response.set_content(answer.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
    };
    try {
      // A chunked body has no length up front; it is measured here instead.
      if (request.body.size() > max_body) throw ApiError(413, "body too large");
      ApiCall call(request, response, services);
      json answer = route(call);
      reply(200, answer);
    } catch (const ApiError& e) {
      reply(e.status, json{{"error", e.what()}});
    } catch (const std::exception& e) {
      std::fprintf(stderr, "tomewright-account: %s %s failed: %s\n", request.method.c_str(), request.path.c_str(),
                   e.what());
      reply(500, json{{"error", "internal error"}});
    } catch (...) {
      reply(500, json{{"error", "internal error"}});
    }
  };
}

}  // namespace tw
