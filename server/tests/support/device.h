#pragma once
#include <string>

#include "http_client.h"
#include "request_json.h"
#include "soft_authenticator.h"

namespace tw::test {

struct Reply {
  int status = 0;
  json body;
};

// One browser or desktop talking real HTTP to the service: it keeps the
// session cookie and sends the page's origin like a browser, or sends a
// bearer token like the desktop.
class Device {
 public:
  explicit Device(int port);

  Reply get(const std::string& path);
  Reply post(const std::string& path, const json& body);
  Reply del(const std::string& path);
  // A body sent exactly as given.
  Reply post_raw(const std::string& path, const std::string& body, const std::string& content_type = "application/json");

  std::string cookie;          // the session cookie's value, empty when none
  std::string bearer;          // when set, sent instead of the cookie
  std::string forwarded_for;   // the client address the proxy reports
  std::string origin;          // the page's origin; the service's own by default

  // Creates an account with a fresh software passkey; returns its recovery code.
  std::string create_account(SoftAuthenticator& passkey, const std::string& name = "Writer");
  // Signs in with a passkey through the whole ceremony; returns the verify status.
  int sign_in(SoftAuthenticator& passkey, const Spoil& spoil = {});
  std::string account_id();

 private:
  Reply send(const std::string& method, const std::string& path, const std::string& body, const std::string& content_type);
  HttpClient client_;
};

// The session cookie's name for the test service's HTTPS origin.
inline constexpr const char* test_cookie_name = "__Host-tw_session";

}  // namespace tw::test
