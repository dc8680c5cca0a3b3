/*
 * Header lookups and updates on plain name-value lists, with names compared case-insensitively.
 */
#include "http/request.h"

#include <strings.h>

namespace tw::http {

std::string header_value(const Headers& headers, std::string_view name) {
  for (const auto& [key, value] : headers)
    if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0) return value;
  return {};
}

void HttpResponse::set_header(std::string name, std::string value) {
  for (auto& [key, old] : headers)
    if (strcasecmp(key.c_str(), name.c_str()) == 0) {
      old = std::move(value);
      return;
    }
  headers.emplace_back(std::move(name), std::move(value));
}

void HttpResponse::set_content(std::string content, std::string content_type) {
  body = std::move(content);
  set_header("Content-Type", std::move(content_type));
}

}  // namespace tw::http
