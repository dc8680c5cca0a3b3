/*
 * Opens addresses in the desktop's default application through GIO, after checking them. open_url
 * first runs is_openable_url on the address as given, then strips attachment fields from mailto
 * queries with outgoing_url, then launches the result. Failure messages name the address as given.
 */
#include "url_opener.h"

#include <gio/gio.h>

#include <algorithm>
#include <cctype>

#include "glib_error.h"

namespace tomewright {

namespace {

// Compared after the scheme is lowered.
constexpr std::string_view openable_schemes[] = {"http", "https", "mailto", "tel"};

std::string lower(std::string_view text) {
  std::string lowered(text);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lowered;
}

// A field name as a mail program reads it: escapes decoded, any letter case.
std::string field_name(std::string_view field) {
  // The name is the text before the first "=", or the whole field without one. When unescaping
  // fails, the raw name is lowered instead; "%41ttach=x" gives "attach".
  const std::string_view name = field.substr(0, field.find('='));
  g_autofree char* decoded = g_uri_unescape_segment(name.data(), name.data() + name.size(), nullptr);
  return lower(decoded ? std::string_view(decoded) : name);
}

bool is_attachment_field(std::string_view field) {
  const std::string name = field_name(field);
  return name == "attach" || name == "attachment";
}

}  // namespace

std::string outgoing_url(std::string_view url) {
  // Anything that is not mailto, or has no query, passes unchanged.
  if (lower(url.substr(0, 7)) != "mailto:") return std::string(url);
  const std::size_t mark = url.find('?');
  if (mark == std::string_view::npos) return std::string(url);
  std::string kept(url.substr(0, mark));
  char separator = '?';
  std::string_view query = url.substr(mark + 1);
  // Empty fields are dropped, and the first kept field gets "?".
  // "mailto:a@b?attach=/x&&subject=Hi" gives "mailto:a@b?subject=Hi"; when every field is dropped,
  // no "?" remains.
  while (true) {
    const std::size_t end = query.find('&');
    const std::string_view field = query.substr(0, end);
    if (!field.empty() && !is_attachment_field(field)) {
      kept.push_back(separator);
      kept.append(field);
      separator = '&';
    }
    if (end == std::string_view::npos) break;
    query.remove_prefix(end + 1);
  }
  return kept;
}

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
  const std::string outgoing = outgoing_url(url);
  g_autoptr(GError) error = nullptr;
  if (!g_app_info_launch_default_for_uri(outgoing.c_str(), nullptr, &error)) {
    return glib_failure(error, "no application could open " + url);
  }
  return Opened{};
}

}  // namespace tomewright
