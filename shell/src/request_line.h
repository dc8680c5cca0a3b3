// Taking the query out of an HTTP request line.
#pragma once

#include <string_view>

namespace tomewright {

// The part after the first "?" of the request target, the target being the
// second word of the line (words split at runs of Unicode white space).
// Empty when the line has no target or the target has no "?".
// `line` must be valid UTF-8.
std::string_view request_query(std::string_view line);

}  // namespace tomewright
