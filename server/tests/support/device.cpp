#include "device.h"

#include <stdexcept>

#include "test_service.h"

namespace tw::test {

Device::Device(int port) : client_("127.0.0.1", port) {
  client_.set_read_timeout(30, 0);
}

httplib::Headers Device::headers() const {
  httplib::Headers h;
  if (!bearer.empty()) h.emplace("Authorization", "Bearer " + bearer);
  else if (!cookie.empty()) h.emplace("Cookie", "tw_session=" + cookie);
  if (!forwarded_for.empty()) h.emplace("X-Forwarded-For", forwarded_for);
  return h;
}

Reply Device::finish(const httplib::Result& result) {
  if (!result) throw std::runtime_error("request failed: " + httplib::to_string(result.error()));
  Reply reply{result->status, json::parse(result->body, nullptr, false)};
  std::string set = result->get_header_value("Set-Cookie");
  if (set.rfind("tw_session=", 0) == 0) cookie = set.substr(11, set.find(';') - 11);
  return reply;
}

Reply Device::get(const std::string& path) { return finish(client_.Get(path.c_str(), headers())); }
Reply Device::post(const std::string& path, const json& body) { return post_raw(path, body.dump()); }
Reply Device::del(const std::string& path) { return finish(client_.Delete(path.c_str(), headers())); }
Reply Device::post_raw(const std::string& path, const std::string& body) {
  return finish(client_.Post(path.c_str(), headers(), body, "application/json"));
}

std::string Device::create_account(SoftAuthenticator& passkey, const std::string& name) {
  Reply options = post("/api/auth/register/options", {{"name", name}});
  Reply verified = post("/api/auth/register/verify", {{"response", passkey.register_with(options.body, test_origin)}});
  if (verified.status != 200) throw std::runtime_error("registration refused: " + verified.body.dump());
  return verified.body.at("recoveryCode").get<std::string>();
}

int Device::sign_in(SoftAuthenticator& passkey, const Spoil& spoil) {
  Reply options = post("/api/auth/login/options", json::object());
  return post("/api/auth/login/verify", {{"response", passkey.sign_in_with(options.body, test_origin, spoil)}}).status;
}

std::string Device::account_id() {
  Reply me = get("/api/me");
  return me.body.at("user").is_null() ? "" : me.body["user"]["id"].get<std::string>();
}

}  // namespace tw::test
