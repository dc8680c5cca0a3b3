/*
 * Stands up a local JWT issuer for tests. The constructor makes one RSA key, publishes its public
 * half as a JWK set on a loopback port, and serves that set on a thread of its own until
 * destruction. sign() then issues RS256 tokens with that key, and claims_for() supplies claims
 * that stay current for an hour.
 */
#include "fake_issuer.h"

#include <openssl/core_names.h>
#include <openssl/rsa.h>

#include <stdexcept>

#include "base64url.h"
#include "clock.h"
#include "test_service.h"

namespace tw::test {

FakeIssuer::FakeIssuer() : key_(EVP_RSA_gen(2048)) {
  if (!key_) throw std::runtime_error("no RSA key");
  // n and e go out as minimal big-endian bytes, base64url-encoded, since key_number gets no width
  // here.
  json keys = {{"keys",
                {{{"kty", "RSA"},
                  {"kid", "test-key"},
                  {"alg", "RS256"},
                  {"use", "sig"},
                  {"n", base64url_encode(key_number(key_.get(), OSSL_PKEY_PARAM_RSA_N))},
                  {"e", base64url_encode(key_number(key_.get(), OSSL_PKEY_PARAM_RSA_E))}}}}};
  router_.get("/certs", [body = keys.dump()](const http::HttpRequest&) {
    http::HttpResponse response;
    response.set_content(body, "application/json");
    return response;
  });
  // Port 0 lets the system choose a free port; bind returns it for keys_url.
  server_ = std::make_unique<http::HttpServer>(router_, http::ServerOptions{.workers = 1, .io_threads = 1});
  port_ = server_->bind("127.0.0.1", 0);
  thread_ = std::thread([this] { server_->serve(); });
}

FakeIssuer::~FakeIssuer() {
  // Stopping first lets serve() return, so the join that follows does not wait forever.
  server_->stop();
  thread_.join();
}

std::string FakeIssuer::keys_url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/certs"; }

std::string FakeIssuer::sign(const json& claims, const std::string& key_id) const {
  std::string head = base64url_encode(json{{"alg", "RS256"}, {"kid", key_id}, {"typ", "JWT"}}.dump());
  std::string signed_part = head + "." + base64url_encode(claims.dump());
  // Whatever kid the head names, the signature always comes from this one key.
  return signed_part + "." + base64url_encode(sign_sha256(key_.get(), signed_part));
}

json FakeIssuer::claims_for(const std::string& subject, const std::string& name) {
  std::int64_t now = now_ms() / 1000;
  return {{"iss", test_google_issuer}, {"aud", test_google_client}, {"sub", subject}, {"name", name},
          {"iat", now},               {"exp", now + 3600}};
}

}  // namespace tw::test
