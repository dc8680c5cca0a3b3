#include "account/account_commands.h"

#include "command_arguments.h"
#include "forget_token.h"

namespace tomewright::account {

void register_commands(CommandBridge& bridge, AccountConfig config, OpenUrl open) {
  bridge.add("account_token", {RunsOn::caller, [](const Json&) -> Result<Json> {
                                 // Never fails, whatever it is given: an unreadable store is empty.
                                 const auto token = SecretStore::for_process().get(store_key);
                                 return token ? Json(*token) : Json();
                               }});
  bridge.add("account_sign_in", {RunsOn::worker, [config, open](const Json& args) -> Result<Json> {
                                   if (auto checked = expect_no_arguments("account_sign_in", args); !checked)
                                     return checked;
                                   auto token = account_sign_in(config, SecretStore::for_process(), open);
                                   if (!token) return Failure{token.failure()};
                                   return Json(token.value());
                                 }});
  // The service is not told; the token is only forgotten here.
  bridge.add("account_sign_out", forget_token_command("account_sign_out", std::string(store_key)));
}

}  // namespace tomewright::account
