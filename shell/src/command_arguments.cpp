/*
 * Validates the JSON argument values that commands receive, returning either the accepted value or
 * a Failure text naming the command.
 */
#include "command_arguments.h"

namespace tomewright {

Result<Json> expect_no_arguments(std::string_view command, const Json& args) {
  if (args.is_null() || args.is_object()) return Json();
  return Failure{"invalid arguments for " + std::string(command) + ": expected none"};
}

Result<bool> interactive_flag(const Json& args) {
  // Anything but a real boolean fails, including a string "true" or a number.
  if (args.is_object() && args.contains("interactive") && args["interactive"].is_boolean()) {
    return args["interactive"].get<bool>();
  }
  return Failure{"invalid arguments for google_token: `interactive` must be true or false"};
}

}  // namespace tomewright
