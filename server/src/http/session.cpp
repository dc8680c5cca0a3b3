#include "http/session.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <malloc.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <algorithm>
#include <strings.h>

#include "client_address.h"
#include "http/limits.h"

namespace tw::http {
namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
namespace asio = boost::asio;
using Clock = std::chrono::steady_clock;

namespace {

// After refusing a body, what the client still sends is read and dropped for
// a moment, so the refusal is not lost to a reset of the connection.
constexpr std::chrono::seconds linger_time{1};
constexpr std::size_t linger_bytes = 1024 * 1024;
constexpr std::size_t trim_after_bytes = 1024 * 1024;

bool is_identity(std::string_view coding) {
  return coding.empty() || (coding.size() == 8 && strncasecmp(coding.data(), "identity", 8) == 0);
}

bool is_chunked_only(std::string_view coding) {
  return coding.empty() || (coding.size() == 7 && strncasecmp(coding.data(), "chunked", 7) == 0);
}

// The request's line and headers as routes see them; the body comes later.
template <class Message>
void fill_head(const Message& message, const std::string& remote_address, HttpRequest& request) {
  request.method = std::string(message.method_string());
  std::string target(message.target());
  auto question = target.find('?');
  request.path = target.substr(0, question);
  if (question != std::string::npos) request.query = target.substr(question + 1);
  for (const auto& field : message) request.headers.emplace_back(field.name_string(), field.value());
  request.remote_address = remote_address;
}

}  // namespace

Session::Session(asio::ip::tcp::socket socket, SessionShared& shared, ConnectionRegistry::Ticket ticket)
    : stream_(std::move(socket)), shared_(shared), ticket_(std::move(ticket)), buffer_(max_read_buffer) {
  beast::error_code ec;
  auto peer = stream_.socket().remote_endpoint(ec);
  if (!ec) remote_address_ = peer.address().to_string();
}

void Session::start() {
  ticket_.watch(weak_from_this());
  asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->read_head(); });
}

void Session::close_soon() {
  asio::post(stream_.get_executor(), [self = shared_from_this()] {
    self->stopping_ = true;
    if (self->stream_state_) return self->close();
    // A request in a handler or an answer being written finishes first.
    if (self->step_ == Step::reading) self->close();
  });
}

void Session::read_head() {
  if (stopping_) return close();
  step_ = Step::reading;
  idle_ = true;
  head_only_ = false;
  parser_.emplace();
  parser_->header_limit(max_header_bytes);
  // The route's own limit is set once the head says which route it is.
  parser_->body_limit(boost::none);
  body_received_ = 0;
  // A kept-alive connection's next request arrives at once or not at all.
  stream_.expires_after(first_request_ || buffer_.size() > 0 ? head_deadline : keep_alive_idle);
  bhttp::async_read_header(stream_, buffer_, *parser_,
                           [self = shared_from_this()](beast::error_code ec, std::size_t) { self->on_head(ec); });
}

void Session::on_head(beast::error_code ec) {
  first_request_ = false;
  idle_ = false;
  if (ec == bhttp::error::header_limit) return refuse(431, "request head too large");
  if (ec == bhttp::error::body_limit) return refuse(413, "body too large");
  if (ec) {
    // Timeouts, closed connections and aborts end quietly; a malformed head
    // gets its 400.
    bool malformed = ec.category() == bhttp::make_error_code(bhttp::error::bad_target).category() &&
                     ec != bhttp::error::end_of_stream && ec != bhttp::error::partial_message;
    return malformed ? refuse(400, "malformed request") : close();
  }
  const auto& head = parser_->get();
  if (!is_identity(head[bhttp::field::content_encoding])) return refuse(415, "content encodings are not accepted");
  if (!is_chunked_only(head[bhttp::field::transfer_encoding])) return refuse(415, "only chunked transfer is accepted");
  head_only_ = head.method() == bhttp::verb::head;
  client_ = client_bucket(remote_address_, std::string(head["X-Forwarded-For"]), shared_.trust_proxy);
  holder_.clear();
  admitted_.reset();
  if (shared_.requests) {
    auto place = shared_.requests->admit(client_);
    if (!place) return refuse(503, "too many requests from one address");
    request_place_.emplace(std::move(*place));
  }
  match_ = shared_.router.find(std::string(head.method_string()), std::string(head.target().substr(0, head.target().find('?'))));
  std::size_t limit = Router::body_limit(match_);
  if (parser_->is_done()) return run_handler();
  auto length = parser_->content_length();
  if (length && *length > limit) return refuse(413, "body too large");
  parser_->body_limit(limit);
  // Bodies as small as any route's are read at once; only larger ones wait for the route's word.
  if (Router::judges_heads(match_) && (!length || *length > default_body_limit)) return admit_head();
  accept_body();
}

