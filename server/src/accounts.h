#pragma once
#include <string>

#include "database.h"

namespace tw {

struct NewAccount {
  std::string id;           // the owner id the workspace keys its storage by
  std::string user_handle;  // the WebAuthn user id, base64url
};

NewAccount create_account(Transaction& tx, const std::string& name, const std::string& user_handle);

// Trims and shortens a name typed by the writer or given by Google.
std::string clean_account_name(const std::string& raw);

}  // namespace tw
