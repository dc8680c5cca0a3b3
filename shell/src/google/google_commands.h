// The page's Google commands: `google_token` and `google_sign_out`.
#pragma once

#include "command_bridge.h"
#include "google/google_token.h"

namespace tomewright::google {

void register_commands(CommandBridge& bridge, GoogleConfig config, OpenUrl open);

}  // namespace tomewright::google
