// Hands web, mail and telephone addresses to the desktop's default handler.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "result.h"

namespace tomewright {

struct Opened {};

// Only "http", "https", "mailto" and "tel" addresses ever leave the program.
bool is_openable_url(std::string_view url);

// The address as it may leave the program: a "mailto:" address loses its
// attach and attachment fields, which some mail programs honour by attaching
// a local file the page named.
std::string outgoing_url(std::string_view url);

// Opens `outgoing_url(url)` with the default handler; the failure text says why not.
Result<Opened> open_url(const std::string& url);

// How the sign-ins reach the browser: `open_url`, or a stand-in in tests.
using OpenUrl = std::function<Result<Opened>(const std::string& url)>;

}  // namespace tomewright
