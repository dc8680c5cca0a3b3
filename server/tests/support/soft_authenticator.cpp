/*
 * Plays a WebAuthn platform authenticator in software, with a P-256 key and a random 32-byte
 * credential ID. register_with() must come first: it records the relying-party ID and user handle
 * from the creation options, builds attestation data with the public key in COSE form and answers
 * as a browser would. sign_in_with() reuses those values to produce signed assertions with a
 * rising counter. Each Spoil field, when set, replaces one value (type, challenge, origin,
 * relying-party ID, counter) or flips a signature bit or the user-presence flag, so tests can hand
 * the service broken responses.
 */
#include "soft_authenticator.h"

#include <cbor.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>

#include <stdexcept>
#include <utility>

#include "base64url.h"
#include "crypto.h"

namespace tw::test {
namespace {

std::string cbor_bytes(cbor_item_t* item) {
  unsigned char* buffer = nullptr;
  size_t size = 0;
  // cbor_bytes takes over the item: it serialises it, frees the buffer libcbor allocated and drops
  // the reference.
  size_t length = cbor_serialize_alloc(item, &buffer, &size);
  std::string out(reinterpret_cast<char*>(buffer), length);
  free(buffer);
  cbor_decref(&item);
  return out;
}

void add(cbor_item_t* map, cbor_item_t* key, cbor_item_t* value) {
  // cbor_move hands the caller's references to the map, so key and value need no release of their
  // own.
  cbor_map_add(map, cbor_pair{cbor_move(key), cbor_move(value)});
}

cbor_item_t* bytes_item(const std::string& s) {
  return cbor_build_bytestring(reinterpret_cast<const unsigned char*>(s.data()), s.size());
}

std::string client_data(const std::string& type, const std::string& challenge, const std::string& origin) {
  return json{{"type", type}, {"challenge", challenge}, {"origin", origin}, {"crossOrigin", false}}.dump();
}

// The public-key credential a browser hands the page, around the authenticator's response.
json credential(const std::string& raw_id, json response) {
  std::string id = base64url_encode(raw_id);
  return json{{"id", id},
              {"rawId", id},
              {"type", "public-key"},
              {"clientExtensionResults", json::object()},
              {"authenticatorAttachment", "platform"},
              {"response", std::move(response)}};
}

}  // namespace

SoftAuthenticator::SoftAuthenticator() : key_(EVP_EC_gen("P-256")), credential_id_(random_bytes(32)) {
  if (!key_) throw std::runtime_error("no EC key");
}

std::string SoftAuthenticator::auth_data(const std::string& rp_id, std::uint32_t counter, bool attested,
                                         bool user_absent) const {
  // The data starts with the 32-byte SHA-256 of the relying-party ID.
  std::string data = sha256(rp_id);
  data += static_cast<char>((user_absent ? 0x00 : 0x01) | 0x04 | (attested ? 0x40 : 0x00));  // UP, UV, AT
  // The signature counter goes out as four big-endian bytes: 258 gives 00 00 01 02.
  for (int shift = 24; shift >= 0; shift -= 8) data += static_cast<char>((counter >> shift) & 0xff);
  if (!attested) return data;
  data += std::string(16, '\0');  // AAGUID
  // The credential ID's length is two big-endian bytes: 32 gives 00 20.
  data += static_cast<char>(credential_id_.size() >> 8);
  data += static_cast<char>(credential_id_.size() & 0xff);
  data += credential_id_;
  cbor_item_t* cose = cbor_new_definite_map(5);
  add(cose, cbor_build_uint8(1), cbor_build_uint8(2));     // kty: EC2
  // CBOR negative integers store -1-n, so negint8(6) is -7; the keys negint8(0), (1) and (2) below
  // are -1, -2 and -3.
  add(cose, cbor_build_uint8(3), cbor_build_negint8(6));   // alg: -7, ES256
  add(cose, cbor_build_negint8(0), cbor_build_uint8(1));   // crv: P-256
  // Coordinates are padded to 32 bytes, so a leading zero byte is kept.
  add(cose, cbor_build_negint8(1), bytes_item(key_number(key_.get(), OSSL_PKEY_PARAM_EC_PUB_X, 32)));
  add(cose, cbor_build_negint8(2), bytes_item(key_number(key_.get(), OSSL_PKEY_PARAM_EC_PUB_Y, 32)));
  data += cbor_bytes(cose);
  return data;
}

json SoftAuthenticator::register_with(const json& options, const std::string& origin, const Spoil& spoil,
                                      const std::string& format) {
  rp_id_ = options.at("rp").at("id").get<std::string>();
  user_handle_ = options.at("user").at("id").get<std::string>();
  // Registration starts the counter at 0 unless Spoil gives one.
  counter_ = spoil.counter.value_or(0);
  std::string cdata = client_data(spoil.type.value_or("webauthn.create"),
                                  spoil.challenge.value_or(options.at("challenge").get<std::string>()),
                                  spoil.origin.value_or(origin));
  std::string adata = auth_data(spoil.rp_id.value_or(rp_id_), counter_, true, spoil.user_absent);

  // Only "packed" gets a statement, with alg and sig; any other format name gets an empty map.
  cbor_item_t* statement = cbor_new_definite_map(format == "packed" ? 2 : 0);
  if (format == "packed") {
    // Self attestation: the credential's own key signs the authenticator data followed by the hash
    // of the client data, just as for an assertion.
    std::string sig = sign_sha256(key_.get(), adata + sha256(cdata));
    // Flipping one bit of the middle byte spoils the signature while keeping its length.
    if (spoil.bad_signature) sig[sig.size() / 2] ^= 0x01;
    add(statement, cbor_build_string("alg"), cbor_build_negint8(6));
    add(statement, cbor_build_string("sig"), bytes_item(sig));
  }
  cbor_item_t* object = cbor_new_definite_map(3);
  add(object, cbor_build_string("fmt"), cbor_build_string(format.c_str()));
  add(object, cbor_build_string("attStmt"), statement);
  add(object, cbor_build_string("authData"), bytes_item(adata));
  return credential(credential_id_, {{"clientDataJSON", base64url_encode(cdata)},
                                     {"attestationObject", base64url_encode(cbor_bytes(object))},
                                     {"transports", {"internal"}},
                                     {"publicKeyAlgorithm", -7}});
}

json SoftAuthenticator::sign_in_with(const json& options, const std::string& origin, const Spoil& spoil) {
  // Each assertion raises the counter by one from the last value: 0 after registration, then 1, 2
  // and so on.
  counter_ = spoil.counter.value_or(counter_ + 1);
  std::string cdata = client_data(spoil.type.value_or("webauthn.get"),
                                  spoil.challenge.value_or(options.at("challenge").get<std::string>()),
                                  spoil.origin.value_or(origin));
  // No attested data here: an assertion's authenticator data ends after the counter.
  std::string adata = auth_data(spoil.rp_id.value_or(rp_id_), counter_, false, spoil.user_absent);
  std::string sig = sign_sha256(key_.get(), adata + sha256(cdata));
  if (spoil.bad_signature) sig[sig.size() / 2] ^= 0x01;
  return credential(credential_id_, {{"clientDataJSON", base64url_encode(cdata)},
                                     {"authenticatorData", base64url_encode(adata)},
                                     {"signature", base64url_encode(sig)},
                                     {"userHandle", user_handle_}});
}

}  // namespace tw::test
