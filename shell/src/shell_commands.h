// The five commands the workspace may call.
#pragma once

#include "command_bridge.h"
#include "google/google_token.h"

namespace tomewright {

// `google` is the deployed configuration, except in tests that stand in for Google.
void register_shell_commands(CommandBridge& bridge, const google::GoogleConfig& google = google::GoogleConfig::deployed());

}  // namespace tomewright
