/*
 * Registers the page's account commands on the bridge; each is a lambda that checks its JSON
 * arguments, calls the browser or device sign-in code, and turns that code's failures into Failure
 * records. The token read and the sign-out run on the caller. Sign-in, device start and device
 * poll are registered to run on a worker; each posts to the service, and sign-in also waits for
 * the browser's redirect. The config and the URL opener are copied into the lambdas that need
 * them, so they remain usable after this function returns.
 */
#include "account/account_commands.h"

#include "account/device_sign_in.h"

#include "forget_token.h"

namespace tomewright::account {

void register_commands(CommandBridge& bridge, AccountConfig config, OpenUrl open) {
  bridge.add("account_token", {RunsOn::caller, [](const Json&) -> Result<Json> {
                                 // Never fails, whatever it is given: an unreadable store is empty.
                                 const auto token = SecretStore::for_process().get(store_key);
                                 // An absent token becomes JSON null rather than a failure.
                                 return token ? Json(*token) : Json();
                               }});
  bridge.add("account_sign_in", {RunsOn::worker, [config, open](const Json& args) -> Result<Json> {
                                   // The code the window shows while it waits.
                                   const Json* code = args.is_object() && args.contains("confirm") ? &args["confirm"] : nullptr;
                                   // A non-object argument, a missing or non-string `confirm`, or
                                   // a code outside the eight-character alphabet all get the same
                                   // failure text, before any listener is opened.
                                   if (!code || !code->is_string() || !is_confirmation_code(code->get<std::string>()))
                                     return Failure{"invalid arguments for account_sign_in: `confirm` must be an 8-character code"};
                                   // Blocks until the browser hand-off ends; the store is written
                                   // only when a token was obtained.
                                   auto token = account_sign_in(config, SecretStore::for_process(), open, code->get<std::string>());
                                   if (!token) return Failure{token.failure()};
                                   return Json(token.value());
                                 }});
  bridge.add("account_device_start", {RunsOn::worker, [config](const Json&) -> Result<Json> {
                                        return start_device_request(config);
                                      }});
  bridge.add("account_device_poll", {RunsOn::worker, [config](const Json& args) -> Result<Json> {
                                       // The poll secret is passed through as given;
                                       // poll_device_request answers "expired" for an empty or
                                       // overlong one.
                                       const Json* poll = args.is_object() && args.contains("poll") ? &args["poll"] : nullptr;
                                       if (!poll || !poll->is_string())
                                         return Failure{"invalid arguments for account_device_poll: `poll` must be text"};
                                       auto token = poll_device_request(config, SecretStore::for_process(), poll->get<std::string>());
                                       if (!token) return Failure{token.failure()};
                                       // A request that is still waiting yields an empty optional,
                                       // which reaches the page as JSON null; only an approved
                                       // request yields the token text.
                                       return token.value() ? Json(*token.value()) : Json();
                                     }});
  // The service is not told; the token is only forgotten here.
  bridge.add("account_sign_out", forget_token_command("account_sign_out", std::string(store_key)));
}

}  // namespace tomewright::account
