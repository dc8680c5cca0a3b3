/*
 * Declares one function for each group of /api routes. Each adds its routes to the given router
 * and receives the shared Services.
 */
#pragma once
#include "http/router.h"

#include "api_call.h"

namespace tw {

// Each adds one group of "/api" routes to the server.
void add_session_routes(http::Router& router, Services& services);
void add_library_routes(http::Router& router, Services& services);
void add_passkey_routes(http::Router& router, Services& services);
void add_recovery_routes(http::Router& router, Services& services);
void add_google_routes(http::Router& router, Services& services);
void add_desktop_routes(http::Router& router, Services& services);
void add_device_routes(http::Router& router, Services& services);
void add_event_routes(http::Router& router, Services& services);

}  // namespace tw
