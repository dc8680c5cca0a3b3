/*
 * Reads the token endpoint's JSON reply into a TokenResponse, refusing duplicate top-level members
 * and requiring a string access_token.
 */
#include "google/token_response.h"

#include "json_reply.h"

namespace tomewright::google {

Result<TokenResponse> read_token_response(std::string_view body) {
  auto record = read_json_reply(body, true);
  if (!record) return Failure{record.failure()};
  const auto& fields = record.value();
  auto access = required_text(fields, "access_token");
  if (!access) return Failure{access.failure()};
  TokenResponse response;
  response.access_token = std::move(access.value());
  if (const auto found = fields.find("expires_in"); found != fields.end()) {
    // An unsigned check turns away -5 or 3.5 instead of wrapping them into a huge lifetime; a
    // missing member keeps the default.
    if (!found->is_number_unsigned()) {
      return Failure{"invalid type for `expires_in`: expected whole seconds, not negative"};
    }
    response.expires_in = found->get<std::uint64_t>();
  }
  if (fields.contains("refresh_token")) {
    auto refresh = required_text(fields, "refresh_token");
    if (!refresh) return Failure{refresh.failure()};
    response.refresh_token = std::move(refresh.value());
  }
  return response;
}

}  // namespace tomewright::google
