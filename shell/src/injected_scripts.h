// Scripts the shell puts into its own pages before any page script runs.
#pragma once

#include <string>
#include <string_view>

namespace tomewright {

// The name of the script message handler both scripts post to.
inline constexpr std::string_view message_handler_name = "tomewright";

// Wraps `body` in the preamble both scripts share: strict mode, the JSON
// functions as they were before any page script ran, and `post(record)`, which
// sends the record behind `nonce`, the secret that proves a message came from
// the shell's own scripts and not from a frame that merely sees the handler.
std::string injected_script(std::string_view body, std::string_view nonce);

// Defines window.shellBridge.core.invoke(name, args) -> Promise.
std::string bridge_script(std::string_view nonce);

// Sends clicks on new-window links to the desktop's default handler.
std::string link_script(std::string_view nonce);

// Makes the page's clicks on links with a download name and a blob: or data:
// address one at a time, each once the last has become a download: several
// in one task would otherwise replace each other's navigation.
std::string download_script(std::string_view nonce);

}  // namespace tomewright
