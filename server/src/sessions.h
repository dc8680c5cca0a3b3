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
  std::string device_id;   // names the session to the account's other devices
  std::int64_t passkey_checked = 0;  // when a passkey last signed this session in (ms), 0 for never
};

// How recent a passkey check must be for a step that widens who can sign in
// (linking a Google account): long enough to finish that step after signing in.
inline constexpr std::int64_t fresh_passkey_check_ms = 10 * 60 * 1000;

// Creates a session and returns its secret; only the secret's hash is stored.
// `description` says what the device is; empty, the device's next request says.
// `passkey_checked`: the session starts from a passkey ceremony just verified.
std::string start_session(Transaction& tx, const std::string& account_id, SessionKind kind,
                          const std::string& description = "", bool passkey_checked = false);
// The account behind a presented secret, when its session is still valid.
// Marks the session seen now, describing it by `seen_as` when it has no description yet.
// Given `write_due`, it writes nothing and sets it when a write is due (the
// mark, or the end of an expired session): look it up again in a transaction
// that writes.
std::optional<SignedIn> find_session(Transaction& tx, const std::string& secret, const std::string& seen_as = "",
                                     bool* write_due = nullptr);
// Notes that one of the account's passkeys has just answered within the session.
void mark_passkey_checked(Transaction& tx, const std::string& token_hash);
void end_session(Transaction& tx, const std::string& token_hash);
// Ends every session of the account, cookies and desktop tokens alike.
void end_all_sessions(Transaction& tx, const std::string& account_id);
// Notes why the account's sessions (all, or one device's) are about to end:
// "recovery" or "signed-out". Kept as long as a session could have lived.
void note_sessions_ending(Transaction& tx, const std::string& account_id, const std::string& reason,
                          const std::optional<std::string>& device_id = std::nullopt);
// Why the session of a presented secret ended, when it was noted.
std::optional<std::string> ended_session_reason(Transaction& tx, const std::string& secret);

}  // namespace tw
