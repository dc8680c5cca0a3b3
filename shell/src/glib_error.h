// GLib's errors read as the shell's failures, one way everywhere.
#pragma once

#include <glib.h>

#include <string>

#include "result.h"

namespace tomewright {

// The error's message, or `fallback` when GLib gave none.
inline Failure glib_failure(const GError* error, const std::string& fallback) {
  return Failure{error && error->message ? std::string(error->message) : fallback};
}

}  // namespace tomewright
