// One blocking HTTPS POST, for the sign-in commands on their worker threads.
#pragma once

#include <cstddef>
#include <string>

#include "result.h"

namespace tomewright {

// Replies are small JSON records; a bigger body is refused, not read on.
inline constexpr std::size_t max_reply_bytes = 10 << 20;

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
};

// Sends the request with certificate verification and no time-out of its
// own. The failure text is the HTTP client's ("http status: 400" for a
// refusal, the transport's text when no answer came).
Result<HttpReply> http_post(const HttpPost& request);

}  // namespace tomewright