void Session::admit_head() {
  // Large bodies are read only for those the route would serve: a stranger's
  // upload never takes room from the writers' shared body budget.
  step_ = Step::handling;
  auto head = std::make_shared<HttpRequest>();
  fill_head(parser_->get(), remote_address_, *head);
  asio::post(shared_.workers, [self = shared_from_this(), head] {
    auto admission = self->shared_.router.admit(*head, self->match_);
    asio::post(self->stream_.get_executor(), [self, admission = std::move(admission)]() mutable {
      if (admission.refusal) return self->write(std::move(*admission.refusal), false);
      if (self->stopping_) return self->close();
      self->holder_ = std::move(admission.holder);
      self->admitted_ = std::move(admission.admitted);
      self->step_ = Step::reading;
      self->accept_body();
    });
  });
}

void Session::accept_body() {
  const auto& head = parser_->get();
  auto length = parser_->content_length();
  std::size_t limit = Router::body_limit(match_);
  std::size_t reserve = length ? static_cast<std::size_t>(*length) : limit;
  auto place = shared_.bodies.reserve(reserve, client_, holder_);
  if (!place) return refuse(503, "busy, try again");
  body_ = std::move(*place);
  body_started_ = Clock::now();
  // A client that waits for leave to send its body (curl does, for large
  // ones) gets it now that the head has passed every check.
  if (strcasecmp(std::string(head[bhttp::field::expect]).c_str(), "100-continue") == 0) {
    stream_.expires_after(write_deadline);
    auto leave = std::make_shared<bhttp::response<bhttp::empty_body>>(bhttp::status::continue_, 11);
    bhttp::async_write(stream_, *leave, [self = shared_from_this(), leave](beast::error_code ec, std::size_t) {
      if (ec) return self->close();
      self->read_body();
    });
    return;
  }
  read_body();
}

void Session::read_body() {
  // The deadline moves on with every byte: a body arriving slower than the
  // minimum rate runs out of time, one at that rate never does. Bytes past
  // the first MiB earn less time.
  std::size_t slow = std::min(body_received_, slow_body_bytes);
  auto earned = std::chrono::milliseconds(slow * 1000 / min_body_bytes_per_second +
                                          (body_received_ - slow) * 1000 / min_large_body_bytes_per_second);
  stream_.expires_at(body_started_ + body_grace + earned);
  bhttp::async_read_some(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code ec, std::size_t bytes) { self->on_body(ec, bytes); });
}

void Session::on_body(beast::error_code ec, std::size_t bytes) {
  body_received_ += bytes;
  if (ec == bhttp::error::body_limit) return refuse(413, "body too large");
  if (ec) return close();
  if (!parser_->is_done()) return read_body();
  run_handler();
}

void Session::run_handler() {
  step_ = Step::handling;
  stream_.expires_never();
  auto message = parser_->release();
  auto request = std::make_shared<HttpRequest>();
  fill_head(message, remote_address_, *request);
  request->body = std::move(message.body());
  request->admitted = std::move(admitted_);
  // Routes answer a HEAD as the GET it stands for; only the head goes out.
  if (head_only_) request->method = "GET";
  bool keep_alive = message.keep_alive();
  // The handler may block on the database: it runs on a worker, and its answer
  // comes back to this connection's strand.
  asio::post(shared_.workers, [self = shared_from_this(), request, keep_alive] {
    HttpResponse response = self->shared_.router.handle(*request, self->match_);
    asio::post(self->stream_.get_executor(), [self, response = std::move(response), keep_alive]() mutable {
      self->give_back_body();
      self->write(std::move(response), keep_alive && !self->stopping_);
    });
  });
}

