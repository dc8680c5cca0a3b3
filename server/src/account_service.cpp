#include "account_service.h"

#include <httplib.h>

#include <sys/socket.h>

#include <stdexcept>

#include "api_call.h"
#include "cross_origin.h"
#include "google_keys.h"
#include "migrations.h"
#include "routes.h"

namespace tw {

struct AccountService::State {
  ServiceConfig config;
  std::unique_ptr<Database> db;
  GoogleKeys google_keys;
  Services services;
  httplib::Server server;
  int listening_socket = -1;

  explicit State(ServiceConfig c)
      : config(std::move(c)),
        db(open_database(config.database, static_cast<std::size_t>(config.database_connections))),
        google_keys(config.google_keys_url),
        services{*db, config, google_keys} {}
};

AccountService::AccountService(ServiceConfig config) : state_(std::make_unique<State>(std::move(config))) {
  migrate(*state_->db);
  auto& server = state_->server;
  auto& services = state_->services;
  int threads = state_->config.threads;
  server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
  server.set_read_timeout(10, 0);
  server.set_write_timeout(10, 0);
  server.set_keep_alive_timeout(5);
  server.set_payload_max_length(max_sync_body);
  // The library's own options add SO_REUSEPORT, which would let a second
  // service start on a port already in use; only SO_REUSEADDR is wanted.
  server.set_socket_options([state = state_.get()](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    state->listening_socket = sock;
  });
  // Refuse an announced oversized body before reading it; only an exchange
  // may carry a whole book.
  server.set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
    if (request.path.rfind("/api/", 0) != 0 || !request.has_header("Content-Length"))
      return httplib::Server::HandlerResponse::Unhandled;
    bool sync = request.path.size() > 5 && request.path.compare(request.path.size() - 5, 5, "/sync") == 0;
    std::size_t limit = sync ? max_sync_body : max_small_body;
    std::size_t length = 0;
    try {
      length = std::stoull(request.get_header_value("Content-Length"));
    } catch (const std::exception&) {
      length = SIZE_MAX;
    }
    if (length <= limit) return httplib::Server::HandlerResponse::Unhandled;
    response.status = 413;
    response.set_content(R"({"error":"body too large"})", "application/json");
    return httplib::Server::HandlerResponse::Handled;
  });

  add_cross_origin(server, state_->config);
  add_session_routes(server, services);
  add_library_routes(server, services);
  add_passkey_routes(server, services);
  add_recovery_routes(server, services);
  add_google_routes(server, services);
  add_desktop_routes(server, services);
  // Unknown "/api" paths answer JSON rather than the web edition's page.
  server.set_error_handler([](const httplib::Request& request, httplib::Response& response) {
    if (request.path.rfind("/api/", 0) == 0 && response.body.empty())
      response.set_content(R"({"error":"not found"})", "application/json");
  });
  if (!state_->config.web_dir.empty() && !server.set_mount_point("/", state_->config.web_dir))
    throw std::invalid_argument("--web: no such folder: " + state_->config.web_dir);
}

AccountService::~AccountService() = default;

int AccountService::bind() {
  auto& c = state_->config;
  bool bound = c.listen_port == 0 ? (c.listen_port = state_->server.bind_to_any_port(c.listen_host)) > 0
                                  : state_->server.bind_to_port(c.listen_host, c.listen_port);
  if (!bound) throw std::runtime_error("cannot listen on " + c.listen_host + ":" + std::to_string(c.listen_port));
  if (c.origin_follows_port) c.origin = c.origin.substr(0, c.origin.rfind(':') + 1) + std::to_string(c.listen_port);
  // The library listens with a backlog of 5, which drops connections under a
  // burst of devices; listening again only raises the queue's length.
  ::listen(state_->listening_socket, SOMAXCONN);
  return c.listen_port;
}

void AccountService::serve() { state_->server.listen_after_bind(); }

void AccountService::stop() { state_->server.stop(); }

const ServiceConfig& AccountService::config() const { return state_->config; }

}  // namespace tw
