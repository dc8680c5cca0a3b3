/*
 * Device routes every request through send, which adds a bearer token in preference to the session
 * cookie, X-Forwarded-For when set and Origin on every method but GET, then parses the body and
 * takes any new session cookie from the reply. get, post, del and post_raw only choose the method
 * and body. create_account and sign_in each run the two-step options-then-verify exchange with a
 * SoftAuthenticator, and account_id reads /api/me.
 */
#include "device.h"

#include <stdexcept>

#include "test_service.h"

namespace tw::test {

Device::Device(int port) : origin(test_origin), client_("127.0.0.1", port) {}

Reply Device::send(const std::string& method, const std::string& path, const std::string& body,
                   const std::string& content_type) {
  http::Headers h;
  if (!bearer.empty()) h.emplace_back("Authorization", "Bearer " + bearer);
  else if (!cookie.empty()) h.emplace_back("Cookie", std::string(test_cookie_name) + "=" + cookie);
  if (!forwarded_for.empty()) h.emplace_back("X-Forwarded-For", forwarded_for);
  if (!origin.empty() && method != "GET") h.emplace_back("Origin", origin);
  if (method == "POST") h.emplace_back("Content-Type", content_type);
  HttpReply result = client_.request(method, path, h, body);
  // Parsing with exceptions off leaves a discarded value for an empty or non-JSON body instead of
  // throwing.
  Reply reply{result.status, json::parse(result.body, nullptr, false)};
  std::string set = result.header("Set-Cookie");
  std::string prefix = std::string(test_cookie_name) + "=";
  // For "__Host-tw_session=abc; Path=/" the prefix is 18 characters and ';' is at 21, giving
  // "abc"; an empty value gives "", and a reply without this cookie leaves cookie as it was.
  if (set.rfind(prefix, 0) == 0) cookie = set.substr(prefix.size(), set.find(';') - prefix.size());
  return reply;
}

Reply Device::get(const std::string& path) { return send("GET", path, "", ""); }
Reply Device::post(const std::string& path, const json& body) { return post_raw(path, body.dump()); }
Reply Device::del(const std::string& path) { return send("DELETE", path, "", ""); }
Reply Device::post_raw(const std::string& path, const std::string& body, const std::string& content_type) {
  return send("POST", path, body, content_type);
}

std::string Device::create_account(SoftAuthenticator& passkey, const std::string& name) {
  Reply options = post("/api/auth/register/options", {{"name", name}});
  Reply verified = post("/api/auth/register/verify", {{"response", passkey.register_with(options.body, test_origin)}});
  // Throwing with the reply body lets a test that fails here show why the service refused.
  if (verified.status != 200) throw std::runtime_error("registration refused: " + verified.body.dump());
  return verified.body.at("recoveryCode").get<std::string>();
}

int Device::sign_in(SoftAuthenticator& passkey, const Spoil& spoil) {
  Reply options = post("/api/auth/login/options", json::object());
  return post("/api/auth/login/verify", {{"response", passkey.sign_in_with(options.body, test_origin, spoil)}}).status;
}

std::string Device::account_id() {
  Reply me = get("/api/me");
  // An empty string when no one is signed in.
  return me.body.at("user").is_null() ? "" : me.body["user"]["id"].get<std::string>();
}

}  // namespace tw::test
