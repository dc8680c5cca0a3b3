// The sign-out commands: each forgets one token of the store and tells nobody.
#pragma once

#include <string>

#include "command_bridge.h"

namespace tomewright {

// A short command that removes `key` from the token store; null, or the
// store's failure text.
Command forget_token_command(std::string command, std::string key);

}  // namespace tomewright
