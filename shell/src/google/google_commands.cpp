/*
 * Registers the page's two Google commands on the bridge: a token request run on a worker thread,
 * since it may block on HTTP or a browser sign-in, and a sign-out that only forgets the stored
 * refresh token.
 */
#include "google/google_commands.h"

#include "command_arguments.h"
#include "forget_token.h"

namespace tomewright::google {

void register_commands(CommandBridge& bridge, GoogleConfig config, OpenUrl open) {
  bridge.add("google_token",
             {RunsOn::worker, [config, open](const Json& args) -> Result<Json> {
                // A malformed flag fails the command before any token work starts.
                const auto interactive = interactive_flag(args);
                if (!interactive) return Failure{interactive.failure()};
                auto token = google_token(interactive.value(), config, SecretStore::for_process(), open);
                if (!token) return Failure{token.failure()};
                return Json{{"access_token", token.value().access_token}, {"expires_in", token.value().expires_in}};
              }});
  // Google is not told: the refresh token is only forgotten.
  bridge.add("google_sign_out", forget_token_command("google_sign_out", std::string(store_key)));
}

}  // namespace tomewright::google
