// Checks of the arguments the page passes to the commands.
#pragma once

#include <string_view>

#include "command_bridge.h"

namespace tomewright {

// Commands without arguments accept nothing, null or a record, and ignore it.
Result<Json> expect_no_arguments(std::string_view command, const Json& args);

// The `interactive` flag of `google_token`.
Result<bool> interactive_flag(const Json& args);

}  // namespace tomewright
