#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "database.h"

namespace tw {

enum class SessionKind { cookie, bearer };

struct SignedIn {
  std::string account_id;
  std::string name;
  std::string token_hash;  // identifies the session for sign-out
  std::int64_t passkey_checked = 0;  // when a passkey last signed this session in (ms), 0 for never
};

// How recent a passkey check must be for a step that widens who can sign in
// (linking a Google account): long enough to finish that step after signing in.
inline constexpr std::int64_t fresh_passkey_check_ms = 10 * 60 * 1000;

// Creates a session and returns its secret; only the secret's hash is stored.
// `passkey_checked`: the session starts from a passkey ceremony just verified.
std::string start_session(Transaction& tx, const std::string& account_id, SessionKind kind,
                          bool passkey_checked = false);
// The account behind a presented secret, when its session is still valid.
std::optional<SignedIn> find_session(Transaction& tx, const std::string& secret);
void end_session(Transaction& tx, const std::string& token_hash);
// Ends every session of the account, cookies and desktop tokens alike.
void end_all_sessions(Transaction& tx, const std::string& account_id);

}  // namespace tw
