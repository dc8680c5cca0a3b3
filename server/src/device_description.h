#pragma once
#include <string>
#include <string_view>

namespace tw {

// What a writer recognises a device by in the list of signed-in devices:
// "Chrome on Linux", "Safari on iPhone", "Tomewright desktop". Built from a
// few known words of the User-Agent only, so nothing a client sends is ever
// shown as it came.
std::string describe_device(std::string_view user_agent, bool desktop_token);

}  // namespace tw
