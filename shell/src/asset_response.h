// What the shell's origin answers for a path.
#pragma once

#include <string>
#include <string_view>

#include "asset_table.h"

namespace tomewright {

struct AssetResponse {
  int status = 404;
  std::string content_type;
  std::string body;
  std::string content_security_policy;  // empty when the response carries none
};

// The host of an address under the shell's scheme, read as text: the page
// may put anything in a query (a lone "%", a cut escape) and the host must
// still be found.
std::string asset_uri_host(std::string_view uri);

// What the origin answers for `path`; pure, so the rules can be tested
// without a webview.
AssetResponse respond_to_asset_request(const AssetTable& table, const std::string& host,
                                       const std::string& path);

}  // namespace tomewright
