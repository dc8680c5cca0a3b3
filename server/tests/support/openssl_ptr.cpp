/*
 * Small OpenSSL helpers: one signs data with SHA-256 under any EVP key, the other exports a key's
 * big-number parameter as bytes.
 */
#include "openssl_ptr.h"

#include <stdexcept>

namespace tw::test {

std::string sign_sha256(EVP_PKEY* key, const std::string& data) {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  size_t size = 0;
  // The first EVP_DigestSign, given no buffer, only reports the largest signature size.
  if (EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key) != 1 ||
      EVP_DigestSign(ctx.get(), nullptr, &size, reinterpret_cast<const unsigned char*>(data.data()), data.size()) != 1)
    throw std::runtime_error("sign failed");
  std::string sig(size, '\0');
  if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(sig.data()), &size,
                     reinterpret_cast<const unsigned char*>(data.data()), data.size()) != 1)
    throw std::runtime_error("sign failed");
  // An ECDSA signature can come out shorter than that bound, so the string is trimmed to the size
  // actually written.
  sig.resize(size);
  return sig;
}

std::string key_number(EVP_PKEY* key, const char* name, int width) {
  BIGNUM* bn = nullptr;
  if (EVP_PKEY_get_bn_param(key, name, &bn) != 1) throw std::runtime_error("no key parameter");
  // With width 0 the number takes its own minimal length; a width such as 32 keeps the leading
  // zero bytes of a P-256 coordinate.
  int size = width ? width : BN_num_bytes(bn);
  std::string out(size, '\0');
  BN_bn2binpad(bn, reinterpret_cast<unsigned char*>(out.data()), size);
  BN_free(bn);
  return out;
}

}  // namespace tw::test
