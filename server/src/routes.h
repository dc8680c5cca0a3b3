#pragma once
#include <httplib.h>

#include "api_call.h"

namespace tw {

// Each adds one group of "/api" routes to the server.
void add_session_routes(httplib::Server& server, Services& services);
void add_library_routes(httplib::Server& server, Services& services);
void add_passkey_routes(httplib::Server& server, Services& services);
void add_recovery_routes(httplib::Server& server, Services& services);
void add_google_routes(httplib::Server& server, Services& services);
void add_desktop_routes(httplib::Server& server, Services& services);

}  // namespace tw
