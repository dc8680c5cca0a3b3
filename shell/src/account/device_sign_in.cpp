/*
 * Talks to the service's device sign-in endpoints. Starting asks for a code and a poll secret and
 * hands the page only the four fields it checked; each poll asks whether another device has
 * approved the request. Both post a JSON body through the shared HTTP client and read the reply as
 * JSON. The page keeps the poll secret between calls, and a poll that finds approval writes the
 * token to the secret store before returning it.
 */
#include "account/device_sign_in.h"

#include "http_post.h"
#include "json_reply.h"

namespace tomewright::account {

namespace {

// The poll secret is a token of the service's own making; anything longer is no answer of its.
constexpr std::size_t longest_poll = 256;

Result<nlohmann::json> post_json(const AccountConfig& config, const char* path, const nlohmann::json& body) {
  auto reply = http_post({config.base + path, "application/json; charset=utf-8",
                          body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                          config.allow_plain_http});
  if (!reply) return Failure{reply.failure()};
  // Failure texts pass through without a prefix, so a caller can match an exact status text.
  return read_json_reply(reply.value().body, false);
}

bool is_text(const nlohmann::json& record, const char* field) {
  // A field that is present but holds an empty string counts as missing.
  return record.contains(field) && record[field].is_string() && !record[field].get<std::string>().empty();
}

}  // namespace

Result<nlohmann::json> start_device_request(const AccountConfig& config) {
  auto answer = post_json(config, "/api/auth/device/desktop/start", nlohmann::json::object());
  if (!answer) return Failure{"sign-in failed: " + answer.failure()};
  const auto& record = answer.value();
  if (!is_text(record, "code") || !is_text(record, "poll") || !is_text(record, "description") ||
      !record.contains("expires") || !record["expires"].is_number_integer())
    return Failure{"sign-in failed: the service's answer lacks the code"};
  // Only the checked fields are copied out, so nothing else in the service's answer reaches the
  // page.
  return nlohmann::json{{"code", record["code"]},
                        {"poll", record["poll"]},
                        {"description", record["description"]},
                        {"expires", record["expires"]}};
}

Result<std::optional<std::string>> poll_device_request(const AccountConfig& config, const SecretStore& store,
                                                       const std::string& poll) {
  // Refused before any request, with the same answer a 410 from the service gets, so the page
  // handles both cases alike.
  if (poll.empty() || poll.size() > longest_poll) return Failure{"expired"};
  auto answer = post_json(config, "/api/auth/device/desktop/poll", {{"poll", poll}});
  if (!answer) {
    // This exact failure text is matched; any other status or transport error becomes a sign-in
    // failure.
    if (answer.failure() == "http status: 410") return Failure{"expired"};
    return Failure{"sign-in failed: " + answer.failure()};
  }
  const auto& record = answer.value();
  // Anything but a literal true, including a missing field or the string "true", means the request
  // is still waiting.
  if (!record.contains("approved") || record["approved"] != true) return std::optional<std::string>();
  auto token = required_text(record, "token");
  if (!token) return Failure{token.failure()};
  // A token that could not be kept is not handed out.
  if (auto kept = store.set(store_key, token.value()); !kept) return Failure{kept.failure()};
  return std::optional<std::string>(token.value());
}

}  // namespace tomewright::account
