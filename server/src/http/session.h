#pragma once
// One client connection: head (within a deadline and a size limit), the
// route's body limit, the body (at a minimum rate), the handler on the worker
// pool, the answer, then the next request or the end. Every step runs on the
// connection's strand; the session lives while one of its operations is pending.
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <any>
#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

#include "http/body_budget.h"
#include "http/connection_registry.h"
#include "http/limits.h"
#include "http/router.h"

namespace tw::http {

// What all sessions of one server share.
struct SessionShared {
  const Router& router;
  boost::asio::thread_pool& workers;
  BodyBudget& bodies;
  // Behind a trusted proxy a request's client is the one it names, and each
  // request in hand (not each connection of the proxy) holds a place of its
  // client's here; none when not behind a proxy.
  bool trust_proxy;
  ConnectionRegistry* requests;
  AnswerPace answer_pace;
};

class Session : public Closable, public StreamSink, public std::enable_shared_from_this<Session> {
 public:
  Session(boost::asio::ip::tcp::socket socket, SessionShared& shared, ConnectionRegistry::Ticket ticket);
  void start();
  void close_soon() override;
  bool idle() const override { return idle_; }
  void push(std::string bytes) override;
  void end() override;

 private:
  using Parser = boost::beast::http::request_parser<boost::beast::http::string_body>;
  enum class Step { reading, handling, writing, closing };

  void read_head();
  void on_head(boost::beast::error_code ec);
  // A route that judges heads sees this one before its body is read.
  void admit_head();
  void accept_body();
  void read_body();
  void on_body(boost::beast::error_code ec, std::size_t bytes);
  void run_handler();
  // Answers without reading the body; the connection closes after it.
  void refuse(int status, const std::string& message);
  void write(HttpResponse response, bool keep_alive);
  // One step of the answer's write, under a deadline that grows with what was sent.
  void write_step(bool keep_alive);
  void on_write(boost::beast::error_code ec, bool keep_alive);
  void linger();
  void drain(boost::beast::error_code ec, std::size_t bytes);
  void close();
  void give_back_body();
  // An event stream: the head, then chunks as they are pushed, until either
  // side ends it.
  void open_stream(HttpResponse response);
  void queue_chunk(std::string_view bytes);
  void send_queued();
  void watch_client();
  void beat();

  boost::beast::tcp_stream stream_;
  SessionShared& shared_;
  ConnectionRegistry::Ticket ticket_;
  std::optional<ConnectionRegistry::Ticket> request_place_;  // behind a proxy, while a request is in hand
  std::atomic<bool> idle_ = false;
  std::string remote_address_;
  std::string client_;  // the request's client address bucket, for its shares
  std::string holder_;  // the account its route charged the body to, if any
  std::any admitted_;   // what the route learned from the head, for its handler
  boost::beast::flat_buffer buffer_;
  std::optional<Parser> parser_;
  Router::Match match_;
  Step step_ = Step::reading;
  bool first_request_ = true;
  bool head_only_ = false;  // the request in hand is a HEAD
  bool stopping_ = false;
  BodyBudget::Reservation body_;
  std::size_t body_received_ = 0;
  std::chrono::steady_clock::time_point body_started_;
  using Answer = boost::beast::http::response<boost::beast::http::string_body>;
  using Serializer = boost::beast::http::response_serializer<boost::beast::http::string_body>;
  std::unique_ptr<Answer> answer_;
  std::unique_ptr<Serializer> serializer_;
  std::chrono::steady_clock::time_point write_started_;
  std::size_t written_ = 0;
  std::unique_ptr<std::array<char, 16 * 1024>> scratch_;  // only while lingering
  std::size_t lingered_ = 0;  // the response being written, kept until written

  // Only while an event stream is open.
  struct Stream {
    explicit Stream(const boost::asio::any_io_executor& executor) : heartbeat(executor), lifetime(executor) {}
    boost::asio::steady_timer heartbeat;
    boost::asio::steady_timer lifetime;
    std::string queued;   // framed, waiting for the write in flight
    std::string sending;  // the write in flight
    bool writing = false;
    bool ending = false;
    std::shared_ptr<void> feed;
    std::array<char, 64> probe{};
  };
  std::unique_ptr<Stream> stream_state_;
};

}  // namespace tw::http
