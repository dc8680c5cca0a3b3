/*
 * Builds a command that runs on the caller's thread, refuses any arguments, removes one key from
 * the process's token store and answers null, or the store's failure text.
 */
#include "forget_token.h"

#include "command_arguments.h"
#include "secret_store.h"

namespace tomewright {

Command forget_token_command(std::string command, std::string key) {
  return {RunsOn::caller, [command = std::move(command), key = std::move(key)](const Json& args) -> Result<Json> {
            if (auto checked = expect_no_arguments(command, args); !checked) return checked;
            auto removed = SecretStore::for_process().remove(key);
            if (!removed) return Failure{removed.failure()};
            return Json();
          }};
}

}  // namespace tomewright
