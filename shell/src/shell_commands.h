// The five commands the workspace may call.
#pragma once

#include "command_bridge.h"

namespace tomewright {

void register_shell_commands(CommandBridge& bridge);

}  // namespace tomewright
