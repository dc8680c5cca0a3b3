// Passkey results whose CBOR claims more than it holds, nests without end or
// is simply too large, sent without signing in to the program under an
// address-space limit: each is refused with 400 and costs nothing.
#include <gtest/gtest.h>

#include "base64url.h"
#include "cbor_walk.h"
#include "device.h"
#include "limited_service.h"
#include "test_service.h"

namespace tw::test {
namespace {

// Builds a byte string from a list of byte values, each narrowed to a char, so the tests can spell
// out CBOR and authenticator data one byte at a time.
std::string bytes(std::initializer_list<unsigned> list) {
  std::string out;
  for (unsigned b : list) out += static_cast<char>(b);
  return out;
}

// A 5-byte array header claiming 2^28 items.
const std::string huge_array = bytes({0x9a, 0x10, 0x00, 0x00, 0x00});

// Each 0x81 is a CBOR header for an array of one item, so `depth` of them followed by 0x00 (the
// integer zero) nest arrays `depth` deep; for example, nested_arrays(2) gives 81 81 00.
std::string nested_arrays(int depth) { return std::string(static_cast<std::size_t>(depth), '\x81') + '\x00'; }

// The CBOR text-string header carries the length in its low bits, which holds only for strings
// shorter than 24 bytes; the keys and "none" used here all fit.
std::string text(const std::string& s) { return static_cast<char>(0x60 + s.size()) + s; }

// {"fmt": "none", "attStmt": {}, "authData": data}
std::string attestation_with(const std::string& auth_data) {
  // The authData byte string takes a one-byte length (0x58) below 256 bytes and a two-byte
  // big-endian length (0x59) otherwise; for example, 300 bytes give 59 01 2C. Data of 65536 bytes
  // or more would not fit.
  std::string length = auth_data.size() < 256 ? bytes({0x58, static_cast<unsigned>(auth_data.size())})
                                              : bytes({0x59, static_cast<unsigned>(auth_data.size() >> 8),
                                                       static_cast<unsigned>(auth_data.size() & 0xff)});
  // 0xa3 opens a map of three pairs, and 0xa0 is the empty map given as attStmt.
  return "\xa3" + text("fmt") + text("none") + text("attStmt") + "\xa0" + text("authData") + length + auth_data;
}

// Authenticator data for the test origin's host with an attested credential
// whose COSE key is `key`.
std::string auth_data_with_key(const std::string& key) {
  // 32 filler bytes fill the place of the relying-party id hash at the start of authenticator
  // data.
  std::string data(32, 'h');
  data += bytes({0x41, 0, 0, 0, 1});  // user present, attested credential, counter 1
  // 16 filler bytes, then the big-endian credential id length 4, the four-byte id "cred", and the
  // COSE key with nothing after it.
  data += std::string(16, 'a') + bytes({0, 4}) + "cred" + key;
  return data;
}

// Each case is checked against a nesting limit of 8: seven nested arrays pass and nine fail. The
// refused cases are ones whose headers claim more items or bytes than follow, or whose data is
// truncated, unbalanced or has trailing bytes.
TEST(CborWalk, AcceptsWhatIsThereAndRefusesWhatIsClaimed) {
  struct Case {
    const char* what;
    std::string cbor;
    bool ok;
  };
  const Case cases[] = {
      {"a small map", bytes({0xa2, 0x01, 0x02, 0x03, 0x43, 'a', 'b', 'c'}), true},
      {"an indefinite array", bytes({0x9f, 0x01, 0x02, 0xff}), true},
      {"an array claiming 2^28 items", huge_array, false},
      {"a byte string claiming 2^63 bytes", bytes({0x5b, 0x80, 0, 0, 0, 0, 0, 0, 0}), false},
      {"a map claiming more pairs than bytes", bytes({0xb9, 0xff, 0xff, 0x01}), false},
      {"a truncated integer", bytes({0x1a, 0x01}), false},
      {"a lone break", bytes({0xff}), false},
      {"an unending indefinite array", bytes({0x9f, 0x01}), false},
      {"bytes after the item", bytes({0x01, 0x02}), false},
      {"nesting past the limit", nested_arrays(9), false},
      {"nesting within the limit", nested_arrays(7), true},
  };
  // `what` names the failing case in the test output.
  for (const Case& c : cases) EXPECT_EQ(cbor_well_formed(c.cbor, 8), c.ok) << c.what;
}

TEST(CborAttack, HostilePasskeyResultsAreRefusedWithoutSigningIn) {
  LimitedService service;
  Device stranger(service.port());
  // Each call fetches fresh registration options so the client data carries a current challenge,
  // then sends the given attestation object; client_data_extra is appended after the JSON to
  // enlarge it. Only the status is returned.
  auto register_with = [&](const std::string& attestation, const std::string& client_data_extra = "") {
    Reply options = stranger.post("/api/auth/register/options", {{"name", "x"}});
    json client = {{"type", "webauthn.create"}, {"challenge", options.body["challenge"]}, {"origin", test_origin}};
    std::string client_data = client.dump() + client_data_extra;
    json response = {{"id", "AA"}, {"rawId", "AA"}, {"type", "public-key"},
                     {"response", {{"clientDataJSON", base64url_encode(client_data)},
                                   {"attestationObject", base64url_encode(attestation)}}}};
    return stranger.post("/api/auth/register/verify", {{"response", response}}).status;
  };
  struct Case {
    const char* what;
    std::string attestation;
  };
  const Case cases[] = {
      {"an attestation object claiming 2^28 items", huge_array},
      {"an attestation object nested 40000 deep", nested_arrays(40000)},
      {"a COSE key claiming 2^28 items", attestation_with(auth_data_with_key(huge_array))},
      {"a COSE key nested deeply", attestation_with(auth_data_with_key(nested_arrays(50)))},
      {"a credential id longer than the data", attestation_with(std::string(32, 'h') + bytes({0x41, 0, 0, 0, 1}) +
                                                                std::string(16, 'a') + bytes({0xff, 0xff}))},
  };
  for (const Case& c : cases) EXPECT_EQ(register_with(c.attestation), 400) << c.what;
  // An attestation with an empty COSE map is sent, but its client data is padded with 30000
  // spaces, and the request must still be refused.
  EXPECT_EQ(register_with(attestation_with(auth_data_with_key(bytes({0xa0}))), std::string(30000, ' ')), 400)
      << "oversized client data";
  // The process must outlive every case and keep answering.
  EXPECT_TRUE(service.process().running());
  EXPECT_EQ(stranger.get("/api/me").status, 200);
}

TEST(CborAttack, HostileAuthenticatorDataAtSignInIsRefused) {
  LimitedService service;
  SoftAuthenticator passkey;
  Device(service.port()).create_account(passkey);
  Device stranger(service.port());
  // Each round makes a real sign-in result, then sets the top bit of the flags byte at offset 32,
  // just past the rp id hash, and appends hostile extension CBOR: a huge array claim, deep
  // nesting, and a byte string claiming nearly 2^63 bytes.
  for (const std::string& extensions : {huge_array, nested_arrays(40000), bytes({0x5b, 0x7f, 0, 0, 0, 0, 0, 0, 0})}) {
    Reply options = stranger.post("/api/auth/login/options", json::object());
    json result = passkey.sign_in_with(options.body, test_origin);
    std::string data = *base64url_decode(result["response"]["authenticatorData"].get<std::string>());
    data[32] = static_cast<char>(data[32] | 0x80);  // "extensions follow"
    result["response"]["authenticatorData"] = base64url_encode(data + extensions);
    EXPECT_EQ(stranger.post("/api/auth/login/verify", {{"response", result}}).status, 400);
  }
  EXPECT_TRUE(service.process().running());
  // An empty account id shows that none of the altered sign-ins took effect.
  EXPECT_EQ(stranger.account_id(), "");
}

}  // namespace
}  // namespace tw::test
