#include "url_opener.h"

#include <gio/gio.h>

#include <algorithm>
#include <cctype>

namespace tomewright {

namespace {

constexpr std::string_view openable_schemes[] = {"http", "https", "mailto", "tel"};

}  // namespace

bool is_openable_url(std::string_view url) {
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  std::string scheme(url.substr(0, colon));
  const bool well_formed = std::isalpha(static_cast<unsigned char>(scheme[0])) &&
                           std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
                             return std::isalnum(c) || c == '+' || c == '-' || c == '.';
                           });
  if (!well_formed) return false;
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (std::find(std::begin(openable_schemes), std::end(openable_schemes), scheme) ==
      std::end(openable_schemes)) {
    return false;
  }
  // Control characters have no business in an address handed to another program.
  return std::none_of(url.begin(), url.end(),
                      [](unsigned char c) { return c < 0x20 || c == 0x7F; });
}

Result<Opened> open_url(const std::string& url) {
  if (!is_openable_url(url)) return Failure{"not allowed to open " + url};
  g_autoptr(GError) error = nullptr;
  if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error)) {
    return Failure{error ? error->message : "no application could open " + url};
  }
  return Opened{};
}

}  // namespace tomewright
