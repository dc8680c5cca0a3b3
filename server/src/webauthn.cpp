#include "webauthn.h"

#include <cbor.h>
#include <fido.h>
#include <fido/eddsa.h>
#include <fido/es256.h>
#include <fido/rs256.h>

#include <memory>
#include <mutex>

#include "api_error.h"
#include "base64url.h"
#include "cbor_walk.h"
#include "crypto.h"

namespace tw {
namespace {

[[noreturn]] void refuse(const char* why) { throw ApiError(400, std::string("passkey refused: ") + why); }

void init_fido() {
  static std::once_flag once;
  std::call_once(once, [] { fido_init(0); });
}

struct CredFree {
  void operator()(fido_cred_t* c) const { fido_cred_free(&c); }
};
struct AssertFree {
  void operator()(fido_assert_t* a) const { fido_assert_free(&a); }
};
struct CborFree {
  void operator()(cbor_item_t* i) const { cbor_decref(&i); }
};
using CborPtr = std::unique_ptr<cbor_item_t, CborFree>;

const unsigned char* bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// The largest each field of a ceremony's result may be, decoded. Real ones
// are far smaller: client data is a few hundred bytes, authenticator data
// under a KiB, an attestation object with a certificate chain a few KiB.
constexpr std::size_t max_client_data = 8 * 1024;
constexpr std::size_t max_attestation_object = 32 * 1024;
constexpr std::size_t max_authenticator_data = 16 * 1024;
constexpr std::size_t max_signature = 2 * 1024;
// COSE keys and extensions nest two or three levels; attestation statements
// a few more.
constexpr int max_cbor_depth = 8;
// The credential id's length field allows 65535; the standard caps it at 1023.
constexpr std::size_t max_credential_id = 1023;

std::string b64_field(const json& object, const char* name, std::size_t max_bytes) {
  auto it = object.find(name);
  if (it == object.end() || !it->is_string()) refuse("a field is missing");
  const std::string& text = it->get_ref<const std::string&>();
  if (text.size() > (max_bytes + 2) / 3 * 4) refuse("a field is too large");
  auto decoded = base64url_decode(text);
  if (!decoded) refuse("a field is not base64url");
  return *decoded;
}

// Authenticator data as the standard lays it out: RP id hash, flags, counter,
// then the attested credential (id and COSE key) when flagged, then the
// extensions when flagged, and nothing after. Every CBOR part is walked
// before libfido2 decodes it.
void check_authenticator_data(const std::string& data) {
  constexpr unsigned char attested = 0x40, extensions = 0x80;
  constexpr std::size_t fixed = 37, aaguid = 16;
  if (data.size() < fixed || data.size() > max_authenticator_data) refuse("bad authenticator data");
  unsigned char flags = static_cast<unsigned char>(data[32]);
  std::size_t pos = fixed;
  if (flags & attested) {
    if (data.size() < pos + aaguid + 2) refuse("bad authenticator data");
    std::size_t id_length = static_cast<unsigned char>(data[pos + aaguid]) << 8 | static_cast<unsigned char>(data[pos + aaguid + 1]);
    pos += aaguid + 2;
    if (id_length > max_credential_id || id_length > data.size() - pos) refuse("bad credential id");
    auto key_end = cbor_item_end(data, pos + id_length, max_cbor_depth);
    if (!key_end) refuse("bad public key");
    pos = *key_end;
  }
  if (flags & extensions) {
    auto end = cbor_item_end(data, pos, max_cbor_depth);
    if (!end) refuse("bad extensions");
    pos = *end;
  }
  if (pos != data.size()) refuse("bad authenticator data");
}

const json& inner_response(const json& credential) {
  if (!credential.is_object()) refuse("not a credential");
  auto it = credential.find("response");
  if (it == credential.end() || !it->is_object()) refuse("no response");
  return *it;
}

void check_client_data(const ClientData& client, const char* type, const ServiceConfig& config) {
  if (client.type != type) refuse("wrong ceremony type");
  if (client.origin != config.origin) refuse("wrong origin");
}

// The parts of an attestation object ("fmt", "attStmt" as CBOR, "authData").
struct Attestation {
  std::string format;
  std::string statement;
  std::string auth_data;
};

Attestation read_attestation(const std::string& object) {
  if (!cbor_well_formed(object, max_cbor_depth)) refuse("bad attestation object");
  cbor_load_result result;
  CborPtr root(cbor_load(bytes(object), object.size(), &result));
  if (!root || result.error.code != CBOR_ERR_NONE || !cbor_isa_map(root.get())) refuse("bad attestation object");
  Attestation out;
  bool have_statement = false;
  cbor_pair* pairs = cbor_map_handle(root.get());
  for (size_t i = 0; i < cbor_map_size(root.get()); ++i) {
    cbor_item_t* key = pairs[i].key;
    cbor_item_t* value = pairs[i].value;
    if (!cbor_isa_string(key) || !cbor_string_is_definite(key)) continue;
    std::string name(reinterpret_cast<const char*>(cbor_string_handle(key)), cbor_string_length(key));
    if (name == "fmt" && cbor_isa_string(value) && cbor_string_is_definite(value)) {
      out.format.assign(reinterpret_cast<const char*>(cbor_string_handle(value)), cbor_string_length(value));
    } else if (name == "authData" && cbor_isa_bytestring(value) && cbor_bytestring_is_definite(value)) {
      out.auth_data.assign(reinterpret_cast<const char*>(cbor_bytestring_handle(value)), cbor_bytestring_length(value));
    } else if (name == "attStmt" && cbor_isa_map(value)) {
      unsigned char* buffer = nullptr;
      size_t size = 0;
      size_t length = cbor_serialize_alloc(value, &buffer, &size);
      if (length == 0) refuse("bad attestation statement");
      out.statement.assign(reinterpret_cast<char*>(buffer), length);
      free(buffer);
      have_statement = true;
    }
  }
  if (out.format.empty() || out.auth_data.empty() || !have_statement) refuse("incomplete attestation object");
  check_authenticator_data(out.auth_data);
  return out;
}

constexpr int algorithms[] = {COSE_ES256, COSE_EDDSA, COSE_RS256};

// Authenticator data flags.
constexpr unsigned char user_present = 0x01;

}  // namespace

json supported_algorithms() {
  json list = json::array();
  for (int alg : algorithms) list.push_back(json{{"type", "public-key"}, {"alg", alg}});
  return list;
}

ClientData read_client_data(const json& credential) {
  ClientData client;
  client.json_bytes = b64_field(inner_response(credential), "clientDataJSON", max_client_data);
  auto parsed = parse_outside_json(client.json_bytes);
  if (!parsed || !parsed->is_object()) refuse("client data is not JSON");
  const json& data = *parsed;
  auto text = [&](const char* name) {
    auto it = data.find(name);
    if (it == data.end() || !it->is_string()) refuse("client data incomplete");
    return it->get<std::string>();
  };
  client.type = text("type");
  client.challenge = text("challenge");
  client.origin = text("origin");
  return client;
}

NewPasskey verify_registration(const json& credential, const ClientData& client, const ServiceConfig& config) {
  init_fido();
  check_client_data(client, "webauthn.create", config);
  Attestation attestation = read_attestation(b64_field(inner_response(credential), "attestationObject", max_attestation_object));
  // The first 32 bytes of the authenticator data are the hash of the RP id
  // the authenticator made the key for; a key for another site is refused.
  if (attestation.auth_data.size() < 37 || !constant_time_equal(attestation.auth_data.substr(0, 32), sha256(config.rp_id)))
    refuse("wrong relying party");

  std::unique_ptr<fido_cred_t, CredFree> cred;
  int algorithm = 0;
  for (int alg : algorithms) {
    cred.reset(fido_cred_new());
    if (!cred) throw std::bad_alloc();
    if (fido_cred_set_type(cred.get(), alg) == FIDO_OK &&
        fido_cred_set_authdata_raw(cred.get(), bytes(attestation.auth_data), attestation.auth_data.size()) == FIDO_OK) {
      algorithm = alg;
      break;
    }
  }
  if (!algorithm) refuse("unsupported key");
  if (!(fido_cred_flags(cred.get()) & user_present)) refuse("user not present");
  if (fido_cred_set_rp(cred.get(), config.rp_id.c_str(), nullptr) != FIDO_OK ||
      fido_cred_set_clientdata(cred.get(), bytes(client.json_bytes), client.json_bytes.size()) != FIDO_OK)
    refuse("bad credential");

  if (attestation.format == "none") {
    // Nothing is signed in a "none" attestation; the key proves itself at
    // every sign-in instead.
  } else if (attestation.format == "packed") {
    if (fido_cred_set_fmt(cred.get(), "packed") != FIDO_OK ||
        fido_cred_set_attstmt(cred.get(), bytes(attestation.statement), attestation.statement.size()) != FIDO_OK)
      refuse("bad attestation statement");
    bool self = fido_cred_x5c_len(cred.get()) == 0;
    if ((self ? fido_cred_verify_self(cred.get()) : fido_cred_verify(cred.get())) != FIDO_OK)
      refuse("attestation signature does not verify");
  } else {
    refuse("unsupported attestation format");
  }

  if (fido_cred_id_len(cred.get()) == 0 || fido_cred_pubkey_len(cred.get()) == 0) refuse("no credential");
  NewPasskey key;
  key.credential_id = base64url_encode(
      std::string(reinterpret_cast<const char*>(fido_cred_id_ptr(cred.get())), fido_cred_id_len(cred.get())));
  key.algorithm = algorithm;
  key.public_key.assign(reinterpret_cast<const char*>(fido_cred_pubkey_ptr(cred.get())), fido_cred_pubkey_len(cred.get()));
  key.sign_count = fido_cred_sigcount(cred.get());
  // The browser names the credential too; both must agree.
  auto raw_id = credential.find("rawId");
  if (raw_id == credential.end() || !raw_id->is_string() ||
      base64url_decode(raw_id->get<std::string>()) != base64url_decode(key.credential_id))
    refuse("credential id mismatch");
  return key;
}

std::uint32_t verify_assertion(const json& credential, const ClientData& client, const StoredPasskey& key,
                               const ServiceConfig& config) {
  init_fido();
  check_client_data(client, "webauthn.get", config);
  const json& response = inner_response(credential);
  std::string auth_data = b64_field(response, "authenticatorData", max_authenticator_data);
  std::string signature = b64_field(response, "signature", max_signature);
  check_authenticator_data(auth_data);

  std::unique_ptr<fido_assert_t, AssertFree> assertion(fido_assert_new());
  if (!assertion) throw std::bad_alloc();
  if (fido_assert_set_rp(assertion.get(), config.rp_id.c_str()) != FIDO_OK ||
      fido_assert_set_clientdata(assertion.get(), bytes(client.json_bytes), client.json_bytes.size()) != FIDO_OK ||
      fido_assert_set_count(assertion.get(), 1) != FIDO_OK ||
      fido_assert_set_authdata_raw(assertion.get(), 0, bytes(auth_data), auth_data.size()) != FIDO_OK ||
      fido_assert_set_sig(assertion.get(), 0, bytes(signature), signature.size()) != FIDO_OK ||
      fido_assert_set_up(assertion.get(), FIDO_OPT_TRUE) != FIDO_OK)
    refuse("bad assertion");

  // fido_assert_verify checks the RP id hash, the user-present flag and the
  // signature over the authenticator data and the client data hash.
  int verified = FIDO_ERR_INVALID_ARGUMENT;
  if (key.algorithm == COSE_ES256) {
    es256_pk_t* pk = es256_pk_new();
    if (pk && es256_pk_from_ptr(pk, key.public_key.data(), key.public_key.size()) == FIDO_OK)
      verified = fido_assert_verify(assertion.get(), 0, COSE_ES256, pk);
    es256_pk_free(&pk);
  } else if (key.algorithm == COSE_EDDSA) {
    eddsa_pk_t* pk = eddsa_pk_new();
    if (pk && eddsa_pk_from_ptr(pk, key.public_key.data(), key.public_key.size()) == FIDO_OK)
      verified = fido_assert_verify(assertion.get(), 0, COSE_EDDSA, pk);
    eddsa_pk_free(&pk);
  } else if (key.algorithm == COSE_RS256) {
    rs256_pk_t* pk = rs256_pk_new();
    if (pk && rs256_pk_from_ptr(pk, key.public_key.data(), key.public_key.size()) == FIDO_OK)
      verified = fido_assert_verify(assertion.get(), 0, COSE_RS256, pk);
    rs256_pk_free(&pk);
  }
  if (verified != FIDO_OK) refuse("signature does not verify");

  std::uint32_t count = fido_assert_sigcount(assertion.get(), 0);
  // A counter that fails to grow means a cloned authenticator; both at zero
  // means the authenticator keeps no counter at all.
  if ((count != 0 || key.sign_count != 0) && count <= key.sign_count) refuse("signature counter went backwards");
  return count;
}

}  // namespace tw
