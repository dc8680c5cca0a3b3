#pragma once
// One HTTP request and its answer as routes see them: plain strings, no types
// of the HTTP library, so routes and tests do not depend on it.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tw::http {

using Headers = std::vector<std::pair<std::string, std::string>>;

// Case-insensitive header lookup; empty when absent.
std::string header_value(const Headers& headers, std::string_view name);

struct HttpRequest {
  std::string method;   // "GET", "POST", ...
  std::string path;     // the target before any '?', still percent-encoded
  std::string query;    // after the '?', without it
  Headers headers;
  std::string body;
  std::string remote_address;         // the TCP peer
  std::vector<std::string> captures;  // [0] the whole path, then the route's groups
  std::any admitted;                  // what the route's judge of heads learned, if it has one

  std::string header(std::string_view name) const { return header_value(headers, name); }
};

// Where an answer that stays open sends its bytes; safe from any thread.
class StreamSink {
 public:
  virtual ~StreamSink() = default;
  // Queues bytes for the client; a client that takes too long is let go.
  virtual void push(std::string bytes) = 0;
  // Sends what is queued, then ends the answer and the connection.
  virtual void end() = 0;
};

// Starts feeding an event stream (text/event-stream) once its head has gone out, on a worker (it
// may read the database). What it returns is held while the answer is open,
// and dropped, on any thread, when either side ends it.
using StreamOpener = std::function<std::shared_ptr<void>(std::shared_ptr<StreamSink> sink)>;

struct HttpResponse {
  int status = 200;
  Headers headers;
  std::string body;
  // When set (with status 200), the answer is an event stream with no end of
  // its own: the body is ignored, the opener feeds it, and the server adds a
  // comment line whenever it has been quiet for a while.
  StreamOpener stream;

  void set_header(std::string name, std::string value);
  void set_content(std::string content, std::string content_type);
};

}  // namespace tw::http
