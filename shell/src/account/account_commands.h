// The page's account commands: `account_token`, `account_sign_in`, `account_sign_out`.
#pragma once

#include "account/account_sign_in.h"
#include "command_bridge.h"

namespace tomewright::account {

void register_commands(CommandBridge& bridge, AccountConfig config, OpenUrl open);

}  // namespace tomewright::account
