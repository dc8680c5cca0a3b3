// GET /api/events[?since=N]: the signed-in account's changes as server-sent
// events (change_feed.h), for as long as the device keeps the stream open.
#include "routes.h"

#include <charconv>

#include "api_error.h"
#include "change_feed.h"

namespace tw {
namespace {

// The device's cursor, from "since=N" in the query; absent when not given.
std::optional<std::int64_t> since_of(const std::string& query) {
  std::size_t at = 0;
  while (at <= query.size()) {
    std::size_t end = query.find('&', at);
    if (end == std::string::npos) end = query.size();
    std::string_view part(query.data() + at, end - at);
    if (part.rfind("since=", 0) == 0) {
      std::string_view digits = part.substr(6);
      std::int64_t value = 0;
      auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
      if (error != std::errc() || stop != digits.data() + digits.size() || value < 0)
        throw ApiError(400, "since must be a number");
      return value;
    }
    at = end + 1;
  }
  return std::nullopt;
}

}  // namespace

void add_event_routes(http::Router& router, Services& services) {
  http::Handler open = api_route(services, [](ApiCall& call) {
    const SignedIn& user = call.signed_in();
    std::optional<std::int64_t> since = since_of(call.request.query);
    call.response.stream = [feed = call.services.changes, account_id = user.account_id,
                            since](std::shared_ptr<http::StreamSink> sink) {
      return feed->open(account_id, since, sink);
    };
    return json::object();
  });
  router.get("/api/events", [open = std::move(open)](const http::HttpRequest& request) {
    http::HttpResponse response = open(request);
    if (response.status == 200 && response.stream) {
      response.body.clear();
      response.set_header("Content-Type", "text/event-stream");
      // Proxies that hold answers back until they end (nginx does) pass each event on at once.
      response.set_header("X-Accel-Buffering", "no");
    }
    return response;
  });
}

}  // namespace tw
