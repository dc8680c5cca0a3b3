/*
 * Names a device from fixed browser and system tables matched against the User-Agent, so the
 * result only ever holds table words or fixed text.
 */
#include "device_description.h"

#include <array>
#include <utility>

namespace tw {
namespace {

using Match = std::pair<std::string_view, std::string_view>;

// Order matters: Edge and Opera also say "Chrome", Chrome also says "Safari".
constexpr std::array<Match, 6> browsers = {{{"Edg/", "Edge"},
                                            {"OPR/", "Opera"},
                                            {"Firefox/", "Firefox"},
                                            {"Chromium/", "Chromium"},
                                            {"Chrome/", "Chrome"},
                                            {"Safari/", "Safari"}}};
// Android and ChromeOS also say "Linux"; the iPhone says "Mac OS X".
constexpr std::array<Match, 7> systems = {{{"Android", "Android"},
                                           {"CrOS", "ChromeOS"},
                                           {"iPhone", "iPhone"},
                                           {"iPad", "iPad"},
                                           {"Windows", "Windows"},
                                           {"Macintosh", "Mac"},
                                           {"Linux", "Linux"}}};

// Returns the first table entry whose needle occurs anywhere in the text, by table order, not
// position; an empty view when none does.
template <std::size_t N>
std::string_view first_match(std::string_view text, const std::array<Match, N>& table) {
  for (const auto& [needle, name] : table)
    if (text.find(needle) != std::string_view::npos) return name;
  return {};
}

}  // namespace

std::string describe_device(std::string_view user_agent, bool desktop_token) {
  // A desktop token wins whatever the User-Agent says.
  if (desktop_token) return "Tomewright desktop";
  std::string_view browser = first_match(user_agent, browsers);
  std::string_view system = first_match(user_agent, systems);
  if (browser.empty() && system.empty()) return "Browser";
  // A browser with no system is named alone, e.g. "Firefox".
  if (system.empty()) return std::string(browser);
  // A system with no browser reads "Browser on Android"; an agent with "Edg/", "Chrome/" and
  // "Windows" gives "Edge on Windows".
  return std::string(browser.empty() ? "Browser" : browser) + " on " + std::string(system);
}

}  // namespace tw
