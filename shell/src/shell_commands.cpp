#include "shell_commands.h"

namespace tomewright {

namespace {

// Commands without arguments accept nothing, null or a record, and ignore it.
Result<Json> expect_no_arguments(std::string_view command, const Json& args) {
  if (args.is_null() || args.is_object()) return Json();
  return Failure{"invalid arguments for " + std::string(command) + ": expected none"};
}

Result<bool> interactive_flag(const Json& args) {
  if (args.is_object() && args.contains("interactive") && args["interactive"].is_boolean()) {
    return args["interactive"].get<bool>();
  }
  return Failure{"invalid arguments for google_token: `interactive` must be true or false"};
}

}  // namespace

void register_shell_commands(CommandBridge& bridge) {
  bridge.add("google_token", {RunsOn::worker, [](const Json& args) -> Result<Json> {
                                const auto interactive = interactive_flag(args);
                                if (!interactive) return Failure{interactive.failure()};
                                return Failure{"Google Drive sign-in is not available in this version yet"};
                              }});
  bridge.add("google_sign_out", {RunsOn::caller, [](const Json& args) -> Result<Json> {
                                   if (auto checked = expect_no_arguments("google_sign_out", args); !checked)
                                     return checked;
                                   return Failure{"Google Drive sign-out is not available in this version yet"};
                                 }});
  bridge.add("account_token", {RunsOn::caller, [](const Json&) -> Result<Json> {
                                 // Never fails, whatever it is given. No token store yet:
                                 // nobody is signed in.
                                 return Json();
                               }});
  bridge.add("account_sign_in", {RunsOn::worker, [](const Json& args) -> Result<Json> {
                                   if (auto checked = expect_no_arguments("account_sign_in", args); !checked)
                                     return checked;
                                   return Failure{"account sign-in is not available in this version yet"};
                                 }});
  bridge.add("account_sign_out", {RunsOn::caller, [](const Json& args) -> Result<Json> {
                                    if (auto checked = expect_no_arguments("account_sign_out", args); !checked)
                                      return checked;
                                    return Failure{"account sign-out is not available in this version yet"};
                                  }});
}

}  // namespace tomewright
