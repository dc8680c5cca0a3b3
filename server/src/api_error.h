#pragma once
#include <stdexcept>
#include <string>

namespace tw {

// Thrown by request handling to end a request with a status and a short,
// client-safe message; anything else that escapes becomes a 500.
struct ApiError : std::runtime_error {
  int status;
  ApiError(int status, const std::string& message) : std::runtime_error(message), status(status) {}
};

}  // namespace tw
