#pragma once
#include <memory>
#include <string>
#include <thread>

#include "http/http_server.h"
#include "openssl_ptr.h"
#include "request_json.h"

namespace tw::test {

// A local ID-token issuer: an RSA key of its own, its JWK set served over
// HTTP on 127.0.0.1, and tokens signed with it.
class FakeIssuer {
 public:
  FakeIssuer();
  ~FakeIssuer();
  std::string keys_url() const;
  // A signed token with the given claims (iss, aud, exp, ... as the test wants).
  std::string sign(const json& claims, const std::string& key_id = "test-key") const;
  // Claims of a valid token for a subject.
  static json claims_for(const std::string& subject, const std::string& name = "Google Writer");

 private:
  PkeyPtr key_;
  http::Router router_;
  std::unique_ptr<http::HttpServer> server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace tw::test