void Session::refuse(int status, const std::string& message) {
  give_back_body();
  write(error_response(status, message), false);
}

void Session::write(HttpResponse response, bool keep_alive) {
  if (response.stream && response.status == 200 && !head_only_ && !stopping_) return open_stream(std::move(response));
  step_ = Step::writing;
  auto answer = std::make_unique<Answer>(static_cast<bhttp::status>(response.status), 11);
  for (auto& [name, value] : response.headers) answer->insert(name, value);
  answer->body() = std::move(response.body);
  answer->keep_alive(keep_alive);
  answer->prepare_payload();
  // The length stays that of the GET's body, which a HEAD's answer never
  // carries: bytes after the head would be read as the next answer.
  if (head_only_) answer->body().clear();
  answer_ = std::move(answer);
  serializer_ = std::make_unique<Serializer>(*answer_);
  serializer_->limit(write_step_bytes);
  write_started_ = Clock::now();
  written_ = 0;
  write_step(keep_alive);
}

void Session::write_step(bool keep_alive) {
  // The client must have taken at least the minimum rate's worth of bytes
  // since the grace period ended: a slow link passes, a stalled reader does not.
  auto earned = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(double(written_ + write_step_bytes) / shared_.answer_pace.min_bytes_per_second));
  stream_.expires_at(write_started_ + shared_.answer_pace.grace + earned);
  bhttp::async_write_some(stream_, *serializer_,
                          [self = shared_from_this(), keep_alive](beast::error_code ec, std::size_t bytes) {
                            self->written_ += bytes;
                            if (!ec && !self->serializer_->is_done()) return self->write_step(keep_alive);
                            self->on_write(ec, keep_alive);
                          });
}

void Session::on_write(beast::error_code ec, bool keep_alive) {
  serializer_.reset();
  answer_.reset();
  request_place_.reset();
  // glibc keeps what a worker freed in that thread's arena for its next use;
  // after a large answer (a page of a book, its JSON and its rows) that is
  // megabytes per thread, held for good. Giving it back costs a walk of the
  // heap, so it runs on a worker and only after large answers.
  if (written_ > trim_after_bytes) asio::post(shared_.workers, [] { malloc_trim(0); });
  if (ec) return close();
  if (keep_alive && !stopping_) return read_head();
  linger();
}

void Session::linger() {
  step_ = Step::closing;
  beast::error_code ignored;
  stream_.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
  if (stopping_) return close();
  stream_.expires_after(linger_time);
  scratch_ = std::make_unique<std::array<char, 16 * 1024>>();
  lingered_ = 0;
  drain({}, 0);
}

void Session::drain(beast::error_code ec, std::size_t bytes) {
  lingered_ += bytes;
  if (ec || lingered_ > linger_bytes) return close();
  stream_.async_read_some(asio::buffer(*scratch_), [self = shared_from_this()](beast::error_code ec, std::size_t bytes) {
    self->drain(ec, bytes);
  });
}

void Session::close() {
  step_ = Step::closing;
  give_back_body();
  request_place_.reset();
  if (stream_state_) {
    // The feed is let go on this strand; the timers' handlers end with the socket.
    stream_state_->feed.reset();
    stream_state_->heartbeat.cancel();
    stream_state_->lifetime.cancel();
  }
  beast::error_code ignored;
  stream_.socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  stream_.socket().close(ignored);
}

void Session::give_back_body() {
  body_.give_back();
}

