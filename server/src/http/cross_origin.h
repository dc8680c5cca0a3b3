#pragma once
// Which other pages may call "/api", and which requests count as forged.
// The desktop edition's page lives under the shell's own origin and calls
// with a bearer token, which browsers allow only after a CORS preflight:
// configured app origins get that permission, cookies never do. A request
// that could carry the browser's session cookie must come from the service's
// own pages.
#include "http/router.h"
#include "service_config.h"

namespace tw::http {

// Adds the preflight route and the permission headers to every "/api" answer.
void add_cross_origin(Router& router, const ServiceConfig& config);

// 403 when a state-changing request may use or set the browser's session
// cookie (`cookie_route` and no bearer token) and does not come from the
// service's origin; 415 when a POST's body is not declared JSON (HTML forms
// cannot declare it); 0 otherwise.
int forged_request_status(const HttpRequest& request, const ServiceConfig& config, bool cookie_route);

}  // namespace tw::http
