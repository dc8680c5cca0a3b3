/*
 * Builds the content-security policy text from a fixed table of directives. Each directive is its
 * name followed by its allowed sources separated by spaces, and directives are joined by "; ".
 */
#include "content_policy.h"

#include <initializer_list>
#include <string_view>

#include "config.h"

namespace tomewright {

namespace {

struct Directive {
  std::string_view name;
  std::initializer_list<std::string_view> sources;
};

}  // namespace

std::string content_security_policy() {
  const Directive directives[] = {
      {"default-src", {"'self'"}},
      {"img-src", {"'self'", "data:", "blob:", "https:"}},
      {"style-src", {"'self'", "'unsafe-inline'"}},
      {"connect-src",
       {"'self'", config::google_api_host, config::google_token_host, config::account_service_host}},
      {"font-src", {"'self'", "data:"}},
      {"media-src", {"'self'", "data:", "blob:", "https:"}},
      {"frame-src", {config::youtube_frame_host, config::vimeo_frame_host}},
  };
  std::string policy;
  for (const auto& directive : directives) {
    // The separator goes only between directives, so the text never starts or ends with it, e.g.
    // "default-src 'self'; img-src 'self' data: ...".
    if (!policy.empty()) policy.append("; ");
    policy.append(directive.name);
    for (const auto source : directive.sources) {
      policy.push_back(' ');
      policy.append(source);
    }
  }
  return policy;
}

}  // namespace tomewright
