/*
 * Turns HTTP requests into API calls. api_route wraps each route with the forged-request check and
 * a no-store header, and maps any exception to a JSON status. ApiCall parses the body and resolves
 * the session lazily, once per request. It uses the session an admission already found, or else
 * looks up the bearer token or cookie. signed_in_head runs the same session check on a request
 * head alone, so routes with large bodies can refuse unsigned clients before the body is read; the
 * session it finds becomes the admission's value.
 */
#include "api_call.h"

#include <cctype>
#include <cstdio>

#include "api_error.h"
#include "client_address.h"
#include "device_description.h"
#include "http/cross_origin.h"

namespace tw {
namespace {

// Scans the semicolon-separated pairs, dropping leading spaces, and returns the first whose name
// matches exactly. With name "tw_session", "a=1; tw_session=xyz" gives "xyz", while
// "tw_sessionx=1" does not match because '=' must follow the name. The result is empty when the
// cookie is absent.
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

// Ninety days in seconds, 7,776,000, sent as the cookie's Max-Age.
constexpr int cookie_lifetime_s = 90 * 24 * 3600;

}  // namespace

std::string session_cookie_name(const ServiceConfig& config) {
  return config.secure_cookies() ? "__Host-tw_session" : "tw_session";
}

std::string presented_secret(const http::HttpRequest& request, const ServiceConfig& config) {
  std::string authorization = request.header("Authorization");
  // A bearer header wins even when a cookie is also sent; "Bearer " is seven characters long.
  if (authorization.rfind("Bearer ", 0) == 0) return authorization.substr(7);
  return cookie_value(request.header("Cookie"), session_cookie_name(config));
}

const json& ApiCall::body() {
  // Parsed on first use and cached, so later calls return the same object.
  if (!body_) body_ = parse_request_json(request.body);
  return *body_;
}

const std::optional<SignedIn>& ApiCall::session() {
  if (!session_read_) {
    session_read_ = true;
    // Present when signed_in_head already admitted this request's head, which spares a second
    // lookup.
    if (const auto* admitted = std::any_cast<SignedIn>(&request.admitted)) {
      session_ = *admitted;
      return session_;
    }
    std::string secret = presented_secret(request, services.config);
    std::string seen_as = describe_device(request.header("User-Agent"), by_bearer());
    // Most lookups only read, and go past the writes waiting for their commit;
    // one due a write is looked up again in a transaction that writes.
    bool write_due = false;
    // Without a secret the session stays empty and the database is not touched. When the read pass
    // reports that a write is due, the lookup runs again in a writing transaction, and its result
    // replaces the first.
    if (!secret.empty()) services.db.read([&](Transaction& tx) { session_ = find_session(tx, secret, seen_as, &write_due); });
    if (write_due) services.db.transact([&](Transaction& tx) { session_ = find_session(tx, secret, seen_as); });
  }
  return session_;
}

const SignedIn& ApiCall::signed_in() {
  if (!session()) throw ApiError(401, "not signed in");
  return *session_;
}

// Uses the same test as presented_secret, so this is true exactly when the bearer token was the
// secret that was used.
bool ApiCall::by_bearer() const { return request.header("Authorization").rfind("Bearer ", 0) == 0; }

std::string ApiCall::client_address() const {
  return client_bucket(request.remote_address, request.header("X-Forwarded-For"), services.config.trust_proxy);
}

std::string ApiCall::query_value(std::string_view name) const {
  std::string_view query = request.query;
  while (!query.empty()) {
    auto amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
    // Only the exact name followed by '=' matches: "ab=1" is skipped when looking for "a". The
    // first matching pair wins.
    if (pair.size() <= name.size() || pair.substr(0, name.size()) != name || pair[name.size()] != '=') continue;
    std::string value;
    for (std::size_t i = name.size() + 1; i < pair.size(); ++i) {
      if (pair[i] != '%') {
        value += pair[i] == '+' ? ' ' : pair[i];
        continue;
      }
      // A '%' needs two hex digits after it; "%4" or "%zz" makes the whole value empty rather than
      // partly decoded. "a%20b+c" gives "a b c".
      if (i + 2 >= pair.size() || !std::isxdigit(static_cast<unsigned char>(pair[i + 1])) ||
          !std::isxdigit(static_cast<unsigned char>(pair[i + 2])))
        return {};
      value += static_cast<char>(std::stoi(std::string(pair.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    }
    return value;
  }
  return {};
}

void ApiCall::set_session_cookie(const std::string& secret) {
  std::string cookie = session_cookie_name(services.config) + "=" + secret +
                       "; Path=/; HttpOnly; SameSite=Lax; Max-Age=" + std::to_string(cookie_lifetime_s);
  if (services.config.secure_cookies()) cookie += "; Secure";
  response.set_header("Set-Cookie", cookie);
}

void ApiCall::clear_session_cookie() {
  // The same name and attributes with Max-Age=0 make the browser drop the cookie.
  std::string cookie = session_cookie_name(services.config) + "=; Path=/; HttpOnly; SameSite=Lax; Max-Age=0";
  if (services.config.secure_cookies()) cookie += "; Secure";
  response.set_header("Set-Cookie", cookie);
}

http::Handler api_route(Services& services, Route route, CookieUse cookies) {
  return [&services, route = std::move(route), cookies](const http::HttpRequest& request) {
    http::HttpResponse response;
    response.set_header("Cache-Control", "no-store");
    auto reply = [&](int status, const json& answer) {
      response.status = status;
      // With the replace handler, invalid UTF-8 in an answer is substituted instead of making dump
      // throw.
      response.set_content(answer.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
    };
    try {
      // A status of 0 lets the request proceed. 403 means the request did not come from the
      // service's pages, and any other refusal is reported as a non-JSON body. Only cookie routes
      // are held to the page-origin rule.
      if (int refused = http::forged_request_status(request, services.config, cookies == CookieUse::yes))
        throw ApiError(refused, refused == 403 ? "requests must come from this service's pages" : "body must be JSON");
      ApiCall call(request, response, services);
      json answer = route(call);
      reply(200, answer);
    } catch (const ApiError& e) {
      reply(e.status, json{{"error", e.what()}});
    } catch (const std::exception& e) {
      // Unexpected failures are logged with the method and path, but the client sees only a
      // generic message.
      std::fprintf(stderr, "tomewright-account: %s %s failed: %s\n", request.method.c_str(), request.path.c_str(),
                   e.what());
      reply(500, json{{"error", "internal error"}});
    } catch (...) {
      reply(500, json{{"error", "internal error"}});
    }
    return response;
  };
}

http::Admit signed_in_head(Services& services) {
  return [&services](const http::HttpRequest& head) -> http::Admission {
    std::optional<SignedIn> user;
    // Runs the head through api_route with a route that only demands a session, so the head gets
    // the same forged-request check and JSON errors as a full request. A 200 status means user was
    // set.
    http::HttpResponse answer = api_route(services, [&user](ApiCall& call) {
      user = call.signed_in();
      return json::object();
    })(head);
    if (answer.status == 200) return {.refusal = std::nullopt, .holder = user->account_id, .admitted = *user};
    // Any refusal, whether 401, 403 or 500, goes back as the ready response.
    return {.refusal = std::move(answer), .holder = {}};
  };
}

}  // namespace tw
