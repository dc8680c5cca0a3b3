// Compiled-in identity and deployment hosts of the desktop program.
#pragma once

#include <string_view>

#include "deployment.h"

namespace tomewright::config {

inline constexpr std::string_view product_name = "Tomewright";
inline constexpr std::string_view program_name = "tomewright";
inline constexpr std::string_view version = "0.1.1";
inline constexpr std::string_view identifier = "app.tomewright.desktop";
inline constexpr std::string_view description = "Tomewright: a writing editor made for books";

// The page's own origin: every asset is served under it, and it is what
// 'self' means in the content policy.
inline constexpr std::string_view scheme = "tomewright";
inline constexpr std::string_view origin = "tomewright://app";
inline constexpr std::string_view start_page = "tomewright://app/index.html";

// The scheme, host and port of an address: everything before its path.
constexpr std::string_view origin_of(std::string_view url) {
  const std::size_t host = url.find("://");
  if (host == std::string_view::npos) return url;
  return url.substr(0, url.find('/', host + 3));
}

// Deployment values; the workspace talks to the same hosts.
inline constexpr std::string_view google_api_host = deployment::google_api_origin;
inline constexpr std::string_view google_token_host = origin_of(deployment::google_token_endpoint);
inline constexpr std::string_view account_service_host = deployment::account_service_origin;
inline constexpr std::string_view youtube_frame_host = "https://www.youtube-nocookie.com";
inline constexpr std::string_view vimeo_frame_host = "https://player.vimeo.com";

inline constexpr int window_width = 1280;
inline constexpr int window_height = 820;
inline constexpr int window_min_width = 720;
inline constexpr int window_min_height = 520;

}  // namespace tomewright::config
