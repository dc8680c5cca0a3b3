#pragma once
// The HTTP server: a few I/O threads accept and read asynchronously, a fixed
// worker pool runs the handlers, and stopping never waits on a slow client.
#include <memory>
#include <string>

#include "http/limits.h"
#include "http/router.h"

namespace tw::http {

struct ServerOptions {
  int workers = 16;        // handler threads: requests answered at once
  int io_threads = 2;      // threads reading and writing sockets
  int connections_per_address = 64;  // places one client address may hold
  int max_connections = 16000;       // places of all clients, within the descriptor limit
  // Behind a trusted proxy a request's client is the one X-Forwarded-For
  // names: the proxy's connections go uncapped, its clients' requests in
  // hand are capped instead.
  bool trust_proxy = false;
  AnswerPace answer_pace = {};  // how slowly a client may take an answer
};

class HttpServer {
 public:
  HttpServer(const Router& router, ServerOptions options);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Listens on host:port (0 lets the system choose); returns the port. Throws
  // std::runtime_error when the address is taken or unknown.
  int bind(const std::string& host, int port);
  // Makes SIGINT and SIGTERM stop the server, from within its own threads.
  void stop_on_signals();
  // Serves until stop(); returns once every thread has finished.
  void serve();
  // Safe from any thread, also before serve(): stops accepting, lets requests
  // in hand finish for a short grace period and closes the rest.
  void stop();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tw::http
