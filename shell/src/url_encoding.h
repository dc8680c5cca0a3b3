// The two percent-encodings the sign-ins write.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tomewright {

// For a query of an address: everything but A-Z, a-z, 0-9, "-", ".", "_" and
// "~" as "%" and two upper-case hexadecimal digits.
std::string uri_encode(std::string_view text);

// application/x-www-form-urlencoded: A-Z, a-z, 0-9, "*", "-", ".", "_"
// unchanged, a space as "+", every other byte escaped.
std::string form_encode(std::string_view text);

using FormPairs = std::vector<std::pair<std::string, std::string>>;

// The pairs as name=value, joined with "&" in their order.
std::string form_body(const FormPairs& pairs);

}  // namespace tomewright
