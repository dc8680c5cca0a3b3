/*
 * Decides what the shell's own origin serves. asset_uri_host pulls the host out of a request
 * address, and respond_to_asset_request maps that host and path onto an entry of the compiled
 * table. HTML pages also get the content security policy.
 */
#include "asset_response.h"

#include "config.h"
#include "content_policy.h"
#include "mime_type.h"

namespace tomewright {

namespace {

const std::string& policy_text() {
  // Built once, on first use, and shared by every HTML response.
  static const std::string policy = content_security_policy();
  return policy;
}

}  // namespace

std::string asset_uri_host(std::string_view uri) {
  const std::size_t start = uri.find("://");
  if (start == std::string_view::npos) return {};
  const std::string_view rest = uri.substr(start + 3);
  return std::string(rest.substr(0, rest.find_first_of("/?#")));
}

AssetResponse respond_to_asset_request(const AssetTable& table, const std::string& host,
                                       const std::string& path) {
  // The origin with its scheme and "://" removed, compared exactly against the request's host.
  const std::string_view expected_host = config::origin.substr(config::scheme.size() + 3);
  // An empty path or "/" reads /index.html.
  const std::string lookup = path.empty() || path == "/" ? "/index.html" : path;
  AssetResponse answer;
  if (host == expected_host) {
    if (auto bytes = table.read(lookup)) {
      answer.status = 200;
      answer.body = std::move(*bytes);
      answer.content_type = std::string(mime_type_for_path(lookup));
      if (answer.content_type == "text/html") answer.content_security_policy = policy_text();
      return answer;
    }
  }
  // Nothing outside the table is ever served, and nothing comes from disk.
  answer.content_type = "text/plain";
  answer.body = "Not Found";
  return answer;
}

}  // namespace tomewright
