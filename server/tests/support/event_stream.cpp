/*
 * EventStream writes one raw GET to /api/events with the device's credentials, waits up to 30
 * seconds for the response head, and marks the stream ended on a non-200 answer. next decodes
 * chunked transfer into text_, splits it into blank-line-separated server-sent events, counts
 * comment-only blocks as heartbeats and returns the first real event with its data parsed as JSON.
 * The named next skips other events and ended_within drains until the end; ended_ is set on a
 * failed send, a failed read, a non-200 head or the zero-size chunk.
 */
#include "event_stream.h"

#include <cstdlib>

#include "test_service.h"

namespace tw::test {

EventStream::EventStream(int port, const Device& device, const std::string& query) : connection_(port) {
  std::string request = "GET /api/events" + (query.empty() ? "" : "?" + query) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  if (!device.bearer.empty()) request += "Authorization: Bearer " + device.bearer + "\r\n";
  else if (!device.cookie.empty()) request += "Cookie: " + std::string(test_cookie_name) + "=" + device.cookie + "\r\n";
  if (!device.forwarded_for.empty()) request += "X-Forwarded-For: " + device.forwarded_for + "\r\n";
  // Unlike Device::send, Origin goes only with a bearer token, so cookie-authenticated streams
  // send none.
  if (!device.bearer.empty() && !device.origin.empty()) request += "Origin: " + device.origin + "\r\n";
  request += "Accept: text/event-stream\r\n\r\n";
  if (!connection_.send(request)) {
    ended_ = true;
    return;
  }
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Reading stops once the head is complete, or when more returns false because of a failed read
  // or a read that brought nothing.
  while (raw_.find("\r\n\r\n") == std::string::npos && more(until)) {
  }
  auto end = raw_.find("\r\n\r\n");
  // If the head never arrives, status_ keeps its initial value and ended_ stays unset.
  if (end == std::string::npos) return;
  head_ = raw_.substr(0, end + 4);
  raw_.erase(0, end + 4);
  status_ = RawConnection::status_of(head_);
  // A plain answer (an error) is not a stream.
  if (status_ != 200) ended_ = true;
}

bool EventStream::more(std::chrono::steady_clock::time_point until) {
  if (ended_) return false;
  auto got = connection_.read_some(until);
  if (!got) {
    ended_ = true;
    return false;
  }
  raw_ += *got;
  return !got->empty();
}

std::optional<StreamEvent> EventStream::next(std::chrono::seconds limit) {
  auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // Chunks: size in hex, CRLF, bytes, CRLF; size 0 ends the answer.
    for (;;) {
      auto line = raw_.find("\r\n");
      if (line == std::string::npos) break;
      // strtoul reads the hex size and stops at the CR, so "1a\r\n" gives 26 bytes.
      std::size_t size = std::strtoul(raw_.c_str(), nullptr, 16);
      if (size == 0) {
        ended_ = true;
        raw_.clear();
        break;
      }
      if (raw_.size() < line + 2 + size + 2) break;
      text_ += raw_.substr(line + 2, size);
      // text_ is consumed as events are parsed, while seen_ keeps every decoded byte.
      seen_ += raw_.substr(line + 2, size);
      raw_.erase(0, line + 2 + size + 2);
    }
    // Events end with a blank line.
    for (auto end = text_.find("\n\n"); end != std::string::npos; end = text_.find("\n\n")) {
      std::string block = text_.substr(0, end);
      text_.erase(0, end + 2);
      StreamEvent event;
      std::string data;
      std::size_t at = 0;
      bool comment_only = true;
      // Using <= reads the last field even without a trailing newline: for "a", stop is 1 and at
      // becomes 2.
      while (at <= block.size()) {
        std::size_t stop = block.find('\n', at);
        if (stop == std::string::npos) stop = block.size();
        std::string field = block.substr(at, stop - at);
        at = stop + 1;
        // Lines starting with ':' are comments; only "event: " and "data: " with the space are
        // read, and several data lines join with no separator.
        if (field.rfind(":", 0) == 0) continue;
        comment_only = false;
        if (field.rfind("event: ", 0) == 0) event.name = field.substr(7);
        else if (field.rfind("data: ", 0) == 0) data += field.substr(6);
      }
      if (comment_only) {
        ++heartbeats_;
        continue;
      }
      event.data = json::parse(data, nullptr, false);
      return event;
    }
    // After every complete event is used, more is read, and it gives up at the end of the stream
    // or when a read brings nothing.
    if (ended_ || !more(until)) return std::nullopt;
  }
}

std::optional<StreamEvent> EventStream::next(const std::string& name, std::chrono::seconds limit) {
  auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    // duration_cast truncates, so the added second keeps the limit from dropping to zero: 2.7 s
    // left becomes 2 + 1 = 3 s.
    auto left = std::chrono::duration_cast<std::chrono::seconds>(until - std::chrono::steady_clock::now()) + std::chrono::seconds(1);
    auto event = next(left);
    if (!event) return std::nullopt;
    if (event->name == name) return event;
  }
  return std::nullopt;
}

bool EventStream::ended_within(std::chrono::seconds limit) {
  auto until = std::chrono::steady_clock::now() + limit;
  while (!ended_) {
    // Events are read and thrown away, each call given only the time left; a nullopt from next, at
    // the end or on a quiet read, stops the loop.
    if (!next(std::chrono::duration_cast<std::chrono::seconds>(until - std::chrono::steady_clock::now()))) break;
  }
  return ended_;
}

}  // namespace tw::test
