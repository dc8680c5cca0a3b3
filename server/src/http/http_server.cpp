#include "http/http_server.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>

#include <sys/resource.h>

#include <algorithm>
#include <stdexcept>
#include <thread>
#include <vector>

#include "http/body_budget.h"
#include "http/connection_registry.h"
#include "http/limits.h"
#include "http/session.h"

namespace tw::http {
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {
// Descriptors kept free of connections: the database, files, the listener.
constexpr rlim_t reserved_descriptors = 128;

// Raises the process's descriptor limit as far as allowed, and returns how
// many connections fit under it.
int connection_room(int wanted) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return wanted;
  if (limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    getrlimit(RLIMIT_NOFILE, &limit);
  }
  if (limit.rlim_cur <= reserved_descriptors) return 1;
  return static_cast<int>(std::min<rlim_t>(static_cast<rlim_t>(wanted), limit.rlim_cur - reserved_descriptors));
}

// When the process runs out of file descriptors, accepting waits this long
// instead of spinning.
constexpr std::chrono::milliseconds accept_backoff{100};
// How often a stopping server looks whether every connection has closed.
constexpr std::chrono::milliseconds shutdown_poll{20};
}  // namespace

struct HttpServer::State {
  const Router& router;
  ServerOptions options;
  // Sessions still queued in the context are destroyed with it, giving back
  // their places and bodies: these outlive it.
  BodyBudget bodies{body_budget_limits};
  ConnectionRegistry registry;
  ConnectionRegistry requests;
  // Joined (so empty) before the context goes.
  asio::thread_pool workers;
  SessionShared shared{router, workers, bodies, options.trust_proxy, options.trust_proxy ? &requests : nullptr,
                       options.answer_pace};
  asio::io_context context;
  // The acceptor, the signals and the stop all run on this strand.
  asio::strand<asio::io_context::executor_type> strand{context.get_executor()};
  tcp::acceptor acceptor{strand};
  asio::signal_set signals{strand};
  asio::steady_timer timer{strand};
  std::chrono::steady_clock::time_point stop_by;
  bool stopping = false;

  State(const Router& r, ServerOptions o)
      : router(r),
        options(o),
        registry(o.trust_proxy ? 0 : o.connections_per_address, connection_room(o.max_connections)),
        requests(o.connections_per_address, connection_room(o.max_connections)),
        workers(static_cast<std::size_t>(o.workers)) {}

  void accept() {
    acceptor.async_accept(asio::make_strand(context), [this](boost::system::error_code ec, tcp::socket socket) {
      if (ec == asio::error::operation_aborted || !acceptor.is_open()) return;
      if (ec) {
        // Out of descriptors or memory: try again shortly.
        timer.expires_after(accept_backoff);
        timer.async_wait([this](boost::system::error_code wait) {
          if (!wait && !stopping) accept();
        });
        return;
      }
      boost::system::error_code peer_ec;
      auto peer = socket.remote_endpoint(peer_ec);
      if (!peer_ec) {
        // A client past its cap is closed at once, before it costs a read.
        if (auto ticket = registry.admit(peer.address().to_string()))
          std::make_shared<Session>(std::move(socket), shared, std::move(*ticket))->start();
      }
      accept();
    });
  }

  void begin_stop() {
    if (stopping) return;
    stopping = true;
    boost::system::error_code ignored;
    acceptor.close(ignored);
    signals.cancel(ignored);
    registry.close_all();
    stop_by = std::chrono::steady_clock::now() + shutdown_grace;
    wait_for_connections();
  }

  void wait_for_connections() {
    if (registry.open() == 0 || std::chrono::steady_clock::now() >= stop_by) return context.stop();
    timer.expires_after(shutdown_poll);
    timer.async_wait([this](boost::system::error_code) { wait_for_connections(); });
  }
};

HttpServer::HttpServer(const Router& router, ServerOptions options)
    : state_(std::make_unique<State>(router, options)) {}

HttpServer::~HttpServer() {
  state_->workers.join();
}

int HttpServer::bind(const std::string& host, int port) {
  auto& acceptor = state_->acceptor;
  boost::system::error_code ec;
  tcp::endpoint endpoint;
  auto address = asio::ip::make_address(host == "localhost" ? "127.0.0.1" : host, ec);
  if (!ec) endpoint = tcp::endpoint(address, static_cast<unsigned short>(port));
  if (!ec) acceptor.open(endpoint.protocol(), ec);
  // Reuse of the address lets a restart bind while old connections linger;
  // reuse of the port is left off, so a second service cannot share it.
  if (!ec) acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
  if (!ec) acceptor.bind(endpoint, ec);
  if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) + ": " + ec.message());
  return acceptor.local_endpoint().port();
}

void HttpServer::stop_on_signals() {
  auto& s = *state_;
  s.signals.add(SIGINT);
  s.signals.add(SIGTERM);
  s.signals.async_wait([&s](boost::system::error_code ec, int) {
    if (!ec) s.begin_stop();
  });
}

void HttpServer::serve() {
  auto& s = *state_;
  asio::post(s.strand, [&s] {
    if (!s.stopping) s.accept();
  });
  std::vector<std::thread> threads;
  for (int i = 1; i < s.options.io_threads; ++i) threads.emplace_back([&s] { s.context.run(); });
  s.context.run();
  for (auto& t : threads) t.join();
  // Handlers still running finish; their answers have nowhere to go.
  s.workers.join();
}

void HttpServer::stop() {
  asio::post(state_->strand, [s = state_.get()] { s->begin_stop(); });
}

}  // namespace tw::http
