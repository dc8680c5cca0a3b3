#pragma once
#include <httplib.h>

#include "service_config.h"

namespace tw {

// The desktop edition's page lives under the shell's own origin and calls
// "/api" with a bearer token, which browsers only allow after a CORS
// preflight. Configured app origins get that permission; cookies never do.
void add_cross_origin(httplib::Server& server, const ServiceConfig& config);

}  // namespace tw
