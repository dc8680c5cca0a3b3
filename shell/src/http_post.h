// One blocking HTTPS POST, for the sign-in commands on their worker threads.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "result.h"

namespace tomewright {

// Replies are small JSON records; a bigger body is refused, not read on.
inline constexpr std::size_t max_reply_bytes = 10 << 20;

// How long a request may wait. A token service that accepts the connection
// and then says nothing, or answers a byte at a time, would otherwise hold a
// worker thread (and, with enough of them, every sign-in) for ever.
struct HttpLimits {
  // Connecting, and each wait for the next bytes of the answer: a healthy
  // service answers a token request in well under a second.
  std::chrono::seconds idle{20};
  // The whole exchange, however steadily the bytes trickle in.
  std::chrono::seconds whole{60};
};

struct HttpReply {
  unsigned status = 0;
  std::string body;
};

struct HttpPost {
  std::string url;
  std::string content_type;
  std::string body;
  // Only tests, talking to a fake on 127.0.0.1, may send in the clear.
  bool allow_plain_http = false;
  HttpLimits limits{};
};

// Sends the request with certificate verification within `limits`. The
// failure text is the HTTP client's ("http status: 400" for a refusal, the
// transport's text when no answer came, or which time-out ran out).
Result<HttpReply> http_post(const HttpPost& request);

}  // namespace tomewright
