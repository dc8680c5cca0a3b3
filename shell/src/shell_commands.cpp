/*
 * Registers the Google commands with the given configuration and the account commands with the
 * deployed one, giving each open_url for opening addresses.
 */
#include "shell_commands.h"

#include "account/account_commands.h"
#include "google/google_commands.h"

namespace tomewright {

void register_shell_commands(CommandBridge& bridge, const google::GoogleConfig& google) {
  google::register_commands(bridge, google, open_url);
  account::register_commands(bridge, account::AccountConfig::deployed(), open_url);
}

}  // namespace tomewright
