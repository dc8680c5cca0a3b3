#pragma once
#include <openssl/bn.h>
#include <openssl/evp.h>

#include <memory>
#include <string>

namespace tw::test {

struct PkeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
using PkeyPtr = std::unique_ptr<EVP_PKEY, PkeyFree>;

// Signs with SHA-256 (ECDSA gives DER, RSA gives PKCS #1 v1.5).
std::string sign_sha256(EVP_PKEY* key, const std::string& data);
// A BIGNUM parameter of a key as big-endian bytes, left-padded to `width` when given.
std::string key_number(EVP_PKEY* key, const char* name, int width = 0);

}  // namespace tw::test
