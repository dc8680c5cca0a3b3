/*
 * Verifies a Google ID token. The token is split into its three dot-separated base64url parts, and
 * the header and claims are decoded as JSON objects. The RS256 signature over the first two parts
 * is checked with the key the key cache holds for the header's kid. Then the issuer, audience,
 * authorized party, time claims and subject are checked. Each failed check throws through refuse
 * as the same 401, so the caller cannot tell which one failed; only a missing client id gives 404.
 */
#include "google_id_token.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

#include "api_error.h"
#include "base64url.h"
#include "clock.h"
#include "request_json.h"

namespace tw {
namespace {

// Seconds of tolerance between clocks: a token stays valid up to 60 s past exp, and nbf or iat may
// lie up to 60 s ahead of now.
constexpr std::int64_t clock_skew_s = 60;

// Lets unique_ptr free each OpenSSL object with its own free function, so every early return in
// rs256_valid releases what was built so far.
template <typename T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
using BignumPtr = std::unique_ptr<BIGNUM, Deleter<BIGNUM, BN_free>>;
using ParamBuildPtr = std::unique_ptr<OSSL_PARAM_BLD, Deleter<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free>>;
using ParamPtr = std::unique_ptr<OSSL_PARAM, Deleter<OSSL_PARAM, OSSL_PARAM_free>>;
using KeyContextPtr = std::unique_ptr<EVP_PKEY_CTX, Deleter<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using DigestContextPtr = std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX, EVP_MD_CTX_free>>;

[[noreturn]] void refuse() { throw ApiError(401, "the Google credential was not accepted"); }

BignumPtr bignum(const std::string& bytes) {
  return BignumPtr(BN_bin2bn(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()), nullptr));
}

// Builds an RSA public key from n and e through OpenSSL's parameter API and verifies a SHA-256
// signature with it; any OpenSSL failure gives false rather than an error.
bool rs256_valid(const RsaPublicKey& key, const std::string& signed_part, const std::string& signature) {
  BignumPtr n = bignum(key.modulus), e = bignum(key.exponent);
  ParamBuildPtr build(OSSL_PARAM_BLD_new());
  if (!n || !e || !build || !OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_RSA_N, n.get()) ||
      !OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_RSA_E, e.get()))
    return false;
  ParamPtr params(OSSL_PARAM_BLD_to_param(build.get()));
  KeyContextPtr context(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
  EVP_PKEY* raw = nullptr;
  if (!params || !context || EVP_PKEY_fromdata_init(context.get()) <= 0 ||
      EVP_PKEY_fromdata(context.get(), &raw, EVP_PKEY_PUBLIC_KEY, params.get()) <= 0)
    return false;
  KeyPtr pkey(raw);
  // Keys under 2048 bits are rejected even when the issuer publishes them.
  if (EVP_PKEY_get_bits(pkey.get()) < 2048) return false;
  DigestContextPtr digest(EVP_MD_CTX_new());
  return digest && EVP_DigestVerifyInit(digest.get(), nullptr, EVP_sha256(), nullptr, pkey.get()) == 1 &&
         EVP_DigestVerify(digest.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                          reinterpret_cast<const unsigned char*>(signed_part.data()), signed_part.size()) == 1;
}

json decode_part(const std::string& part) {
  auto bytes = base64url_decode(part);
  if (!bytes) refuse();
  auto value = parse_outside_json(*bytes);
  if (!value || !value->is_object()) refuse();
  return std::move(*value);
}

// aud may be one string or a list; in a list, only string entries can match.
bool audience_matches(const json& aud, const std::string& client_id) {
  if (aud.is_string()) return aud.get<std::string>() == client_id;
  if (aud.is_array())
    return std::any_of(aud.begin(), aud.end(), [&](const json& a) { return a.is_string() && a.get<std::string>() == client_id; });
  return false;
}

}  // namespace

GoogleIdentity verify_google_id_token(const std::string& token, GoogleKeys& keys, const ServiceConfig& config) {
  if (config.google_client_id.empty()) throw ApiError(404, "Google sign-in is not configured");
  auto first = token.find('.');
  auto second = first == std::string::npos ? std::string::npos : token.find('.', first + 1);
  // Exactly two dots are required, because a third dot or a missing one refuses; the 16 KiB bound
  // caps the decoding work.
  if (second == std::string::npos || token.find('.', second + 1) != std::string::npos || token.size() > 16384) refuse();
  json header = decode_part(token.substr(0, first));
  json claims = decode_part(token.substr(first + 1, second - first - 1));
  auto signature = base64url_decode(token.substr(second + 1));
  // Only the algorithm the issuer uses; never "none" or a key chosen by the token.
  if (!signature || header.value("alg", "") != "RS256" || !header.contains("kid") || !header["kid"].is_string()) refuse();
  auto key = keys.find(header["kid"].get<std::string>());
  // The signed bytes are the header and claims parts as sent, up to the second dot but not
  // including it.
  if (!key || !rs256_valid(*key, token.substr(0, second), *signature)) refuse();

  // Whole seconds, the unit of the JWT time claims.
  std::int64_t now = now_ms() / 1000;
  // A missing or non-string iss is looked up in the configured list as an empty string.
  const std::string issuer = claims.contains("iss") && claims["iss"].is_string() ? claims["iss"].get<std::string>() : "";
  if (std::find(config.google_issuers.begin(), config.google_issuers.end(), issuer) == config.google_issuers.end()) refuse();
  if (!claims.contains("aud") || !audience_matches(claims["aud"], config.google_client_id)) refuse();
  // A token meant for several parties names the one it was issued to; only
  // a token issued to this service's client may sign in here.
  if (claims["aud"].is_array() &&
      !(claims.contains("azp") && claims["azp"].is_string() && claims["azp"].get<std::string>() == config.google_client_id))
    refuse();
  // nbf and iat are optional, but exp is required. With now at 1000, an exp of 950 passes (950 +
  // 60 ≥ 1000), while an exp of 939 is refused (999 < 1000).
  if (claims.contains("nbf") && (!claims["nbf"].is_number() || claims["nbf"].get<double>() > now + clock_skew_s)) refuse();
  if (!claims.contains("exp") || !claims["exp"].is_number() || claims["exp"].get<double>() + clock_skew_s < now) refuse();
  // A non-numeric iat is ignored, whereas a non-numeric nbf refuses.
  if (claims.contains("iat") && claims["iat"].is_number() && claims["iat"].get<double>() > now + clock_skew_s) refuse();
  if (!claims.contains("sub") || !claims["sub"].is_string() || claims["sub"].get<std::string>().empty()) refuse();
  // Only the subject and an optional name are read from the claims.
  GoogleIdentity identity{claims["sub"].get<std::string>(), ""};
  if (claims.contains("name") && claims["name"].is_string()) identity.name = claims["name"].get<std::string>();
  return identity;
}

}  // namespace tw
