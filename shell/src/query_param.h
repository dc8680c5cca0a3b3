// Reading one parameter out of the query of a redirect address.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tomewright {

// The percent-decoded value of the first `name=` piece whose value decodes to
// valid UTF-8. Names compare byte for byte, undecoded; "+" stays "+".
std::optional<std::string> query_param(std::string_view query, std::string_view name);

}  // namespace tomewright
