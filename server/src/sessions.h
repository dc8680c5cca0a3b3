#pragma once
#include <optional>
#include <string>

#include "database.h"

namespace tw {

enum class SessionKind { cookie, bearer };

struct SignedIn {
  std::string account_id;
  std::string name;
  std::string token_hash;  // identifies the session for sign-out
};

// Creates a session and returns its secret; only the secret's hash is stored.
std::string start_session(Transaction& tx, const std::string& account_id, SessionKind kind);
// The account behind a presented secret, when its session is still valid.
std::optional<SignedIn> find_session(Transaction& tx, const std::string& secret);
void end_session(Transaction& tx, const std::string& token_hash);
// Ends every session of the account, cookies and desktop tokens alike.
void end_all_sessions(Transaction& tx, const std::string& account_id);

}  // namespace tw