void Session::open_stream(HttpResponse response) {
  step_ = Step::writing;
  // What the head and body reading held is given back: an open stream costs
  // little more than its socket, and a process holds thousands.
  parser_.reset();
  buffer_.clear();
  buffer_.shrink_to_fit();
  match_ = {};
  stream_state_ = std::make_unique<Stream>(stream_.get_executor());
  // The head goes out by hand: the body is chunked and never ends by itself.
  std::string head = "HTTP/1.1 200 OK\r\n";
  for (auto& [name, value] : response.headers) {
    if (strcasecmp(name.c_str(), "Content-Length") == 0) continue;
    head += name + ": " + value + "\r\n";
  }
  head += "Transfer-Encoding: chunked\r\n\r\n";
  stream_state_->queued = std::move(head);
  // A stream's socket is dead once a minute passes without the client
  // acknowledging what was sent (a vanished laptop, a half-open NAT entry).
  int unacknowledged_ms = 60'000;
  setsockopt(stream_.socket().native_handle(), IPPROTO_TCP, TCP_USER_TIMEOUT, &unacknowledged_ms, sizeof unacknowledged_ms);
  send_queued();
  watch_client();
  beat();
  stream_state_->lifetime.expires_after(stream_lifetime);
  stream_state_->lifetime.async_wait([self = shared_from_this()](beast::error_code ec) {
    if (!ec) self->end();
  });
  // The feed may read the database: it starts on a worker.
  asio::post(shared_.workers, [self = shared_from_this(), opener = std::move(response.stream)] {
    std::shared_ptr<void> feed;
    try {
      feed = opener(self);
    } catch (...) {
      feed.reset();
    }
    asio::post(self->stream_.get_executor(), [self, feed = std::move(feed)]() mutable {
      if (!feed || self->step_ == Step::closing) return self->close();
      self->stream_state_->feed = std::move(feed);
    });
  });
}

void Session::push(std::string bytes) {
  asio::post(stream_.get_executor(), [self = shared_from_this(), bytes = std::move(bytes)] {
    if (!self->stream_state_ || self->step_ == Step::closing || self->stream_state_->ending) return;
    self->queue_chunk(bytes);
    self->send_queued();
  });
}

void Session::end() {
  asio::post(stream_.get_executor(), [self = shared_from_this()] {
    if (!self->stream_state_ || self->step_ == Step::closing || self->stream_state_->ending) return;
    self->stream_state_->ending = true;
    self->stream_state_->queued += "0\r\n\r\n";
    self->send_queued();
  });
}

void Session::queue_chunk(std::string_view bytes) {
  if (bytes.empty()) return;
  char size[20];
  std::snprintf(size, sizeof size, "%zx\r\n", bytes.size());
  auto& queued = stream_state_->queued;
  queued += size;
  queued += bytes;
  queued += "\r\n";
  if (queued.size() > max_stream_backlog) close();
}

void Session::send_queued() {
  auto& s = *stream_state_;
  if (s.writing || step_ == Step::closing) return;
  if (s.queued.empty()) {
    if (s.ending) close();
    return;
  }
  s.writing = true;
  s.sending.swap(s.queued);
  s.queued.clear();
  stream_.expires_after(write_deadline);
  asio::async_write(stream_, asio::buffer(s.sending), [self = shared_from_this()](beast::error_code ec, std::size_t) {
    auto& s = *self->stream_state_;
    s.writing = false;
    s.sending.clear();
    s.sending.shrink_to_fit();
    if (ec) return self->close();
    self->send_queued();
  });
}

void Session::watch_client() {
  // A client has nothing to say on an event stream: anything it sends, and
  // the end of its side, ends the stream. Read on the bare socket, so the
  // write deadlines do not touch this wait.
  auto& s = *stream_state_;
  stream_.socket().async_read_some(asio::buffer(s.probe), [self = shared_from_this()](beast::error_code, std::size_t) {
    self->close();
  });
}

void Session::beat() {
  auto& s = *stream_state_;
  s.heartbeat.expires_after(stream_heartbeat);
  s.heartbeat.async_wait([self = shared_from_this()](beast::error_code ec) {
    if (ec || self->step_ == Step::closing) return;
    auto& s = *self->stream_state_;
    if (!s.ending) {
      self->queue_chunk(":\n\n");
      self->send_queued();
    }
    self->beat();
  });
}

}  // namespace tw::http
