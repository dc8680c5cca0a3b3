// One-shot HTTP receiver for the browser's return from a sign-in page.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "result.h"
#include "unique_fd.h"

namespace tomewright {

inline constexpr std::chrono::seconds redirect_timeout{300};
inline constexpr std::string_view cancel_message = "Sign-in was cancelled. You can close this tab.";

struct LoopbackListener {
  UniqueFd socket;
  std::uint16_t port = 0;
};

// A listening TCP socket on 127.0.0.1 with a port the system picked.
Result<LoopbackListener> bind_loopback_listener();

// Waits for the one request whose query carries `expected_state`, answers it
// with a small page and returns its `code`, or a failure text ("timed out",
// the `error` value, "cancelled", or a socket error). Takes ownership of the
// listener and closes it, whatever the outcome.
Result<std::string> wait_for_redirect(UniqueFd listener, std::string_view expected_state,
                                      std::string_view success_message);

// As above with a deadline other than five minutes.
Result<std::string> wait_for_redirect(UniqueFd listener, std::string_view expected_state,
                                      std::string_view success_message,
                                      std::chrono::milliseconds timeout);

// The complete HTTP response that carries `message`.
std::string redirect_response(std::string_view message);

}  // namespace tomewright
