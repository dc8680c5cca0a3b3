// Google's answer from its token endpoint.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "result.h"

namespace tomewright::google {

inline constexpr std::uint64_t default_lifetime_seconds = 3600;

struct TokenResponse {
  std::string access_token;
  std::uint64_t expires_in = default_lifetime_seconds;  // when the reply had none
  std::optional<std::string> refresh_token;             // sent with the first grant
};

// Other members are ignored; one given twice is an error.
Result<TokenResponse> read_token_response(std::string_view body);

}  // namespace tomewright::google
