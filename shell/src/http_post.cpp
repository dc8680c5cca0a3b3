#include "http_post.h"

#include <libsoup/soup.h>

#include "glib_error.h"
#include "glib_ptr.h"
#include "request_deadline.h"

namespace tomewright {

namespace {

std::string seconds_text(std::chrono::seconds limit) { return std::to_string(limit.count()) + " s"; }

// The transport's own text, except for the two waits that ran out, which it
// words vaguely ("Operation was cancelled", "Socket I/O timed out").
Failure transport_failure(const GError* error, const HttpLimits& limits, const RequestDeadline& deadline,
                          const char* fallback) {
  if (deadline.passed()) return Failure{"no complete answer within " + seconds_text(limits.whole)};
  if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT)) {
    return Failure{"the server was silent for " + seconds_text(limits.idle)};
  }
  return glib_failure(error, fallback);
}

Result<std::string> read_bounded(GInputStream* stream, const HttpLimits& limits, const RequestDeadline& deadline) {
  std::string body;
  char buffer[16384];
  for (;;) {
    g_autoptr(GError) error = nullptr;
    const gssize got = g_input_stream_read(stream, buffer, sizeof buffer, deadline.cancellable(), &error);
    if (got < 0) return transport_failure(error, limits, deadline, "the reply could not be read");
    if (got == 0) return body;
    body.append(buffer, static_cast<std::size_t>(got));
    if (body.size() > max_reply_bytes) return Failure{"reply body larger than 10 MiB"};
  }
}

}  // namespace

Result<HttpReply> http_post(const HttpPost& request) {
  g_autoptr(GUri) uri = g_uri_parse(request.url.c_str(), static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS), nullptr);
  const char* scheme = uri ? g_uri_get_scheme(uri) : nullptr;
  if (!scheme) return Failure{"invalid address: " + request.url};
  const std::string_view scheme_text(scheme);
  if (scheme_text != "https" && !(request.allow_plain_http && scheme_text == "http")) {
    return Failure{"refusing to send over " + std::string(scheme_text) + ": only https is allowed"};
  }

  // A session per call: each call runs on its own worker thread. The
  // session's defaults verify certificates against the system's trust store.
  // Its I/O time-out covers connecting and every wait for bytes; the deadline
  // covers an answer that keeps coming a little at a time.
  const auto idle_seconds = static_cast<guint>(request.limits.idle.count());
  GObjectPtr<SoupSession> session(
      soup_session_new_with_options("timeout", idle_seconds, "idle-timeout", idle_seconds, nullptr));
  const RequestDeadline deadline(request.limits.whole);
  GObjectPtr<SoupMessage> message(soup_message_new_from_uri(SOUP_METHOD_POST, uri));
  g_autoptr(GBytes) body = g_bytes_new(request.body.data(), request.body.size());
  soup_message_set_request_body_from_bytes(message.get(), request.content_type.c_str(), body);
  soup_message_headers_replace(soup_message_get_request_headers(message.get()), "Accept", "application/json");

  g_autoptr(GError) error = nullptr;
  GObjectPtr<GInputStream> stream(soup_session_send(session.get(), message.get(), deadline.cancellable(), &error));
  if (!stream) return transport_failure(error, request.limits, deadline, "the request could not be sent");
  const unsigned status = soup_message_get_status(message.get());
  if (status >= 400) return Failure{"http status: " + std::to_string(status)};
  auto read = read_bounded(stream.get(), request.limits, deadline);
  if (!read) return Failure{read.failure()};
  return HttpReply{status, std::move(read.value())};
}

}  // namespace tomewright
