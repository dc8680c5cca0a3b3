/*
 * Checks a passkey sign-in against the stored credential. check_passkey_assertion finds the
 * passkey by its id, checks that any user handle given matches the account, has verify_assertion
 * check the signature, then moves the stored counter and returns the account id. spend_challenge
 * looks the challenge up in a transaction of its own, and credential_of takes the credential
 * object from the call's body.
 */
#include "passkey_assertion.h"

#include "api_error.h"
#include "base64url.h"

namespace tw {

std::string check_passkey_assertion(Transaction& tx, const json& credential, const ClientData& client,
                                    const ServiceConfig& config) {
  // Decoding and re-encoding gives the id in the base64url form it is stored under before the
  // lookup.
  std::string credential_id = base64url_encode(base64url_decode(string_member(credential, "rawId")).value_or(""));
  auto row = tx.query_one(
      "SELECT p.account_id, p.algorithm, p.public_key, p.sign_count, a.user_handle "
      "FROM passkeys p JOIN accounts a ON a.id = p.account_id WHERE p.credential_id = $1",
      {credential_id});
  if (!row) throw ApiError(400, "unknown passkey");
  // A user handle, when the authenticator gives one, must be this account's.
  const json& response = credential.at("response");
  // An absent, non-string or empty handle skips this check; only a present one must decode to the
  // same bytes as the stored handle.
  if (auto h = response.find("userHandle");
      h != response.end() && h->is_string() && !h->get<std::string>().empty() &&
      base64url_decode(h->get<std::string>()) != base64url_decode(row->text(4)))
    throw ApiError(400, "passkey refused: wrong user");
  StoredPasskey key{static_cast<int>(row->integer(1)), base64url_decode(row->text(2)).value_or(""),
                    static_cast<std::uint32_t>(row->integer(3))};
  std::uint32_t count = verify_assertion(credential, client, key, config);
  // Only from the counter just checked: of two sign-ins that both passed
  // against it, the second finds it moved and is refused.
  if (tx.execute("UPDATE passkeys SET sign_count = $2 WHERE credential_id = $1 AND sign_count = $3",
                 {credential_id, std::int64_t{count}, row->integer(3)}) == 0)
    throw ApiError(400, "passkey refused: signature counter went backwards");
  return row->text(0);
}

PendingChallenge spend_challenge(ApiCall& call, const ClientData& client, const char* purpose) {
  std::optional<PendingChallenge> pending;
  call.services.db.transact([&](Transaction& tx) { pending = take_challenge(tx, client.challenge, purpose); });
  // Unknown and expired challenges are refused alike, with 400.
  if (!pending) throw ApiError(400, "unknown or expired challenge");
  return *pending;
}

const json& credential_of(ApiCall& call) {
  const json& credential = member(call.body(), "response");
  if (!credential.is_object()) throw ApiError(400, "response must be an object");
  return credential;
}


}  // namespace tw
