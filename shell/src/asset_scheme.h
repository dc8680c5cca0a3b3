// Serves the asset table under the shell's own origin.
#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "asset_response.h"

namespace tomewright {

// Registers the scheme on `context` as a secure, CORS-enabled origin whose
// requests are answered from `table`. The table must outlive the context.
void register_asset_scheme(WebKitWebContext* context, const AssetTable& table);

}  // namespace tomewright
